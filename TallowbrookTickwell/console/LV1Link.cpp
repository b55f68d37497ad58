/*
 * Turns choices, network reports and recall requests into work on one serial queue, which owns the
 * session and the state. A choice goes to the discovery, whose answer comes back through
 * chosenHeard to connectConsole; the session's messages then pass through handle, which edits the
 * state by way of change. That function also refreshes the copies under flagLock_ that recallScene
 * and isConnected read from other threads, and passes the state to the main queue. A session that
 * ends leads back to connectConsole after a pause. Queued tasks hold a weak pointer to alive_ and
 * do nothing once the destructor has reset it.
 */
#include "console/LV1Link.hpp"

#include <algorithm>

#include "console/LV1Net.hpp"
#include "console/WOICommands.hpp"
#include "console/WOIReports.hpp"
#include "platform/MainQueue.hpp"

namespace tickwell {

namespace {

// This bound also keeps the narrowing to int and the added 1 in sceneIndexReported in range.
constexpr std::int64_t maxSceneIndex = 99'999;
constexpr std::int64_t maxStripIndex = 511;

bool isSupportedType(std::int64_t type) {
    const auto& types = FaderTrack::supportedTypes;
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The name of the scene to recall, as the list holds it: `name` when given and in the list, else
// the name of number `number`; null when the list has neither. Copies nothing, so that the
// real-time callers can check under the flag lock.
const std::string* sceneToRecall(const LV1Link::Scenes& scenes, int number, const std::string* name) {
    // An empty name counts as none given. A name that is not in the list never falls back to the
    // number: number 3 with an unknown name gives null even when scene 3 exists.
    if (name != nullptr && !name->empty()) {
        const auto found = std::find_if(scenes.begin(), scenes.end(), [&](const auto& scene) { return scene.second == *name; });
        return found == scenes.end() ? nullptr : &found->second;
    }
    const auto found = scenes.find(number);
    // Recalls are sent by name, so a numbered scene with an empty name cannot be recalled.
    if (found == scenes.end() || found->second.empty()) return nullptr;
    return &found->second;
}

std::optional<std::string> firstString(const WOI::Message& message) {
    return message.args.empty() ? std::nullopt : message.args[0].stringValue();
}

std::optional<std::int64_t> firstInt(const WOI::Message& message) {
    return message.args.empty() ? std::nullopt : message.args[0].intValue();
}

// Starts from a default state, so the name, scenes, version and error of the previous console do
// not carry over to the next one.
LV1LinkState fresh(LV1LinkState::Phase phase) {
    LV1LinkState state;
    state.phase = phase;
    return state;
}

// The goodbye has to be sent before the close, while the session can still carry it; a session
// already closed is left alone.
void sayGoodbye(Session& session) {
    if (session.closed()) return;
    session.send(WOI::goodbye(session.clientType));
    session.close(std::nullopt, false);
}

}  // namespace

LV1Link::LV1Link(Timing timing, Now now, std::uint16_t discoveryPort)
    : timing_(timing),
      now_(std::move(now)),
      discovery_(std::make_unique<ConsoleDiscovery>(discoveryQueue_, now_, discoveryPort)) {
    recallsArrived_ = q_.doorbell([this] { takeRecalls(); });
    discovery_->onConsoles = [this, alive = std::weak_ptr(alive_)](const std::vector<LV1Console>& consoles) {
        if (alive.lock() && onConsoles) onConsoles(consoles);
    };
    discovery_->onChosen = [this, alive = std::weak_ptr(alive_)](const std::string& id, const std::optional<LV1Console>& console) {
        // Moved to the link's queue because chosenHeard reads and writes wantedID_, chosen_ and
        // session_, which belong to that queue.
        q_.async([this, alive, id, console] {
            if (alive.lock()) chosenHeard(id, console);
        });
    };
}

LV1Link::~LV1Link() {
    // The link's work still queued (a choice, an adapter change) uses the discovery, so it is
    // stopped on the queue before the discovery goes.
    q_.sync([this] {
        // Tasks queued behind this one, and delayed ones that come due later, now fail to lock
        // their weak pointer and return. It comes before dropSession so that the callbacks of the
        // closing session are silenced too.
        alive_.reset();
        dropSession();
    });
    discovery_.reset();
}

void LV1Link::startDiscovery() { discovery_->startDiscovery(); }

void LV1Link::handleAnnounce(WOI::Announce announce, std::optional<std::string> sender) {
    discovery_->receive(std::move(announce), std::move(sender));
}

void LV1Link::selectConsole(std::optional<std::string> id) {
    q_.async([this, alive = std::weak_ptr(alive_), id = std::move(id)] {
        // Choosing the same console again changes nothing: it neither restarts the session nor
        // cuts a retry pause short.
        if (!alive.lock() || id == wantedID_) return;
        // Set before the discovery is asked, because chosenHeard discards answers whose id differs
        // from wantedID_.
        wantedID_ = id;
        chosen_.reset();
        failures_ = 0;
        // A pause earned by the previous console must not delay the first attempt on the new one.
        retryAt_ = Clock::time_point::min();
        dropSession();
        change([&](LV1LinkState& state) { state = fresh(id ? LV1LinkState::Phase::searching : LV1LinkState::Phase::off); });
        // The discovery answers with the console when it knows it, and the link connects then.
        discovery_->choose(id);
    });
}

void LV1Link::setAdapter(std::optional<std::string> name) {
    q_.async([this, alive = std::weak_ptr(alive_), name = std::move(name)] {
        if (!alive.lock() || name == LV1Net::selectedAdapter()) return;
        LV1Net::setSelectedAdapter(name);
        // With chosen_ empty, a retry still scheduled from before does nothing when it comes due,
        // instead of connecting to addresses heard on the old adapter.
        chosen_.reset();
        discovery_->forgetConsoles();
        dropSession();
        if (wantedID_) change([](LV1LinkState& state) { state = fresh(LV1LinkState::Phase::searching); });
        retryAt_ = Clock::time_point::min();
        failures_ = 0;
        // The next announcement of the chosen console, heard on the new adapter, connects.
        discovery_->rescan();
    });
}

bool LV1Link::recallScene(int number, const std::optional<std::string>& name, SerialQueue::Clock::time_point at) {
    {
        std::lock_guard guard(flagLock_);
        // The connection and the list are checked under one lock, so both come from the same
        // update by change.
        if (!connectedFlag_ || !scenesFlag_) return false;
        const std::string* given = name ? &*name : nullptr;
        const std::string* scene = sceneToRecall(*scenesFlag_, number, given);
        if (scene == nullptr) return false;
        // Handed over under the lock, while the flag holds the list too: a refused recall's share
        // of it is never the last one, so nothing is freed here.
        Recall recall{scenesFlag_, given != nullptr && !given->empty() ? scene : nullptr, number, at};
        // The name pointer in the recall stays valid on its way because the recall shares
        // ownership of the list it points into.
        if (!recalls_.push(std::move(recall))) {
            // Relaxed order is enough for a plain count that no other data depends on.
            refusedRecalls_.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
    }
    recallsArrived_.ring();
    return true;
}

void LV1Link::takeRecalls() {
    // Empties the queue on each run, so recalls that arrived together need no run of their own.
    while (std::optional<Recall> recall = recalls_.pop()) {
        // A time already past, including the default one, gives a wait of zero; one 250 ms ahead
        // waits 250 ms. The real clock is used rather than now_, because the requested times are
        // on the host clock.
        const auto wait = std::max(recall->at - Clock::now(), Clock::duration::zero());
        q_.asyncAfter(wait, [this, alive = std::weak_ptr(alive_), recall = std::move(*recall)] {
            // Checked again when due, since the connection or the list may have changed during the
            // wait. A recall by number takes the name that number has now; a recall by name is
            // dropped if the name has left the list.
            if (!alive.lock() || state_.phase != LV1LinkState::Phase::connected || !state_.scenes) return;
            const std::string* scene = sceneToRecall(*state_.scenes, recall.number, recall.name);
            if (scene != nullptr && session_) session_->send(WOI::recall(*scene));
        });
    }
}

bool LV1Link::isConnected() const {
    std::lock_guard guard(flagLock_);
    return connectedFlag_;
}

void LV1Link::chosenHeard(const std::string& id, const std::optional<LV1Console>& console) {
    // What the discovery said of a console chosen before is old news.
    if (id != wantedID_) return;
    // With a session running this only stores the newer details for the next connection. An absent
    // console does not end the session, but it stops later attempts until the console is heard
    // again.
    chosen_ = console;
    if (!session_) connectConsole();
}

// Both discovery answers and scheduled retries end up here, so surplus calls must be harmless: an
// existing session, no choice or an unheard console makes it return.
void LV1Link::connectConsole() {
    if (session_ || !wantedID_ || !chosen_) return;
    // An announcement heard during the pause cannot shorten it; the retry scheduled for the end of
    // the pause makes the attempt.
    if (now_() < retryAt_) return;

    change([](LV1LinkState& state) { state.phase = LV1LinkState::Phase::connecting; });
    change([&](LV1LinkState& state) { state.consoleName = chosen_->name; });
    newSessionSeen_ = false;
    connectedAt_ = now_();
    // Forgets the strips of the previous connection, so that the same strips count as new when
    // this session reports them.
    tracks_.clear();

    auto session = std::make_shared<Session>(*chosen_, clientID_, q_, now_);
    // The session holds these callbacks, so a shared pointer to itself inside them would keep it
    // alive forever.
    const std::weak_ptr<Session> weakSession = session;
    const std::weak_ptr<bool> alive = alive_;
    session->onMessage = [this, alive, weakSession](const WOI::Message& message) {
        const auto current = weakSession.lock();
        // Messages from a session that has since been dropped or replaced must not alter the state
        // of the current one.
        if (alive.lock() && current && current == session_) handle(message);
    };
    session->onMeters = [this, alive](const WOI::Message& message) {
        if (alive.lock() && onMeters) onMeters(meterLevels(message.args));
    };
    session->onClosed = [this, alive, weakSession](const std::optional<std::string>& reason) {
        const auto closing = weakSession.lock();
        if (alive.lock() && closing) sessionClosed(closing, reason);
    };
    // Stored before connect(), because onMessage and onClosed are ignored for a session that is
    // not session_.
    session_ = std::move(session);
    session_->connect();
}

void LV1Link::sessionClosed(const std::shared_ptr<Session>& closing, const std::optional<std::string>& reason) {
    // A session that was dropped on purpose is no longer session_, so its closing counts as no
    // failure and schedules no retry.
    if (closing != session_) return;
    session_.reset();
    ++failures_;
    // With the default pauses the first failure takes index 0, 2 s; the fifth and later ones take
    // index 4, 10 s. The count was just raised, so the index is never negative.
    const auto pause = timing_.retryPauses[static_cast<std::size_t>(std::min(failures_, 5) - 1)];
    retryAt_ = now_() + pause;
    // The console's name, version and session id stay in the state after a loss; what described
    // its scenes goes.
    change([&](LV1LinkState& state) {
        state.scenes.reset();
        state.currentIndex.reset();
        state.currentName.reset();
        state.error = reason;
        state.phase = wantedID_ ? LV1LinkState::Phase::lost : LV1LinkState::Phase::off;
    });
    scheduleConnect(pause + timing_.retryMargin);
}

// Neither touches the state nor schedules an attempt; callers do both as their case needs.
void LV1Link::dropSession() {
    if (session_) sayGoodbye(*session_);
    session_.reset();
}

// Several attempts may be pending at once, and the first to connect makes the others return early
// in connectConsole.
void LV1Link::scheduleConnect(Clock::duration delay) {
    q_.asyncAfter(delay, [this, alive = std::weak_ptr(alive_)] {
        if (alive.lock()) connectConsole();
    });
}

void LV1Link::handle(const WOI::Message& message) {
    const std::string& address = message.address;
    if (address == "/Notify/ServiceVersion") {
        change([&](LV1LinkState& state) { state.version = firstString(message); });
    } else if (address == "/Notify/CurrentSessionID") {
        change([&](LV1LinkState& state) { state.sessionID = firstString(message); });
    } else if (address == "/Device/LinkSettings/NewSession") {
        newSessionReported();
    } else if (address == "/handshake") {
        // Another answer, or none that reads as a number, leaves the phase at connecting.
        if (firstInt(message) != 1) return;
        change([](LV1LinkState& state) { state.phase = LV1LinkState::Phase::connected; });
        change([](LV1LinkState& state) { state.error.reset(); });
        // Reset here and not when the session is created, so a console that keeps ending sessions
        // before the handshake gets ever longer pauses.
        failures_ = 0;
    } else if (address == "/Notify/SceneList") {
        auto scenes = WOI::sceneList(message);
        if (!scenes) return;
        change([&](LV1LinkState& state) { state.scenes = std::move(*scenes); });
        // The list and the current name may arrive in either order, so both branches try the
        // match.
        matchCurrentName();
    } else if (address == "/Notify/Scene/Name") {
        change([&](LV1LinkState& state) { state.currentName = firstString(message); });
        matchCurrentName();
    } else if (address == "/Notify/TrackColor") {
        trackReported(message);
    } else if (address == "/Notify/CurSceneIndex") {
        sceneIndexReported(message);
    }
}

void LV1Link::newSessionReported() {
    // The first one right after the handshake belongs to the connection itself.
    if (!newSessionSeen_ && now_() - connectedAt_ <= timing_.newSessionGrace) {
        newSessionSeen_ = true;
        return;
    }
    dropSession();
    change([](LV1LinkState& state) {
        state.phase = LV1LinkState::Phase::connecting;
        state.scenes.reset();
        state.currentIndex.reset();
        state.currentName.reset();
        state.sessionID.reset();
    });
    // A change of session is no failure, so it uses its own pause and leaves the failure count as
    // it was.
    retryAt_ = now_() + timing_.newSessionPause;
    scheduleConnect(timing_.newSessionPause + timing_.retryMargin);
}

void LV1Link::sceneIndexReported(const WOI::Message& message) {
    const auto index = firstInt(message);
    if (!index || *index < 0 || *index > maxSceneIndex) return;
    // The console counts scenes from 0 and the list from 1: index 0 is scene 1.
    const int number = static_cast<int>(*index) + 1;
    change([&](LV1LinkState& state) { state.currentIndex = number; });
    std::optional<std::string> name;
    if (state_.scenes) {
        if (const auto found = state_.scenes->find(number); found != state_.scenes->end()) name = found->second;
    }
    // Sent even when the number is unchanged, so recalling the current scene again is still
    // reported. The name is absent when the list does not hold the number.
    toMain(onSceneIndex, number);
    toMain(onSceneRecalled, number, std::move(name));
}

void LV1Link::trackReported(const WOI::Message& message) {
    if (message.args.size() < 2) return;
    const auto type = message.args[0].intValue();
    const auto index = message.args[1].intValue();
    if (!type || !index || *index < 0 || *index > maxStripIndex || !isSupportedType(*type)) return;
    // A strip already known starts no delivery, and a new one joins a delivery already pending.
    // With the default 400 ms, strips first reported at 0, 100 and 300 ms go out together at 400
    // ms.
    if (!tracks_.emplace(*type, *index).second || tracksPending_) return;
    tracksPending_ = true;
    q_.asyncAfter(timing_.tracksDelay, [this, alive = std::weak_ptr(alive_)] {
        if (alive.lock()) deliverTracks();
    });
}

void LV1Link::deliverTracks() {
    tracksPending_ = false;
    // Carries the strips gathered in this connection so far, not just the new ones, so a later
    // delivery replaces an earlier one.
    std::vector<FaderTrack> tracks;
    tracks.reserve(tracks_.size());
    for (const auto& [type, index] : tracks_) tracks.push_back({type, index, std::nullopt});
    std::sort(tracks.begin(), tracks.end());
    toMain(onTracks, std::move(tracks));
}

void LV1Link::matchCurrentName() {
    if (!state_.currentName || !state_.scenes) return;
    std::optional<int> match;
    int count = 0;
    for (const auto& [number, name] : *state_.scenes) {
        if (name != *state_.currentName) continue;
        match = number;
        ++count;
    }
    // A name shared by scenes 2 and 7 gives a count of 2 and cannot tell which is current, so the
    // index stays as it was.
    if (count != 1 || state_.currentIndex == match) return;
    change([&](LV1LinkState& state) { state.currentIndex = match; });
    toMain(onSceneIndex, *match);
}

void LV1Link::change(FunctionRef<void(LV1LinkState&)> edit) {
    LV1LinkState next = state_;
    edit(next);
    // An edit that changes nothing costs no delivery and leaves the flags alone.
    if (next == state_) return;
    const bool newScenes = next.scenes != state_.scenes;
    state_ = std::move(next);
    // Made before the lock and let go of after it: the real-time callers wait for a swap at most.
    std::shared_ptr<const Scenes> scenes = newScenes && state_.scenes ? std::make_shared<const Scenes>(*state_.scenes) : nullptr;
    {
        std::lock_guard guard(flagLock_);
        connectedFlag_ = state_.phase == LV1LinkState::Phase::connected;
        // When the list has gone, scenes is null here and the swap empties the flag, so
        // recallScene refuses from then on.
        if (newScenes) std::swap(scenesFlag_, scenes);
    }
    deliverState();
}

void LV1Link::deliverState() {
    if (!onState) return;
    if (waitingState_) {
        std::lock_guard guard(waitingState_->lock);
        // Five scene lists in a row while the main thread is busy reach onState once, with the
        // fifth. A step from connecting to connected gets a delivery of its own.
        if (!waitingState_->taken && LV1LinkState::supersedes(state_, waitingState_->state)) {
            waitingState_->state = state_;
            return;
        }
    }
    auto delivery = std::make_shared<StateDelivery>();
    delivery->state = state_;
    waitingState_ = delivery;
    MainQueue::async([callback = onState, delivery] {
        LV1LinkState state;
        {
            std::lock_guard guard(delivery->lock);
            // Marked in the same locked step that takes the state, so a newer state either gets in
            // before this or starts a new delivery. The callback runs after the lock is released
            // and so cannot hold up the link's queue.
            delivery->taken = true;
            state = std::move(delivery->state);
        }
        callback(state);
    });
}

template <class Callback, class... Args>
void LV1Link::toMain(const Callback& callback, Args... args) {
    // With no callback nothing is queued, so a waiting state may still be replaced.
    if (!callback) return;
    // What comes after a waiting state must not be overtaken by a newer state.
    waitingState_.reset();
    // The task owns copies of the callback and its arguments and reads no member of the link on
    // the main thread.
    MainQueue::async([callback, ... args = std::move(args)] { callback(args...); });
}

}  // namespace tickwell
