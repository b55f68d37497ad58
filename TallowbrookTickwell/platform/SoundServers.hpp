#pragma once

#include <string>

namespace tickwell {

// Which sound servers this user's session runs, looked at from outside without becoming their
// client: a jackd server answers on its socket, PipeWire is a running "pipewire" process of ours
// with its socket in place (a socket that only waits to start PipeWire does not count, so that a
// look never starts it), and the libjack this process loaded is jackd's or PipeWire's JACK layer.
// Plain reads of the file system and /proc: any thread, nothing kept.
namespace SoundServers {

// The JACK server libjack reaches: JACK_DEFAULT_SERVER, else "default".
std::string jackServerName();
// Whether a jackd server of that name answers on its socket.
bool jackdRuns(const std::string& server);
// Whether PipeWire runs in this session.
bool pipeWireRuns();
// Whether the libjack in this process is PipeWire's JACK layer.
bool pipeWireLibjackLoaded();
// The folder of PipeWire's libjack (Debian's package pipewire-jack), and whether it is there.
std::string pipeWireJackFolder();
bool pipeWireJackInstalled();

}  // namespace SoundServers

}  // namespace tickwell
