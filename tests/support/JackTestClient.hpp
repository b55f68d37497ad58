#pragma once

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <optional>
#include <string>
#include <vector>

namespace tickwell::testkit {

// A JACK client of the test server standing in for a sound card: it plays prepared samples on
// its output ports ("out_1", ...) and captures its input ports ("in_1", ...), recording JACK's
// time of every cycle, moved onto the host clock (CLOCK_MONOTONIC). With `midi` it is a MIDI
// device too: every message arriving at its input "midi_playback_1" is recorded with its host
// time, and its output "midi_capture_1" (the reply side) sends what the test hands it.
// Construction fails the calling test (by throwing) when the test server is not configured or
// cannot be reached.
class JackTestClient {
public:
    struct MidiMessage {
        std::uint64_t host = 0;     // host time of the sample at which it arrived
        jack_nframes_t frame = 0;   // JACK's frame time of that sample
        std::uint8_t size = 0;
        std::array<std::uint8_t, 16> data{};

        std::span<const std::uint8_t> bytes() const { return {data.data(), size}; }
    };

    JackTestClient(const std::string& name, int outputs, int inputs, bool midi = false);
    ~JackTestClient();
    JackTestClient(const JackTestClient&) = delete;
    JackTestClient& operator=(const JackTestClient&) = delete;

    // The client's name as JACK gave it.
    std::string name() const;
    jack_client_t* client() const { return client_; }

    // Plays `channels[i]` on output i, all from the next cycle on, sample k at frame time
    // playStart() + k as a sound card would (a cycle the client misses loses its samples, it
    // does not delay the rest); silence afterwards and on the other outputs. Once per client.
    void play(std::vector<std::vector<float>> channels);
    // JACK's frame time of the first sample played, once playing has begun.
    std::optional<jack_nframes_t> playStart() const;
    // Samples of each channel whose time has come.
    std::size_t played() const { return played_.load(std::memory_order_acquire); }

    // Captures `input` (0-based) from the next cycle on until `count` samples are held, sample
    // k from frame time k after the first (a missed cycle leaves zeros). Once.
    void capture(int input, std::size_t count);
    std::size_t captured() const { return captured_.load(std::memory_order_acquire); }
    // The captured samples; complete once captured() reached the count.
    const std::vector<float>& samples() const { return capture_; }
    // JACK's frame time of captured sample 0, once a sample is captured.
    jack_nframes_t captureStart() const;
    // Host time (nanoseconds) of captured sample `index`.
    std::uint64_t hostTimeOf(std::size_t index) const;

    // Host time (nanoseconds) of a JACK frame time, from the cycle that held the frame.
    std::uint64_t hostTimeOfFrame(jack_nframes_t frame) const;
    // JACK's time of `frame` as JACK reckons it now, on the host clock; safe from any client's
    // process callback.
    std::uint64_t jackTimeOf(jack_nframes_t frame) const;

    int setBufferSize(jack_nframes_t frames);

    // Cycles the server reported as missed by some client (xruns) since the client opened or
    // the count was reset: each may have lost a cycle's audio or MIDI.
    int xruns() const { return xruns_.load(std::memory_order_relaxed); }
    void resetXruns() { xruns_.store(0, std::memory_order_relaxed); }

    // Full names of the MIDI ports (with `midi`).
    std::string midiInput() const { return jack_port_name(midiIn_); }
    std::string midiOutput() const { return jack_port_name(midiOut_); }
    // The messages received so far, in order.
    std::vector<MidiMessage> midiReceived() const;
    std::size_t midiCount() const { return midiCount_.load(std::memory_order_acquire); }
    // Sends `message` (at most 16 bytes) from the MIDI output at the start of a coming cycle.
    void sendMidi(std::span<const std::uint8_t> message);

    // Fails (throws) unless JACK_DEFAULT_SERVER names a test server started by the fixture, or a
    // test's private PipeWire session runs (PipeWireSession).
    static std::string testServer();

private:
    struct Cycle {
        jack_nframes_t frame = 0;     // JACK's frame time of the cycle's first sample
        std::uint64_t hostFirst = 0;  // its host time
    };

    static int process(jack_nframes_t frames, void* self);
    void runCycle(jack_nframes_t frames);
    void processMidi(jack_nframes_t frames, jack_nframes_t first, std::uint64_t hostFirst);

    jack_client_t* client_ = nullptr;
    std::vector<jack_port_t*> outputs_;
    std::vector<jack_port_t*> inputs_;
    double sampleRate_ = 0;

    std::vector<std::vector<float>> play_;
    std::atomic<bool> playing_ = false;
    std::atomic<std::size_t> played_ = 0;
    std::atomic<bool> playStarted_ = false;
    jack_nframes_t playStart_ = 0;

    std::vector<float> capture_;
    int capturePort_ = -1;
    std::atomic<bool> capturing_ = false;
    std::atomic<std::size_t> captured_ = 0;
    std::atomic<bool> captureStarted_ = false;
    jack_nframes_t captureStart_ = 0;

    std::atomic<int> xruns_ = 0;

    std::vector<Cycle> cycles_;  // allocated before activation; filled by the process thread
    std::atomic<std::size_t> cycleCount_ = 0;

    jack_port_t* midiIn_ = nullptr;
    jack_port_t* midiOut_ = nullptr;
    std::vector<MidiMessage> midiReceived_;  // allocated before activation
    std::atomic<std::size_t> midiCount_ = 0;
    std::array<MidiMessage, 64> midiOutbox_{};  // the test writes, the process thread sends
    std::atomic<std::size_t> midiPosted_ = 0;
    std::atomic<std::size_t> midiSent_ = 0;
};

}  // namespace tickwell::testkit
