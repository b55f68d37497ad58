#include "platform/JackMessages.hpp"

#include <jack/jack.h>

#include <QtGlobal>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/CancellationHold.hpp"

namespace tickwell::JackMessages {

namespace {

// Distinct lines kept per state at most: a library that varies its texts cannot grow the set
// for as long as the program waits.
constexpr std::size_t mostLines = 200;

struct Log {
    std::mutex mutex;  // guards `said`
    std::set<std::string> said;  // since the last change of state
};

Log& log() {
    // Kept until the process ends: libjack may still report while static objects go.
    static Log* const shared = new Log;
    return *shared;
}

thread_local std::vector<std::string>* gathered = nullptr;

void write(const std::string& line) {
    Log& l = log();
    const std::lock_guard guard(l.mutex);
    if (l.said.size() >= mostLines || !l.said.insert(line).second) return;
    qWarning("%s", line.c_str());
}

void say(const char* kind, const char* message) {
    std::string line = std::string("JACK ") + kind + ": " + (message != nullptr ? message : "");
    if (gathered != nullptr) {
        gathered->push_back(std::move(line));
    } else {
        write(line);
    }
}

}  // namespace

void install() {
    static std::once_flag once;
    std::call_once(once, [] {
        // libjack's own threads put the system's error texts (strerror) into their messages as a
        // server goes, and libjack cancels them at any moment. The first such text loads the C
        // library's message catalogue under a lock that a thread cancelled there keeps for good,
        // and every later client open waits on it. Loaded here, before the first client, there
        // is nothing left to load under that lock.
        static_cast<void>(std::strerror(ENOENT));
        // libjack may cancel the thread it reports on at any moment (CancellationHold).
        jack_set_error_function([](const char* message) {
            CancellationHold hold;
            say("error", message);
            hold.release();
        });
        jack_set_info_function([](const char* message) {
            CancellationHold hold;
            say("info", message);
            hold.release();
        });
    });
}

void stateChanged() {
    Log& l = log();
    const std::lock_guard guard(l.mutex);
    l.said.clear();
}

Gathering::Gathering() : outer_(gathered) { gathered = &lines_; }

Gathering::~Gathering() {
    gathered = outer_;
    for (const std::string& line : lines_) write(line);
}

}  // namespace tickwell::JackMessages
