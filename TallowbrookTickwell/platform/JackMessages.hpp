#pragma once

#include <string>
#include <vector>

namespace tickwell {

// libjack's error and info messages, taken from its own printing into the program's log (its
// lines on standard error, through Qt's message handler, beside the program's other notes), each
// text once until the audio system's state changes: while the program waits for a server,
// libjack's complaints about every try come once, not every second.
//
// libjack calls the hooks on whichever thread meets the problem, real-time threads included,
// where failures only: a message takes a lock and writes a line. Any thread.
namespace JackMessages {

// Routes libjack's messages here, once per process; later calls do nothing.
void install();
// A new state of the server (found, lost, missing for another reason): each message may come
// once more.
void stateChanged();

// While one lives, what libjack says on this thread waits, and is written when it goes: after
// the state that the try found is known, so that the try which changed the state is the one
// whose messages are written.
class Gathering {
public:
    Gathering();
    ~Gathering();
    Gathering(const Gathering&) = delete;
    Gathering& operator=(const Gathering&) = delete;

private:
    std::vector<std::string> lines_;
    std::vector<std::string>* outer_;  // a gathering this one runs inside, if any
};

}  // namespace JackMessages

}  // namespace tickwell
