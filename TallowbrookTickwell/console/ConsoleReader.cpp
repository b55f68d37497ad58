/*
 * Runs one console read at a time on `q_`, in up to two sessions: the first waits for the strips'
 * levels and names, the second asks for the sends of one aux after another. Each stage ends with
 * its answers, a closed session or its time limit, whichever comes first. What was gathered passes
 * from stage to stage in a shared Read, until complete() hands it to the callbacks on the main
 * queue. Requests arriving meanwhile collect in `waiting_`, and complete() starts them as the next
 * read.
 */
#include "console/ConsoleReader.hpp"

#include "console/ClientID.hpp"
#include "console/Session.hpp"
#include "console/WOICommands.hpp"
#include "console/WOIReports.hpp"
#include "platform/MainQueue.hpp"

namespace tickwell {

namespace {

constexpr const char* readLabel = "Tallowbrook Tickwell Read";
constexpr std::int32_t channelsClientType = 1;
constexpr std::int32_t sendsClientType = 0;

// Keys already present keep their values.
void mergeInto(ConsoleReader::Levels& into, const ConsoleReader::Levels& from) {
    for (const auto& [track, level] : from) into.try_emplace(track, level);
}

}  // namespace

// One read: what it has gathered and whom to tell.
struct ConsoleReader::Read {
    LV1Console console;
    std::vector<int> auxes;
    std::vector<Done> done;
    Levels levels;
    Names names;
};

// One short session. Its time limit holds it; the session's callbacks refer to it weakly.
struct ConsoleReader::Pass {
    std::shared_ptr<Read> read;
    std::shared_ptr<Session> session;
    bool finished = false;

    // True the first time: says goodbye and closes the session when it is still open.
    bool finish() {
        // The answer, the close and the time limit can all arrive for one pass; just the first may
        // move the read on. The flag is set before close(), so that a callback from closing would
        // find the pass ended.
        if (finished) return false;
        finished = true;
        if (!session->closed()) {
            session->send(WOI::goodbye(session->clientType));
            session->close(std::nullopt, false);
        }
        return true;
    }
};

struct ConsoleReader::SendPass : Pass {
    std::size_t position = 0;  // in read->auxes
    Levels sends;
};

ConsoleReader::ConsoleReader(Timing timing) : timing_(timing) {}

void ConsoleReader::read(LV1Console console, std::vector<int> auxes, Done done) {
    q_.async([this, console = std::move(console), auxes = std::move(auxes), done = std::move(done)]() mutable {
        if (!busy_) {
            start(std::move(console), std::move(auxes), {std::move(done)});
            return;
        }
        // Requests during a read share one follow-up. With auxes {1, 2} and then {2, 5} waiting,
        // it asks for 1, 2 and 5 once each and runs both callbacks.
        if (!waiting_) waiting_ = Waiting{};
        waiting_->console = std::move(console);  // the newest request wins
        waiting_->auxes.insert(auxes.begin(), auxes.end());
        waiting_->done.push_back(std::move(done));
    });
}

void ConsoleReader::start(LV1Console console, std::vector<int> auxes, std::vector<Done> done) {
    busy_ = true;
    readChannels(std::make_shared<Read>(Read{std::move(console), std::move(auxes), std::move(done), {}, {}}));
}

std::shared_ptr<Session> ConsoleReader::openSession(const LV1Console& console, int clientType) {
    auto session = std::make_shared<Session>(console, newClientID() + "r", q_);
    session->clientType = clientType;
    session->clientLabel = readLabel;
    return session;
}

void ConsoleReader::readChannels(const std::shared_ptr<Read>& read) {
    auto pass = std::make_shared<Pass>(Pass{read, openSession(read->console, channelsClientType)});
    // The pass owns the session, which owns its callbacks; a shared pointer in them would form a
    // cycle that keeps both alive.
    const std::weak_ptr<Pass> weak = pass;
    // The console sends "/Channels" on its own to a client of this type.
    pass->session->onMessage = [this, weak](const WOI::Message& message) {
        const auto pass = weak.lock();
        if (pass && message.address == "/Channels") {
            finishChannels(*pass, WOI::channelValues(message.args), WOI::channelNames(message.args));
        }
    };
    pass->session->onClosed = [this, weak](const std::optional<std::string>&) {
        if (const auto pass = weak.lock()) finishChannels(*pass, {}, {});
    };
    pass->session->connect();
    // The timer keeps the pass alive until the limit, even when it has finished; the call then
    // does nothing.
    q_.asyncAfter(timing_.passLimit, [this, pass] { finishChannels(*pass, {}, {}); });
}

void ConsoleReader::finishChannels(Pass& pass, const Levels& levels, const Names& names) {
    if (!pass.finish()) return;
    Read& read = *pass.read;
    mergeInto(read.levels, levels);
    read.names = names;
    // A first pass without an answer does not end the read: the sends are still asked for.
    if (read.auxes.empty()) {
        complete(read);
    } else {
        readSends(pass.read);
    }
}

void ConsoleReader::readSends(const std::shared_ptr<Read>& read) {
    auto pass = std::make_shared<SendPass>();
    pass->read = read;
    pass->session = openSession(read->console, sendsClientType);
    const std::weak_ptr<SendPass> weak = pass;
    pass->session->onOpen = [this, weak] {
        if (const auto pass = weak.lock()) askNextAux(pass);
    };
    pass->session->onMessage = [this, weak](const WOI::Message& message) {
        const auto pass = weak.lock();
        if (!pass || message.address != "/Notify/Sends" || message.args.empty()) return;
        const auto aux = message.args[0].intValue();
        const auto& auxes = pass->read->auxes;
        // An answer counts just for the aux being asked. With auxes {3, 5}, a reply for 3 that
        // comes after 3 was given up finds 5 expected and is dropped.
        if (!aux || pass->position >= auxes.size() || *aux != auxes[pass->position]) return;
        mergeInto(pass->sends, WOI::sendValues(message.args));
        ++pass->position;
        askNextAux(pass);
    };
    pass->session->onClosed = [this, weak](const std::optional<std::string>&) {
        if (const auto pass = weak.lock()) finishSends(*pass);
    };
    pass->session->connect();
    // Connecting may take the whole pass limit and still leave each aux its time: by default, 3
    // auxes give 4 + 3 * 1 = 7 seconds.
    const auto limit = timing_.passLimit + timing_.auxLimit * static_cast<int>(read->auxes.size());
    q_.asyncAfter(limit, [this, pass] { finishSends(*pass); });
}

void ConsoleReader::askNextAux(const std::shared_ptr<SendPass>& pass) {
    // An aux timer can still fire after the pass ended, because the limit timer keeps the pass
    // alive.
    if (pass->finished) return;
    const std::size_t position = pass->position;
    if (position >= pass->read->auxes.size()) {
        finishSends(*pass);
        return;
    }
    pass->session->send(WOI::Message("/Set/AuxId", {std::int32_t{pass->read->auxes[position]}}));
    // An aux that gets no answer in time is given up.
    q_.asyncAfter(timing_.auxLimit, [this, weak = std::weak_ptr(pass), position] {
        const auto pass = weak.lock();
        // When an answer has moved the position on, this timer is out of date and must not skip
        // the next aux.
        if (!pass || pass->position != position) return;
        pass->position = position + 1;
        askNextAux(pass);
    });
}

void ConsoleReader::finishSends(SendPass& pass) {
    if (!pass.finish()) return;
    mergeInto(pass.read->levels, pass.sends);
    complete(*pass.read);
}

void ConsoleReader::complete(Read& read) {
    busy_ = false;
    MainQueue::async([done = std::move(read.done), levels = std::move(read.levels), names = std::move(read.names)] {
        for (const Done& callback : done) callback(levels, names);
    });
    if (!waiting_) return;
    // Emptied before start(), so that requests coming during the next read gather in a new batch
    // and these are not run again.
    Waiting next = std::move(*waiting_);
    waiting_.reset();
    start(std::move(next.console), std::vector<int>(next.auxes.begin(), next.auxes.end()), std::move(next.done));
}

}  // namespace tickwell
