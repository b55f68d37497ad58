#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "audio/MIDIDest.hpp"
#include "audio/SampleClock.hpp"
#include "audio/SceneFeedback.hpp"
#include "audio/SceneReplies.hpp"
#include "platform/AudioSystem.hpp"
#include "platform/MIDIPort.hpp"
#include "platform/MIDISendQueue.hpp"
#include "platform/SerialQueue.hpp"
#include "scenes/SceneCue.hpp"
#include "scenes/SceneScheduler.hpp"
#include "time/FrameTick.hpp"
#include "time/MTCEncoder.hpp"

namespace tickwell {

// The program's MIDI: MIDI Time Code to a chosen destination or to our own port, and scene
// recalls, as program changes or through the console link. It owns the scene scheduler, asks it
// on every input frame which cue is due, releases delayed cues from a timer on the serial queue
// "tickwell.scene-delay" (a delay counts from its frame's start, and the cue is handed over a
// little early, timed to leave at its due sample), and matches what comes back on the reply
// port or from the console against what it sent.
//
// Its MIDI ports belong to the one JACK client: "MTC" (connected to the MTC destination),
// "Scenes" (connected to the scene destination), "Tallowbrook Tickwell MTC" (ours, never
// connected by us: other programs connect to it) and the input "Vastus" (replies). Messages are
// written in JACK's process cycle at their sample: the one the input read them from when it
// reads our graph, else the sample of their due host time.
//
// Every operation takes the output's lock: the ticks on the input's IO thread (inside the audio
// input's lock, and for sendMTC inside the time outputs' lock), the timer on its queue, the
// replies in JACK's process cycle, the settings and sendNow on the main thread. The network
// recall hooks run under the lock and must neither block nor call back into the output.
class MIDIOutput final : private AudioSystem::Processor {
public:
    // Destination values with a meaning of their own.
    static constexpr std::int32_t ownSource = 0;
    static constexpr std::int32_t consoleLink = std::numeric_limits<std::int32_t>::min();  // scenes only

    static constexpr const char* mtcPortName = "MTC";
    static constexpr const char* scenePortName = "Scenes";
    static constexpr const char* ownPortName = "Tallowbrook Tickwell MTC";
    static constexpr const char* replyPortName = "Vastus";

    // Recalls a scene (number, name if the row has one) over the console link at the host time
    // `due` (0: at once), as a program change would land: true when the link took it.
    using Recall = std::function<bool(std::int64_t scene, const std::optional<std::string>& sceneName, std::uint64_t due)>;
    // Whether a recall over the console link is possible now.
    using Ready = std::function<bool()>;

    // Wants its ports and starts the delay timer: the audio system makes the ports on every
    // server that comes, and MIDI runs once the main queue heard of them. The ports go with their
    // server, and with them every message queued for it. `audio` outlives the output.
    explicit MIDIOutput(AudioSystem& audio);
    ~MIDIOutput();
    MIDIOutput(const MIDIOutput&) = delete;
    MIDIOutput& operator=(const MIDIOutput&) = delete;

    // Other clients' MIDI inputs, in JACK's order.
    std::vector<MIDIDest> destinations() const;

    // Switches MTC on or off and sends it to `destination` (none, ownSource or a destination's
    // id); switching on starts again with a full frame. Whether the target exists.
    bool setMTC(bool enabled, std::optional<std::int32_t> destination);
    // Sends scenes to `destination` (none, ownSource, consoleLink or a destination's id) on
    // `channel` (clamped to 0–15), and listens for replies on the destination's reply source
    // when it has one. Whether the target exists.
    bool setSceneDestination(std::optional<std::int32_t> destination, int channel);

    // One output frame's MTC messages, each due at its sample position: at that sample of the
    // graph when `clock` comes from our own graph (JACK input), else at its host time.
    void sendMTC(const FrameTick& frame, const SampleClock& clock);
    // One input frame through the scene scheduler; a cue due now goes out at the frame's start,
    // or back to the scheduler as its catch-up cue when it cannot be sent.
    void schedulerTick(const FrameTick& tick, const SampleClock& clock);
    // Sends `cue` at once (by hand) when a scene target exists; it counts as sent in the
    // scheduler only once it went out.
    void sendNow(const SceneCue& cue);
    // The console link reports the console's current scene.
    void consoleSceneChanged(std::int64_t scene);

    // The console link's hooks and the session block (network recalls held back).
    void setLV1Recall(Recall recall);
    void setLV1Ready(Ready ready);
    void setLV1SessionBlocked(bool blocked);
    // Called on the main queue, without the lock, when MIDI ports come, go or are renamed, and
    // when MIDI comes up or goes down with a server. Main thread only.
    void setOnChange(std::function<void()> onChange);

    // The scheduler's operations and status, under the lock.
    void setCues(std::span<const SceneCue> rows);
    void setArmed(bool on);
    SchedulerStatus schedulerStatus() const;
    // The recall waiting for its delay is not made; the next time of the table fires as usual.
    // Under the lock, as the delay timer releases it: it goes out or is cancelled, never both.
    void cancelPending();

    std::optional<SceneFeedback> feedback() const;
    void clearFeedback();
    // MTC messages sent so far.
    std::uint64_t sent() const;
    // Why MIDI is not running (no server, or ports that cannot be made), in the language of the
    // moment; none while it runs or before the audio system first looked for a server.
    std::optional<std::string> setupError() const;
    // MIDI runs: its ports exist on the running server and its cycles play them. Main thread.
    bool running() const { return processing_; }

private:
    enum class Outcome { sent, refused, failed };
    // When a message is due: a host time (0: at once), and JACK's frame time when known.
    struct Due {
        std::uint64_t host = 0;
        std::optional<std::uint32_t> frame;
    };

    void process(const AudioSystem::Cycle& cycle) noexcept override;
    // Follows the ports' server: what was queued for another server goes, and the cycles play
    // the ports while they all exist.
    void portsChanged();
    std::array<MIDIPort*, 4> ports();
    // The full name of the destination with `id`; empty when none has it.
    std::string destinationPort(std::int32_t id) const;
    // The reply side of `destination` among the other clients' MIDI outputs; empty when none.
    std::string replySource(const std::string& destination) const;

    // The rest run under the lock.
    void heard(std::span<const std::uint8_t> message);
    void releaseDelayed();
    bool sceneTargetExists() const;
    bool sceneTargetUsable() const;
    // A cue handed out by the scheduler: sent, or given back when it cannot be.
    void release(const SceneFiring& firing, Due due, double now);
    Outcome sendCue(const SceneCue& cue, Due due, double now);

    AudioSystem& audio_;
    MIDIPort mtcPort_;
    MIDIPort scenePort_;
    MIDIPort ownPort_;
    MIDIPort replyPort_;
    bool processing_ = false;  // main thread
    // The generation of the graph whose cycles play the ports (AudioSystem::Graph).
    std::atomic<std::uint64_t> served_ = 0;
    std::function<void()> onChange_;  // main thread

    mutable std::mutex mutex_;  // guards every field below
    bool portsLive_ = false;  // the ports exist and a cycle plays the queues
    MIDISendQueue mtcQueue_;
    MIDISendQueue sceneQueue_;
    MIDISendQueue ownQueue_;
    std::string endpoint_;  // the MTC destination's port; empty: none
    bool useVirtual_ = false;
    bool enabled_ = false;
    MTCEncoder encoder_;
    std::uint64_t sent_ = 0;
    SceneScheduler scheduler_;
    std::string sceneEndpoint_;  // the scene destination's port; empty: none
    bool sceneVirtual_ = false;
    bool sceneLV1_ = false;
    bool replyConnected_ = false;
    bool lv1SessionBlocked_ = false;
    Recall lv1Recall_;
    Ready lv1Ready_;
    std::uint8_t sceneChannel_ = 0;
    SceneReplies replies_;

    Due pendingDue_;  // when the scheduler's pending cue goes out

    std::optional<SerialQueue> delayQueue_;
    SerialQueue::Timer delayTimer_;
};

}  // namespace tickwell
