#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/LV1Console.hpp"
#include "faders/FaderTrack.hpp"
#include "platform/SerialQueue.hpp"

namespace tickwell {

class Session;

// Reads once, on request, what the console holds for its strips: every channel strip's level and
// name, and the send levels of chosen auxes. Each read opens short sessions of its own (one for
// the strips, one for the sends) and closes them again; requests that come during a read are
// merged into one follow-up read.
class ConsoleReader {
public:
    using Clock = SerialQueue::Clock;
    using Levels = std::unordered_map<FaderTrack, double>;
    using Names = std::unordered_map<FaderTrack, std::string>;
    using Done = std::function<void(const Levels&, const Names&)>;

    // How long a read waits; tests shorten it.
    struct Timing {
        Clock::duration passLimit = std::chrono::seconds(4);  // per session, from its connect
        Clock::duration auxLimit = std::chrono::seconds(1);   // per aux asked for, and added to the sends' limit
    };

    ConsoleReader() : ConsoleReader(Timing{}) {}
    explicit ConsoleReader(Timing timing);
    ConsoleReader(const ConsoleReader&) = delete;
    ConsoleReader& operator=(const ConsoleReader&) = delete;

    // Reads `console`, with the send levels of `auxes`; `done` runs once on the main queue with
    // what was read (empty or partial maps when the console cannot be reached or does not
    // answer in time). Any thread.
    void read(LV1Console console, std::vector<int> auxes, Done done);

private:
    struct Read;
    struct Pass;
    struct SendPass;
    struct Waiting {
        LV1Console console;
        std::set<int> auxes;
        std::vector<Done> done;
    };

    void start(LV1Console console, std::vector<int> auxes, std::vector<Done> done);
    std::shared_ptr<Session> openSession(const LV1Console& console, int clientType);
    void readChannels(const std::shared_ptr<Read>& read);
    void finishChannels(Pass& pass, const Levels& levels, const Names& names);
    void readSends(const std::shared_ptr<Read>& read);
    void askNextAux(const std::shared_ptr<SendPass>& pass);
    void finishSends(SendPass& pass);
    void complete(Read& read);

    Timing timing_;
    bool busy_ = false;  // the rest on `q_`
    std::optional<Waiting> waiting_;
    // Declared last, so that it goes first: tasks already due still find the fields, and the
    // passes of a running read go with their dropped timers.
    SerialQueue q_{"tallowbrook.consoleread"};
};

}  // namespace tickwell
