/*
 * Queues time code and scene messages from several threads and plays them in JACK's cycle.
 * portsChanged ties the queues to one server generation: it stops the cycles, empties the queues,
 * then starts again once all the ports are live. Scene cues come from the scheduler, either at
 * once in schedulerTick or later through releaseDelayed, and both end in release and sendCue. What
 * was sent is noted in replies_, which heard and consoleSceneChanged then feed with what comes
 * back. The mutex guards the scheduler, the targets and the encoder across all of this.
 */
#include "audio/MIDIOutput.hpp"

#include <algorithm>
#include <array>
#include <chrono>

#include "audio/ServerTexts.hpp"
#include "platform/HostClock.hpp"
#include "platform/LanguageFlag.hpp"
#include "platform/MainQueue.hpp"

namespace tickwell {

namespace {

constexpr auto delayPollInterval = std::chrono::milliseconds(20);
// A delayed cue is handed over this long before it is due, timed for its due moment: the timer
// may run late on a busy machine, and the message must be queued before the cycle that holds
// its sample.
constexpr double releaseAhead = 0.1;  // seconds
// Scenes 1 to 128 go out as program numbers 0 to 127, the range of a MIDI data byte.
constexpr std::int64_t firstProgramScene = 1;
constexpr std::int64_t lastProgramScene = 128;
constexpr std::uint8_t programChange = 0xC0;

// The scene scheduler's clock: the host clock in seconds.
double seconds(std::uint64_t host) { return static_cast<double>(host) / 1e9; }
double uptime() { return seconds(HostClock::now()); }

}  // namespace

MIDIOutput::MIDIOutput(AudioSystem& audio)
    : audio_(audio),
      mtcPort_(audio, mtcPortName, true),
      scenePort_(audio, scenePortName, true),
      ownPort_(audio, ownPortName, true),
      replyPort_(audio, replyPortName, false) {
    // Also while MIDI is down: the next server brings it up.
    audio_.setOnPortsChange([this] { portsChanged(); });
    // The hook is set before the ports open, so that a change caused by opening them finds
    // portsChanged in place.
    for (MIDIPort* port : ports()) port->open();
    delayQueue_.emplace("tickwell.scene-delay");
    delayTimer_ = delayQueue_->every(delayPollInterval, [this] { releaseDelayed(); });
}

MIDIOutput::~MIDIOutput() {
    // The hook and the timer both call into this object, so they go before its members do. The
    // cycle is removed only if portsChanged had added it.
    audio_.setOnPortsChange(nullptr);
    delayTimer_.cancel();
    if (processing_) audio_.remove(*this);
}

std::array<MIDIPort*, 4> MIDIOutput::ports() { return {&mtcPort_, &scenePort_, &ownPort_, &replyPort_}; }

// Before the first look for a server there is nothing to report. Without a running server the
// graph's status counts; with one, the first port failure whose status is not 0. A status of 0
// means no error text.
std::optional<std::string> MIDIOutput::setupError() const {
    const AudioSystem::Graph graph = audio_.graph();
    int status = 0;
    if (graph.server == AudioSystem::Server::unknown) return std::nullopt;
    if (graph.server != AudioSystem::Server::running) {
        status = graph.status;
    } else {
        for (const MIDIPort* port : {&mtcPort_, &scenePort_, &ownPort_, &replyPort_}) {
            if (const auto failure = port->failure(); failure && status == 0) status = failure->status;
        }
    }
    if (status == 0) return std::nullopt;
    return ServerTexts::withCause(
        localized<std::string>("MIDI does not start (error ", "MIDI ei käivitu (viga ") + std::to_string(status) + ").", graph.server);
}

void MIDIOutput::portsChanged() {
    MainQueue::assertMainThread();
    const std::uint64_t generation = audio_.graph().generation;
    const auto all = ports();
    // One missing port keeps all of MIDI down: the cycles play the four ports together or not at
    // all.
    const bool live = std::all_of(all.begin(), all.end(), [](const MIDIPort* port) { return port->live(); });
    if (generation != served_.load() || live != processing_) {
        // The cycles stop before the queues are emptied, and portsLive_ stays false until the
        // ports are live again, so sendMTC and program changes queue nothing in between.
        if (processing_) audio_.remove(*this);
        processing_ = false;
        {
            // Timed on another server: on this one, their frame times would lie far ahead or long past.
            std::lock_guard guard(mutex_);
            portsLive_ = false;
            for (MIDISendQueue* queue : {&mtcQueue_, &sceneQueue_, &ownQueue_}) queue->clear();
        }
        // Published before the processor is added, because process skips every cycle whose
        // generation differs from this one.
        served_ = generation;
        if (live) {
            {
                std::lock_guard guard(mutex_);
                portsLive_ = true;
                // A receiver on the new server hears the whole time first.
                encoder_ = MTCEncoder();
            }
            audio_.add(*this);
            processing_ = true;
        }
    }
    // Called even when the generation and the live state are unchanged, as the set of other
    // clients' ports may have changed. The lock is released by now, so the callback may call back
    // into the output.
    if (onChange_) onChange_();
}

void MIDIOutput::process(const AudioSystem::Cycle& cycle) noexcept {
    // A cycle of a server that came before the main queue heard of it plays nothing yet.
    if (cycle.generation != served_.load(std::memory_order_acquire)) return;
    // The queues are played without taking the output's lock here; only heard takes it, and only
    // for program changes.
    mtcPort_.play(cycle, mtcQueue_);
    scenePort_.play(cycle, sceneQueue_);
    ownPort_.play(cycle, ownQueue_);
    replyPort_.receive(cycle, [this](std::span<const std::uint8_t> message) { heard(message); });
}

std::vector<MIDIDest> MIDIOutput::destinations() const {
    std::vector<MIDIDest> dests;
    for (std::string& port : audio_.graph().midiSinks) {
        // The id is computed before the name is moved from.
        const std::int32_t id = MIDIDest::idOf(port);
        dests.push_back({id, std::move(port)});
    }
    return dests;
}

std::string MIDIOutput::destinationPort(std::int32_t id) const {
    for (const MIDIDest& dest : destinations()) {
        if (dest.id == id) return dest.name;
    }
    return {};
}

std::string MIDIOutput::replySource(const std::string& destination) const {
    for (const std::string& source : audio_.graph().midiSources) {
        if (MIDIDest::isReplySource(source, destination)) return source;
    }
    return {};
}

bool MIDIOutput::setMTC(bool enabled, std::optional<std::int32_t> destination) {
    MainQueue::assertMainThread();
    const bool own = destination == ownSource;
    const std::string target = destination && !own ? destinationPort(*destination) : std::string();
    mtcPort_.connectOnly(target);
    std::lock_guard guard(mutex_);
    // Only switching from off to on starts the encoder afresh; a new destination while MTC is on
    // keeps the running one.
    if (enabled && !enabled_) encoder_ = MTCEncoder();
    enabled_ = enabled;
    useVirtual_ = own;
    endpoint_ = target;
    // Tells whether the target exists, even when MTC is being switched off. Our own port counts
    // only while it is live.
    return (own && ownPort_.live()) || !target.empty();
}

bool MIDIOutput::setSceneDestination(std::optional<std::int32_t> destination, int channel) {
    MainQueue::assertMainThread();
    const bool own = destination == ownSource;
    const bool link = destination == consoleLink;
    const std::string target = destination && !own && !link ? destinationPort(*destination) : std::string();
    // Our own port and the console link have no port name here, so they get no reply source
    // either, and both connections are given an empty name.
    const std::string reply = target.empty() ? std::string() : replySource(target);
    scenePort_.connectOnly(target);
    replyPort_.connectOnly(reply);
    const bool replyConnected = !reply.empty();
    std::lock_guard guard(mutex_);
    sceneVirtual_ = own;
    sceneLV1_ = link;
    sceneEndpoint_ = target;
    sceneChannel_ = static_cast<std::uint8_t>(std::clamp(channel, 0, 15));
    replyConnected_ = replyConnected;
    return link || (own && ownPort_.live()) || !target.empty();
}

void MIDIOutput::sendMTC(const FrameTick& frame, const SampleClock& clock) {
    std::lock_guard guard(mutex_);
    if (!portsLive_ || !enabled_ || (!useVirtual_ && endpoint_.empty())) return;
    // Position is a sample position: the clock turns it into a host time and, when it knows one, a
    // JACK frame time, and the message carries both.
    MIDISendQueue& queue = useVirtual_ ? ownQueue_ : mtcQueue_;
    encoder_.handle(frame, [&](std::span<const std::uint8_t> message, double position) {
        queue.push(message, clock(position), clock.frame(position));
        ++sent_;
    });
}

void MIDIOutput::schedulerTick(const FrameTick& tick, const SampleClock& clock) {
    std::lock_guard guard(mutex_);
    const double now = uptime();
    // A tick comes up to a frame before its frame begins: a delay counts from the frame's start.
    const Due start{clock(tick.startSample), clock.frame(tick.startSample)};
    // Copied before handle runs, so that a delay that starts with this tick can be told from one
    // that was already waiting.
    const std::optional<double> waiting = scheduler_.status().pendingDue;
    if (const SceneFiring firing = scheduler_.handle(tick, seconds(start.host))) {
        release(firing, start, now);
        return;
    }
    const SchedulerStatus& status = scheduler_.status();
    if (status.pending && status.pendingDue && status.pendingDue != waiting) {
        // Whole seconds of samples after the frame's start, so that it lands on its sample.
        const double due = tick.startSample + status.pending->delaySeconds() * clock.sampleRate;
        pendingDue_ = {clock(due), clock.frame(due)};
    }
}

void MIDIOutput::releaseDelayed() {
    std::lock_guard guard(mutex_);
    const double now = uptime();
    // Looks 0.1 s into the future: a cue due at 50.00 s is taken by the first poll from 49.90 s
    // on. It still carries pendingDue_, so it does not leave early.
    if (const SceneFiring firing = scheduler_.poll(now + releaseAhead)) {
        // The replies are told when the message leaves, not when it is handed over: the due
        // moment, or the present one if the timer ran past it.
        release(firing, pendingDue_, std::max(now, seconds(pendingDue_.host)));
    }
}

void MIDIOutput::sendNow(const SceneCue& cue) {
    std::lock_guard guard(mutex_);
    // Only existence is checked, not sceneTargetUsable, so a blocked session does not hold back a
    // cue sent by hand. A cue that fails here is not requeued.
    if (!sceneTargetExists()) return;
    // Marked only once it went out, so that a recall the console link could not send is never
    // shown as sent.
    if (sendCue(cue, {}, uptime()) == Outcome::sent) scheduler_.markSent(cue);
}

void MIDIOutput::cancelPending() {
    std::lock_guard guard(mutex_);
    scheduler_.cancelPending();
}

void MIDIOutput::consoleSceneChanged(std::int64_t scene) {
    std::lock_guard guard(mutex_);
    replies_.consoleReport(scene, uptime(), sceneLV1_);
    scheduler_.setConsoleScene(scene);
}

void MIDIOutput::heard(std::span<const std::uint8_t> message) {
    // Taken at the first program change and kept until the end, so that other messages never make
    // JACK's cycle wait for the lock.
    std::unique_lock lock(mutex_, std::defer_lock);
    SceneReplies::forEachProgramChange(message, [&](int channel, int program) {
        if (!lock.owns_lock()) lock.lock();
        if (const auto scene = replies_.programChange(channel, program, uptime())) scheduler_.setConsoleScene(*scene);
    });
}

bool MIDIOutput::sceneTargetExists() const {
    // The console link needs no MIDI ports, so portsLive_ does not matter for it. Without a ready
    // hook it counts as absent.
    if (sceneLV1_) return lv1Ready_ && lv1Ready_();
    return portsLive_ && (sceneVirtual_ || !sceneEndpoint_.empty());
}

bool MIDIOutput::sceneTargetUsable() const { return sceneTargetExists() && !(sceneLV1_ && lv1SessionBlocked_); }

void MIDIOutput::release(const SceneFiring& firing, Due due, double now) {
    // An unusable target skips sendCue altogether. Only a failed cue goes back to the scheduler; a
    // refused one does not, since its scene number would be refused again.
    if (!sceneTargetUsable() || sendCue(*firing, due, now) == Outcome::failed) scheduler_.requeue(firing);
}

// The caller holds the lock. The link takes any scene number and only the host time; the range
// check and the frame time apply to program changes alone.
MIDIOutput::Outcome MIDIOutput::sendCue(const SceneCue& cue, Due due, double now) {
    const std::int64_t scene = cue.scene;
    if (sceneLV1_) {
        // The feedback describes a recall only once the link took it.
        if (!lv1Recall_ || !lv1Recall_(scene, cue.sceneName, due.host)) return Outcome::failed;
        replies_.sentRecall(scene, now);
        return Outcome::sent;
    }
    if (scene < firstProgramScene || scene > lastProgramScene) {
        replies_.refused(scene, now);
        return Outcome::refused;
    }
    replies_.sentProgram(scene, now, replyConnected_);
    // On channel 2 (0-based), scene 5 becomes the bytes 0xC2 and 4.
    const std::array<std::uint8_t, 2> change{static_cast<std::uint8_t>(programChange | sceneChannel_),
                                             static_cast<std::uint8_t>(scene - 1)};
    (sceneVirtual_ ? ownQueue_ : sceneQueue_).push(change, due.host, due.frame);
    return Outcome::sent;
}

void MIDIOutput::setLV1Recall(Recall recall) {
    std::lock_guard guard(mutex_);
    // Replaced under the lock, which sendCue's callers hold, so a hook is never swapped while it
    // runs.
    lv1Recall_ = std::move(recall);
}

void MIDIOutput::setLV1Ready(Ready ready) {
    std::lock_guard guard(mutex_);
    lv1Ready_ = std::move(ready);
}

void MIDIOutput::setLV1SessionBlocked(bool blocked) {
    std::lock_guard guard(mutex_);
    lv1SessionBlocked_ = blocked;
}

void MIDIOutput::setOnChange(std::function<void()> onChange) {
    MainQueue::assertMainThread();
    // Needs no lock, because portsChanged reads it on the main thread too.
    onChange_ = std::move(onChange);
}

void MIDIOutput::setCues(std::span<const SceneCue> rows) {
    std::lock_guard guard(mutex_);
    scheduler_.setCues(rows);
}

void MIDIOutput::setArmed(bool on) {
    std::lock_guard guard(mutex_);
    scheduler_.setArmed(on);
}

SchedulerStatus MIDIOutput::schedulerStatus() const {
    std::lock_guard guard(mutex_);
    // The copy is made under the lock, so the caller gets one consistent state however the ticks
    // go on.
    return scheduler_.status();
}

std::optional<SceneFeedback> MIDIOutput::feedback() const {
    std::lock_guard guard(mutex_);
    return replies_.feedback();
}

void MIDIOutput::clearFeedback() {
    std::lock_guard guard(mutex_);
    replies_.clearFeedback();
}

std::uint64_t MIDIOutput::sent() const {
    std::lock_guard guard(mutex_);
    // Counts messages as they are queued in sendMTC, so those cleared by a change of server are
    // included.
    return sent_;
}

}  // namespace tickwell
