/*
 * Sends planned fader moves to the console and sorts the levels and mutes it reports back into
 * echoes and moves by hand. A planned start becomes either a fade, stepped by one shared timer, or
 * a single value, and both leave through sendValue(). That method notes each value in known_,
 * lastSend_ and sent_, and reported gains are judged against these notes. trackGen_ goes up with
 * each new planned move or hand move of a strip, which is how a postponed value learns that it is
 * out of date.
 */
#include <algorithm>
#include <cmath>

#include "console/WOICommands.hpp"
#include "faders/FaderLaw.hpp"
#include "faders/FaderLink.hpp"
#include "faders/PanLaw.hpp"

namespace tickwell {

namespace {

using namespace std::chrono_literals;
using Seconds = std::chrono::duration<double>;

constexpr double shortestFade = 0.05;
constexpr double smallestFadeDistance = 0.0005;  // fader position
constexpr auto fadeTick = std::chrono::duration_cast<FaderLink::Clock::duration>(Seconds(1.0 / 30));
constexpr int stepsPerTick = 10;
// About 23 ms, less than the 33 ms tick, so a timer step that comes a little early still gets
// through.
constexpr auto minimumSpacing = std::chrono::duration_cast<FaderLink::Clock::duration>(Seconds(0.7 / 30));
// At 30 steps a second, 60 entries cover two seconds, longer than the 1.5 s for which
// handleReportedGain() uses them.
constexpr std::size_t sendLogLength = 60;
constexpr auto sendLogAge = 1500ms;
constexpr auto recentSending = 500ms;
constexpr auto unexplainedWindow = 300ms;
constexpr auto echoWindow = 150ms;
constexpr auto muteEchoWindow = 1500ms;

double seconds(FaderLink::Clock::duration d) { return Seconds(d).count(); }

// Whether two levels of `track` are within `db` dB, or for a pan within `pan` pan units.
bool near(const FaderTrack& track, double a, double b, double db, double pan) {
    if (track.isPan()) return std::abs(PanLaw::pan(a) - PanLaw::pan(b)) <= pan;
    return std::abs(a - b) <= db;
}

// The strip order of the console, as a comparator.
bool inStripOrder(const FaderTrack& a, const FaderTrack& b) { return a < b; }

}  // namespace

void FaderLink::applyStart(const FaderPlanner::Start& start) {
    if (phase_ != Phase::connected) return;
    const FaderTrack& t = start.cue.track;
    // Makes a value still waiting in deferSend() for an earlier move of this strip give up.
    ++trackGen_[t];
    const auto knownLevel = known_.find(t);
    // With neither a known nor a planned previous level, the fade would start at its own target;
    // the distance is then zero and the level goes out as a single value.
    double from = knownLevel != known_.end() ? knownLevel->second : start.previousLevel.value_or(start.cue.level);
    // A fade in its last step has arrived: the frames that start moves keep no phase with the
    // steps, so the step that says so may still be to come.
    if (const auto running = fades_.find(t);
        running != fades_.end() && seconds(now_() - running->second.start) >= running->second.seconds - seconds(fadeTick)) {
        // A 2 s fade counts as arrived from about 1.97 s on, so the next move starts at its target
        // and not at the last step sent.
        from = running->second.to;
    }
    const double to = start.cue.level;
    if (start.cue.fade >= shortestFade &&
        std::abs(FaderLaw::position(from) - FaderLaw::position(to)) >= smallestFadeDistance) {
        fades_[t] = Fade{from, to, now_(), start.cue.fade};
        startTimer();
        return;
    }
    // A fade left running here would pull the strip back to its old course on the next tick.
    fades_.erase(t);
    // Compares with the known level, not with `from`: that may be the target of a fade whose last
    // value has not gone out yet.
    if (knownLevel != known_.end() && near(t, knownLevel->second, to, 0.05, 0.1)) return;
    sendValue(t, true, to);
}

void FaderLink::startTimer() {
    if (timer_) return;
    timer_ = q_.every(fadeTick, [this] { stepFades(); });
    q_.async([this] { stepFades(); });  // the first step goes out at once
}

void FaderLink::stepFades() {
    const auto now = now_();
    // The keys are copied because the loop erases finished fades, and sorted so that the rotation
    // moves through a fixed order.
    std::vector<FaderTrack> tracks;
    tracks.reserve(fades_.size());
    for (const auto& entry : fades_) tracks.push_back(entry.first);
    std::sort(tracks.begin(), tracks.end(), inStripOrder);
    const std::size_t n = tracks.size();
    if (n > 0) {
        // Rotating the starting strip spreads the step budget over more than ten fades.
        rotate_ = (rotate_ + 1) % n;
        int budget = stepsPerTick;
        for (std::size_t i = 0; i < n; ++i) {
            // Asked again before each strip, so a stop requested during the loop holds back the
            // remaining steps.
            if (stopPending()) {
                stopFades();
                return;
            }
            const FaderTrack& k = tracks[(rotate_ + i) % n];
            const auto fade = fades_.find(k);
            if (fade == fades_.end()) continue;
            const double x = std::min(seconds(now - fade->second.start) / fade->second.seconds, 1.0);
            if (x >= 1) {
                // Read before the erase, which invalidates `fade`. The final value is forced and
                // costs no budget, so a busy tick cannot keep a fade from landing on its target.
                const double to = fade->second.to;
                fades_.erase(fade);
                sendValue(k, true, to);
            } else if (budget > 0) {
                // Steps go in tenths: -12.34 and -12.31 both become -12.3, and sendValue() drops
                // the second as unchanged, which leaves the budget for another strip.
                const double level = std::round(FaderLaw::interpolate(fade->second.from, fade->second.to, x) * 10) / 10;
                if (sendValue(k, false, level)) --budget;
            }
        }
    }
    if (fades_.empty()) timer_.reset();
}

// Returns true only when the value was noted as sent. `force` skips the unchanged test and has a
// value that comes too soon postponed instead of dropped; a pending stop or a muted send still
// holds it back.
bool FaderLink::sendValue(const FaderTrack& t, bool force, double level) {
    const double v = FaderLaw::clamp(level);
    const auto now = now_();
    if (const auto last = lastSend_.find(t); last != lastSend_.end() && now - last->second < minimumSpacing) {
        // If the last value went out 10 ms ago, this one waits about 23 ms. An unforced step can
        // be dropped because the next tick brings a newer one.
        if (force) deferSend(t, v, last->second + fadeTick - now);
        return false;
    }
    if (stopPending()) return false;
    if (const auto knownLevel = known_.find(t); !force && knownLevel != known_.end() && std::abs(knownLevel->second - v) < 0.001) {
        return false;
    }
    if (t.isSend() && !t.isPan()) {
        if (const auto muted = knownMute_.find(t); muted != knownMute_.end() && muted->second) return false;
    }
    lastSend_[t] = now;
    known_[t] = v;
    auto& log = sent_[t];
    log.push_back({v, now});
    if (log.size() > sendLogLength) log.erase(log.begin(), log.end() - sendLogLength);
    if (session_) {
        if (!t.isSend()) {
            session_->send(WOI::setGain(t.type, t.idx, v));
        } else if (t.isPan()) {
            // Pans are kept as levels in known_ and sent_ and become pan units only here and in
            // near().
            session_->send(WOI::setPan(t.type, t.idx, PanLaw::pan(v)));
        } else {
            session_->send(WOI::setSendGain(t.type, t.idx, *t.aux, v));
        }
    }
    return true;
}

// Sends `v` later unless a stop, a newer move, a hand move, a new fade or a lost connection has
// come in between. The lookup by [] starts an unknown strip at 0, the same count the callback
// assumes for a missing entry.
void FaderLink::deferSend(const FaderTrack& t, double v, Clock::duration delay) {
    const std::uint64_t stopGen = requestedStop();
    const int moveGen = trackGen_[t];
    q_.asyncAfter(delay, [this, t, v, stopGen, moveGen] {
        const auto gen = trackGen_.find(t);
        const int current = gen != trackGen_.end() ? gen->second : 0;
        if (fades_.contains(t) || phase_ != Phase::connected || requestedStop() != stopGen || current != moveGen) return;
        sendValue(t, true, v);
    });
}

void FaderLink::sendMute(const FaderTrack& t, bool muted) {
    if (phase_ != Phase::connected || t.isPan()) return;
    // sentMute_ serves to recognise the echo; knownMute_ makes sendValue() hold back levels of a
    // muted send from now on.
    sentMute_[t] = {muted, now_()};
    knownMute_[t] = muted;
    if (!session_) return;
    if (t.isSend()) {
        // The send message says "on", the opposite of muted. `aux` must be set for a send.
        session_->send(WOI::setSendOn(t.type, t.idx, *t.aux, !muted));
    } else {
        session_->send(WOI::setMute(t.type, t.idx, muted));
    }
}

void FaderLink::stopFadesUpTo(std::uint64_t generation) {
    // The maximum keeps stopSeen_ from going back when stops arrive out of order.
    stopSeen_ = std::max(stopSeen_, generation);
    fades_.clear();
    timer_.reset();
}

void FaderLink::handleReportedGain(const FaderTrack& t, double r) {
    std::optional<double> prev;
    if (const auto knownLevel = known_.find(t); knownLevel != known_.end()) prev = knownLevel->second;
    // Stored before any test, so even an echo or a report in the quiet time updates the level from
    // which the next fade starts.
    known_[t] = r;
    if (!prev) {
        // The first report after connecting only says where the strip is, unless it records.
        if (!writeTracks_.contains(t)) return;
    } else if (near(t, *prev, r, 0.001, 0.01)) {
        return;
    }

    const auto now = now_();
    auto& log = sent_[t];
    std::erase_if(log, [&](const Sent& entry) { return now - entry.at >= sendLogAge; });
    const bool recent = std::any_of(log.begin(), log.end(), [&](const Sent& entry) { return now - entry.at < recentSending; });
    if (!log.empty()) {
        // Echoes lag behind a fade, so any value of the last 150 ms may match. The latest value
        // matches for as long as it stays in the log: after -10.0, a report of -10.05 coming 900
        // ms later is still an echo.
        const bool echo = std::any_of(log.begin(), log.end(), [&](const Sent& entry) {
                              return now - entry.at < echoWindow && near(t, entry.db, r, 0.1, 0.2);
                          }) ||
                          near(t, log.back().db, r, 0.06, 0.12);
        if (echo) {
            foreign_.erase(t);
            return;
        }
    }
    if (recent) {
        // While the link is sending, one unexplained report is not trusted; two in a row are.
        const auto seen = foreign_.find(t);
        // Two unexplained reports 200 ms apart count as a hand move; 400 ms apart, the second
        // starts again at 1.
        const int n = seen != foreign_.end() && now - seen->second.at < unexplainedWindow ? seen->second.n + 1 : 1;
        foreign_[t] = {n, now};
        if (n == 1) return;
    }
    foreign_.erase(t);
    if (now < quietUntil_ || namesOnly_) return;

    // Keeps a postponed automation value from overriding the hand.
    ++trackGen_[t];
    if (fades_.erase(t) > 0) report(onTakeover, t);
    report(onHandMove, t, r, prev, now);
}

void FaderLink::handleReportedMute(const FaderTrack& t, bool m) {
    const auto now = now_();
    const auto prev = knownMute_.find(t);
    const std::optional<bool> previous = prev != knownMute_.end() ? std::optional(prev->second) : std::nullopt;
    knownMute_[t] = m;
    if (!previous || *previous == m) return;
    // Usually knownMute_ already equals the echo and the test above ends it; this catches an echo
    // after another report changed the state in between.
    if (const auto sentState = sentMute_.find(t);
        sentState != sentMute_.end() && sentState->second.on == m && now - sentState->second.at < muteEchoWindow) {
        return;
    }
    if (now < quietUntil_ || namesOnly_) return;
    report(onHandMute, t, m, now);
}

}  // namespace tickwell
