/*
 * Keeps a console session for the faders, reopens it when it is lost, and turns its messages into
 * names, phases and reports of gain, pan and mute. Public calls post to the link's queue, where
 * the session and the fader state live, so that state needs no lock. Moves from the per-frame tick
 * go through a ring and a doorbell instead and are drained on the same queue. Both ways share a
 * stop counter raised on the caller's thread; each frame move carries the count it saw, which
 * settles whether it came before or after a stop.
 */
#include "faders/FaderLink.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "console/WOICommands.hpp"
#include "faders/FaderLaw.hpp"
#include "faders/PanLaw.hpp"
#include "support/UUID.hpp"

namespace tickwell {

namespace {

using namespace std::chrono_literals;

constexpr auto quietAfterHandshake = 2s;
constexpr auto namesReadLength = 3s;
constexpr auto namesReadSpacing = 20s;
constexpr std::array<std::chrono::seconds, 5> retryDelays{2s, 3s, 5s, 8s, 10s};

std::string makeClientID() {
    std::string id = UUID::random().text();
    std::erase(id, '-');
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return id + "f";
}

// An on/off argument: a Boolean, or an integer where anything but 0 is on.
std::optional<bool> onOff(const WOI::Arg& arg) {
    if (const auto value = arg.boolValue()) return value;
    if (const auto value = arg.intValue()) return *value != 0;
    return std::nullopt;
}

// The first N arguments as integers, when the message has at least `needed` arguments.
template <std::size_t N>
std::optional<std::array<std::int64_t, N>> leadingInts(const std::vector<WOI::Arg>& args, std::size_t needed) {
    // `needed` must be at least N, or the loop would read past the arguments; one argument that is
    // no integer voids the whole result.
    if (args.size() < needed) return std::nullopt;
    std::array<std::int64_t, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        const auto value = args[i].intValue();
        if (!value) return std::nullopt;
        values[i] = *value;
    }
    return values;
}

}  // namespace

FaderLink::FaderLink(Now now) : now_(std::move(now)), clientID_(makeClientID()) {
    frameMovesArrived_ = q_.doorbell([this] { takeFrameMoves(); });
}

FaderLink::~FaderLink() {
    // The session may be closed only on its queue, and waiting here keeps `this` valid meanwhile;
    // without notification, onClosed cannot schedule a retry.
    q_.sync([this] {
        timer_.reset();
        if (session_) session_->close(std::nullopt, false);
        session_.reset();
    });
}

void FaderLink::stop() {
    // Raised before the task is queued, so work already waiting in the queue can see that a stop
    // is pending.
    stopReq_.fetch_add(1, std::memory_order_acq_rel);
    q_.async([this] { stopFades(); });
}

void FaderLink::stopFromFrame() noexcept {
    // Needs no room in the ring: the moves handed over after it carry its generation.
    stopReq_.fetch_add(1, std::memory_order_acq_rel);
    frameMovesArrived_.ring();
}

void FaderLink::startFromFrame(const FaderPlanner::Start& start) noexcept {
    handOver({.kind = FrameMove::Kind::start,
              .track = start.cue.track,
              .level = start.cue.level,
              .fade = start.cue.fade,
              .previousLevel = start.previousLevel});
}

void FaderLink::muteFromFrame(const FaderTrack& track, bool muted) noexcept {
    handOver({.kind = FrameMove::Kind::mute, .track = track, .muted = muted});
}

void FaderLink::handOver(FrameMove move) noexcept {
    move.stopGeneration = requestedStop();
    if (!frameMoves_.push(std::move(move))) {
        droppedFrameMoves_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    frameMovesArrived_.ring();
}

void FaderLink::takeFrameMoves() {
    while (std::optional<FrameMove> move = frameMoves_.pop()) {
        // A stop asked for after the move silences it, as the stop silences what is queued.
        if (move->kind == FrameMove::Kind::start && move->stopGeneration < stopSeen_) continue;
        // With stopSeen_ at 3, a start stamped 2 was skipped above, one stamped 3 plays, and one
        // stamped 4 first has the stop carried out, so that the stop does not hit the new fade. A
        // mute is sent whatever its stamp.
        if (move->stopGeneration > stopSeen_) stopFadesUpTo(move->stopGeneration);
        if (move->kind == FrameMove::Kind::start) {
            applyStart({FaderCue(UUID(), Timecode{}, move->track, move->level, move->fade, ""), move->previousLevel});
        } else {
            sendMute(move->track, move->muted);
        }
    }
    // Carries out a stop that no move followed, since the loop acts only on stamps.
    if (stopPending()) stopFades();
}

void FaderLink::start(const FaderPlanner::Start& start) {
    q_.async([this, start] { applyStart(start); });
}

void FaderLink::mute(const FaderTrack& track, bool muted) {
    q_.async([this, track, muted] { sendMute(track, muted); });
}

void FaderLink::setWriteTracks(std::unordered_set<FaderTrack> tracks) {
    q_.async([this, tracks = std::move(tracks)] { writeTracks_ = tracks; });
}

void FaderLink::cancelFades(std::vector<FaderTrack> tracks) {
    q_.async([this, tracks = std::move(tracks)] {
        for (const auto& track : tracks) {
            fades_.erase(track);
            ++trackGen_[track];
        }
    });
}

void FaderLink::setConsole(std::optional<LV1Console> console) {
    q_.async([this, console = std::move(console)] {
        namesOnly_ = false;
        wanted_ = console.has_value();
        // A session already open to the same console is kept. It may be one opened for names only:
        // with namesOnly_ cleared it becomes the normal session, the later endNamesRead() does
        // nothing, and the phase, told as off until now, is reported as it is.
        if (console && console_ && console->id == console_->id && console->port == console_->port && session_) {
            report(onPhase, phase_);  // the caller is told the current state again
            return;
        }
        console_ = console;
        restartSession();
    });
}

void FaderLink::readNames(LV1Console console, bool force) {
    q_.async([this, console = std::move(console), force] {
        if (session_) return;
        const auto now = now_();
        if (!force && lastNameRead_ && now - *lastNameRead_ <= namesReadSpacing) return;
        lastNameRead_ = now;
        namesOnly_ = true;
        wanted_ = true;
        console_ = console;
        restartSession();
        q_.asyncAfter(namesReadLength, [this] { endNamesRead(); });
    });
}

void FaderLink::endNamesRead() {
    if (!namesOnly_) return;
    namesOnly_ = false;
    wanted_ = false;
    console_.reset();
    restartSession();
}

void FaderLink::setPhase(Phase phase) {
    if (phase == phase_) return;
    phase_ = phase;
    // During a names read the owner is told off whatever the session does, while phase_ keeps the
    // real state.
    report(onPhase, namesOnly_ ? Phase::off : phase);
}

void FaderLink::restartSession() {
    if (session_ && !session_->closed()) {
        // The goodbye needs the connection, so it goes before the close; closing without
        // notification keeps sessionClosed() from taking this for a loss.
        session_->send(WOI::goodbye(session_->clientType));
        session_->close(std::nullopt, false);
    }
    session_.reset();
    stopFades();
    // What the old session learned may no longer hold on the new connection, so levels and mutes
    // start unknown.
    known_.clear();
    sent_.clear();
    knownMute_.clear();
    if (!wanted_ || !console_) {
        setPhase(Phase::off);
        return;
    }
    setPhase(Phase::connecting);
    auto session = std::make_shared<Session>(*console_, clientID_, q_, now_);
    session->clientType = 0;
    session->clientLabel = clientLabel;
    // The callbacks hold the session weakly, since a strong pointer stored inside it would keep it
    // alive.
    const std::weak_ptr<Session> weak = session;
    session->onOpen = [weak] {
        if (const auto open = weak.lock()) open->send(WOI::Message("/Set/AuxId", {std::int32_t{8}}));
    };
    session->onMessage = [this, weak](const WOI::Message& message) {
        if (const auto current = weak.lock(); current && current == session_) handleMessage(message);
    };
    session->onClosed = [this, weak](const std::optional<std::string>&) {
        if (const auto current = weak.lock()) sessionClosed(current);
    };
    session_ = session;
    session->connect();
}

void FaderLink::sessionClosed(const std::shared_ptr<Session>& closed) {
    if (closed != session_) return;
    session_.reset();
    stopFades();
    setPhase(wanted_ ? Phase::lost : Phase::off);
    // The count returns to 0 only on an accepted handshake, so a console that takes the connection
    // but refuses the handshake still meets growing delays. The first failure picks index 0 and
    // waits 2 s, the third 5 s, the fifth and later 10 s.
    ++failures_;
    const auto delay = retryDelays[std::min<std::size_t>(static_cast<std::size_t>(failures_), retryDelays.size()) - 1];
    q_.asyncAfter(delay, [this] {
        if (wanted_ && !session_) restartSession();
    });
}

void FaderLink::handleMessage(const WOI::Message& message) {
    const auto& a = message.args;
    const auto& address = message.address;
    if (address == "/handshake") {
        if (!a.empty() && a[0].intValue() == 1) {
            // The quiet time is set before the phase is told: whoever hears "connected" may
            // act on the link at once.
            failures_ = 0;
            quietUntil_ = now_() + quietAfterHandshake;
            setPhase(Phase::connected);
        }
    } else if (address == "/Aux/Channels") {
        readChannels(a);
    } else if (address == "/Aux/Tracks") {
        readAuxTracks(a);
    } else if (address == "/Notify/Track/Out/Gain") {
        const auto strip = leadingInts<2>(a, 3);
        const auto value = strip ? a[2].doubleValue() : std::nullopt;
        if (!value) return;
        if (const auto level = FaderLaw::reported(*value)) handleReportedGain({(*strip)[0], (*strip)[1], std::nullopt}, *level);
    } else if (address == "/Notify/Track/Pan") {
        const auto strip = leadingInts<2>(a, 3);
        const auto value = strip ? a[2].doubleValue() : std::nullopt;
        if (!value || !std::isfinite(*value)) return;
        // panAux in the third place gives the pan a key of its own, apart from the strip's fader.
        handleReportedGain({(*strip)[0], (*strip)[1], FaderTrack::panAux}, PanLaw::level(*value));
    } else if (address == "/Notify/Aux/Send/Gain") {
        const auto send = leadingInts<3>(a, 4);
        const auto value = send ? a[3].doubleValue() : std::nullopt;
        if (!value) return;
        if (const auto level = FaderLaw::reported(*value)) handleReportedGain({(*send)[0], (*send)[1], (*send)[2]}, *level);
    } else if (address == "/Notify/Aux/Send/On") {
        const auto send = leadingInts<3>(a, 4);
        const auto on = send ? onOff(a[3]) : std::nullopt;
        if (!on) return;
        handleReportedMute({(*send)[0], (*send)[1], (*send)[2]}, !*on);
    } else if (address == "/Notify/Track/Out/Mute") {
        const auto strip = leadingInts<2>(a, 3);
        const auto on = strip ? onOff(a[2]) : std::nullopt;
        if (!on) return;
        constexpr std::int64_t muteGroupType = 13;
        if ((*strip)[0] == muteGroupType) {
            // For this type the index is the number of a mute group, which is reported on its own
            // and not during a names read.
            if (!namesOnly_) report(onMuteGroup, (*strip)[1], *on);
        } else {
            handleReportedMute({(*strip)[0], (*strip)[1], std::nullopt}, *on);
        }
    } else if (address == "/Notify/Track/Name") {
        const auto strip = leadingInts<2>(a, 3);
        const auto name = strip ? a[2].stringValue() : std::nullopt;
        if (!name) return;
        names_[{(*strip)[0], (*strip)[1], std::nullopt}] = *name;
        publishNames();
    }
}

void FaderLink::readChannels(const std::vector<WOI::Arg>& args) {
    // A channel record has 11 arguments and starts with its name, type and index.
    constexpr std::size_t recordLength = 11;
    const std::size_t n = args.size();
    std::size_t i = 0;
    // Steps a whole record on a match and one argument otherwise, to find the next start. After
    // one leading integer, the first record is found at 1 and the next is looked for at 12. A
    // cut-off last record still counts if its first three arguments are there.
    while (n >= 3 && i + 2 < n) {
        const auto name = args[i].stringValue();
        const auto type = args[i + 1].intValue();
        const auto idx = args[i + 2].intValue();
        if (name && type && idx) {
            names_[{*type, *idx, std::nullopt}] = *name;
            i += recordLength;
        } else {
            ++i;
        }
    }
    publishNames();
}

void FaderLink::readAuxTracks(const std::vector<WOI::Arg>& args) {
    std::vector<FaderTrack> auxes;
    if (args.size() >= 4) {
        // Argument 0 is skipped and records of index, type and name follow: 7 arguments give
        // records at 1 and 4. A record that does not fit is passed over whole.
        for (std::size_t i = 1; i + 2 < args.size(); i += 3) {
            const auto idx = args[i].intValue();
            const auto type = args[i + 1].intValue();
            const auto name = args[i + 2].stringValue();
            if (!idx || !type || !name) continue;
            const FaderTrack aux{*type, *idx, std::nullopt};
            names_[aux] = *name;
            auxes.push_back(aux);
        }
    }
    publishNames();
    // Reported even when empty, so the owner learns that no aux was found.
    report(onAuxes, auxes);
}

// Each report carries a copy of the whole map, not just the name that changed.
void FaderLink::publishNames() { report(onNames, names_); }

}  // namespace tickwell
