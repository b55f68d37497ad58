/*
 * Decides at startup whether to replace this process with a fresh copy of itself that loads
 * another libjack. One function gathers the facts, a predicate weighs them, and the last changes
 * the environment and calls exec.
 */
#include "shell/PipeWireJackStart.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/SoundServers.hpp"

namespace tickwell::PipeWireJackStart {

namespace {

// Set for the start again, so that it is never made twice.
constexpr const char* startedAgainMarker = "TICKWELL_STARTED_ON_PIPEWIRE";

}  // namespace

bool Look::startAgain() const {
    return !onPipeWiresLibjack && !startedAgain && !serverNamed && !jackdRuns && pipeWireRuns && pipeWireJackInstalled;
}

Look look() {
    const std::string server = SoundServers::jackServerName();
    Look look;
    look.onPipeWiresLibjack = SoundServers::pipeWireLibjackLoaded();
    look.startedAgain = std::getenv(startedAgainMarker) != nullptr;
    // Any of these three already rules the start again out, so the remaining fields may stay
    // false.
    look.serverNamed = server != "default";
    // What costs a look at the system only when it can still matter.
    if (look.onPipeWiresLibjack || look.startedAgain || look.serverNamed) return look;
    look.jackdRuns = SoundServers::jackdRuns(server);
    // PipeWire is not asked about once jackd answers; the field then stays false.
    look.pipeWireRuns = !look.jackdRuns && SoundServers::pipeWireRuns();
    look.pipeWireJackInstalled = SoundServers::pipeWireJackInstalled();
    return look;
}

void startAgainIfWanted(char** argv) {
    if (!look().startAgain()) return;
    std::string path = SoundServers::pipeWireJackFolder();
    // An old value "/a:/b" ends up behind the new folder. An empty one adds no colon, because the
    // loader reads an empty entry as the current directory.
    if (const char* old = std::getenv("LD_LIBRARY_PATH"); old != nullptr && *old != '\0') path += std::string(":") + old;
    ::setenv("LD_LIBRARY_PATH", path.c_str(), 1);
    ::setenv(startedAgainMarker, "1", 1);
    ::execv("/proc/self/exe", argv);
    // Reached only when execv failed, since success replaces the process image.
    std::fprintf(stderr, "Could not start again on PipeWire's JACK layer (%s); running on jackd's libjack.\n", std::strerror(errno));
}

}  // namespace tickwell::PipeWireJackStart
