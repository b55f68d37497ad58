#pragma once

namespace tickwell {

// The start on a desktop whose sound server is PipeWire. The program is linked to the system's
// libjack, which on such a desktop is jackd's unless PipeWire's JACK layer was made the
// system's; from a menu entry it would then never reach the graph. Where PipeWire runs, no jackd
// server answers under the name the program would reach and PipeWire's libjack is installed, the
// program starts itself again on PipeWire's libjack, as `pw-jack` starts a program; everywhere
// else it runs on as it was started. A server named in JACK_DEFAULT_SERVER is the engineer's
// choice of jackd, and is left alone.
namespace PipeWireJackStart {

// What the start looks at.
struct Look {
    bool onPipeWiresLibjack = false;  // the libjack in this process is PipeWire's already
    bool startedAgain = false;        // this process is the start again
    bool serverNamed = false;         // JACK_DEFAULT_SERVER names a server other than "default"
    bool jackdRuns = false;           // a jackd server answers under the name libjack reaches
    bool pipeWireRuns = false;
    bool pipeWireJackInstalled = false;

    // Whether the program starts again on PipeWire's libjack.
    bool startAgain() const;
};

// Looks at this session.
Look look();

// Starts the program again on PipeWire's libjack when look() says so: the call then does not
// return. Else, and when that cannot be done (which is said on standard error), it returns and
// the program runs on. Before anything else in main(); `argv` as main() got it.
void startAgainIfWanted(char** argv);

}  // namespace PipeWireJackStart

}  // namespace tickwell
