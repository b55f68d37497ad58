/*
 * Runs a JACK client whose process callback plays, captures and exchanges MIDI while the test
 * thread prepares data and reads results. The two threads share no lock: one side fills plain
 * memory and then stores an atomic flag or count with release, and the other loads it with acquire
 * before touching that memory. Each cycle records its frame time and host time, and sample and
 * frame times are later worked out from those records.
 */
#include "JackTestClient.hpp"

#include <jack/midiport.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "PipeWireSession.hpp"
#include "platform/CancellationHold.hpp"
#include "platform/ThreadSanitizer.hpp"

namespace tickwell::testkit {

namespace {

constexpr std::string_view testServerPrefix = "tickwell-test-";
// Both limits fix the size of storage that the process thread fills, so that it need not allocate;
// what comes after the storage is full is not recorded.
constexpr std::size_t maxCycles = 1 << 16;
constexpr std::size_t maxMidiMessages = 1 << 14;

std::int64_t monotonicNanos() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// JACK's time of `frame`, on the host clock.
std::uint64_t hostTimeFromJack(jack_client_t* client, jack_nframes_t frame) {
    // JACK's clock counts microseconds, and its distance to the host clock is measured anew on
    // each call. With the host at 5,000,000,000 ns and JACK at 4,999,000 us the distance is
    // 1,000,000 ns, so a frame due at JACK time 4,999,100 us lands at 5,000,100,000 ns.
    const std::int64_t toHost = monotonicNanos() - static_cast<std::int64_t>(jack_get_time()) * 1000;
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(jack_frames_to_time(client, frame)) * 1000 + toHost);
}

}  // namespace

std::string JackTestClient::testServer() {
    // A private PipeWire session of a test (PipeWireSession) stands in for the dummy server.
    if (std::getenv(PipeWireSession::marker) != nullptr) return "pipewire";
    const char* server = std::getenv("JACK_DEFAULT_SERVER");
    if (server == nullptr || !std::string_view(server).starts_with(testServerPrefix)) {
        throw std::runtime_error(
            "JACK tests run only against the dummy test server that CTest starts (JACK_DEFAULT_SERVER=tickwell-test-...); "
            "run them through ctest");
    }
    return server;
}

JackTestClient::JackTestClient(const std::string& name, int outputs, int inputs, bool midi) {
    // Called only for its exception, before any server is contacted.
    testServer();
    jack_status_t status{};
    // JackNoStartServer makes the open fail when no server runs, instead of launching one.
    client_ = jack_client_open(name.c_str(), JackNoStartServer, &status);
    if (client_ == nullptr) throw std::runtime_error("cannot open a client of the JACK test server, status " + std::to_string(status));
    sampleRate_ = jack_get_sample_rate(client_);
    for (int i = 1; i <= outputs; ++i) {
        outputs_.push_back(jack_port_register(client_, ("out_" + std::to_string(i)).c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                              JackPortIsOutput, 0));
    }
    for (int i = 1; i <= inputs; ++i) {
        inputs_.push_back(jack_port_register(client_, ("in_" + std::to_string(i)).c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                             JackPortIsInput, 0));
    }
    if (midi) {
        midiIn_ = jack_port_register(client_, "midi_playback_1", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        midiOut_ = jack_port_register(client_, "midi_capture_1", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        midiReceived_.resize(maxMidiMessages);
    }
    cycles_.resize(maxCycles);
    // JACK takes callbacks only while the client is inactive, so they are set before
    // jack_activate. Cycles can begin as soon as that call is made, and the ports and storage must
    // be ready by then.
    jack_set_process_callback(client_, process, this);
    jack_set_xrun_callback(
        client_, [](void* self) { static_cast<JackTestClient*>(self)->xruns_.fetch_add(1, std::memory_order_relaxed); return 0; },
        this);
    if (jack_activate(client_) != 0) throw std::runtime_error("cannot activate the JACK test client");
}

// Deactivating first ends the process callbacks, which use this object's members, before the
// client is closed and the members are destroyed.
JackTestClient::~JackTestClient() {
    jack_deactivate(client_);
    jack_client_close(client_);
}

std::string JackTestClient::name() const { return jack_get_client_name(client_); }

void JackTestClient::play(std::vector<std::vector<float>> channels) {
    play_ = std::move(channels);
    // The process thread indexes play_ by output port: an output without a channel gets an empty
    // one and stays silent, and surplus channels are dropped.
    play_.resize(outputs_.size());
    playing_.store(true, std::memory_order_release);
}

std::optional<jack_nframes_t> JackTestClient::playStart() const {
    // Pairs with the release store in runCycle, so a true flag means that playStart_ is already
    // written.
    if (!playStarted_.load(std::memory_order_acquire)) return std::nullopt;
    return playStart_;
}

void JackTestClient::capture(int input, std::size_t count) {
    // The whole buffer is made here, before the flag is raised, so the process thread only copies
    // into it. Its zeros are what a missed cycle leaves behind.
    capture_.assign(count, 0.0f);
    capturePort_ = input;
    capturing_.store(true, std::memory_order_release);
}

jack_nframes_t JackTestClient::captureStart() const {
    // A count above zero, read with acquire, also makes the process thread's write of
    // captureStart_ visible here.
    if (captured() == 0) throw std::out_of_range("nothing captured yet");
    return captureStart_;
}

std::uint64_t JackTestClient::hostTimeOf(std::size_t index) const {
    if (index >= captured()) throw std::out_of_range("sample not captured yet");
    return hostTimeOfFrame(captureStart_ + static_cast<jack_nframes_t>(index));
}

std::uint64_t JackTestClient::hostTimeOfFrame(jack_nframes_t frame) const {
    // The last cycle that began at or before `frame`. Frame times wrap around; distances from
    // the first cycle do not (for a day).
    const auto begin = cycles_.begin();
    const auto end = begin + static_cast<std::ptrdiff_t>(cycleCount_.load(std::memory_order_acquire));
    if (begin == end) throw std::out_of_range("no cycle recorded yet");
    const jack_nframes_t origin = begin->frame;
    // Finds the first cycle that begins after the frame, so the one before it holds the frame.
    // Unsigned subtraction survives the wrap: from origin 4294967000, frame 200 is 496 frames on.
    const auto next = std::find_if(begin, end, [&](const Cycle& c) { return c.frame - origin > frame - origin; });
    const Cycle& cycle = *std::prev(next == begin ? std::next(begin) : next);
    // With cycles at 0, 256 and 512, frame 300 belongs to the one at 256, and its 44 frames at 48
    // kHz add 916,666 ns to that cycle's host time.
    return cycle.hostFirst + static_cast<std::uint64_t>(static_cast<double>(frame - cycle.frame) / sampleRate_ * 1e9);
}

std::uint64_t JackTestClient::jackTimeOf(jack_nframes_t frame) const { return hostTimeFromJack(client_, frame); }

int JackTestClient::setBufferSize(jack_nframes_t frames) { return jack_set_buffer_size(client_, frames); }

int JackTestClient::process(jack_nframes_t frames, void* self) {
    // libjack cancels this thread when the client closes, wherever it is (as the program's own
    // cycle, it holds that off while it runs).
    CancellationHold hold;
    static_cast<JackTestClient*>(self)->runCycle(frames);
    hold.release();
    // JACK drops a client whose callback returns anything but zero.
    return 0;
}

void JackTestClient::runCycle(jack_nframes_t frames) {
    JackTestClient& c = *this;
    const ThreadSanitizer::JackCycle handedOn;
    const jack_nframes_t first = jack_last_frame_time(c.client_);
    const std::uint64_t hostFirst = hostTimeFromJack(c.client_, first);
    const std::size_t cycle = c.cycleCount_.load(std::memory_order_relaxed);
    // Once the table is full, cycles go unrecorded but audio and MIDI carry on. The count rises
    // only after the entry is written, so a reader never sees a half-filled one.
    if (cycle < c.cycles_.size()) {
        c.cycles_[cycle] = {first, hostFirst};
        c.cycleCount_.store(cycle + 1, std::memory_order_release);
    }

    if (c.midiIn_ != nullptr) c.processMidi(frames, first, hostFirst);

    // Read once, so that a play() arriving in mid-cycle takes effect on all outputs together in
    // the next one.
    const bool playing = c.playing_.load(std::memory_order_acquire);
    if (playing && !c.playStarted_.load(std::memory_order_relaxed)) {
        c.playStart_ = first;
        c.playStarted_.store(true, std::memory_order_release);
    }
    // The position follows JACK's frame time, not a running count: with 256-frame cycles and a
    // start at 1000, a missed cycle at 1256 leaves the next one at 512. Before playing starts the
    // value means nothing, and it is not used.
    const std::size_t at = first - c.playStart_;
    for (std::size_t port = 0; port < c.outputs_.size(); ++port) {
        auto* out = static_cast<float*>(jack_port_get_buffer(c.outputs_[port], frames));
        // A port buffer may hold old data, so it is silenced even when nothing plays.
        std::fill(out, out + frames, 0.0f);
        if (!playing) continue;
        const std::vector<float>& channel = c.play_[port];
        // A channel of 1000 samples gives 232 at position 768 and none at 1024, where the bare
        // subtraction would wrap around.
        const std::size_t n = at < channel.size() ? std::min<std::size_t>(frames, channel.size() - at) : 0;
        if (n > 0) std::copy_n(channel.begin() + static_cast<std::ptrdiff_t>(at), n, out);
    }
    if (playing) c.played_.store(at + frames, std::memory_order_release);

    if (c.capturing_.load(std::memory_order_acquire)) {
        if (!c.captureStarted_.load(std::memory_order_relaxed)) {
            c.captureStart_ = first;
            // Relaxed is enough, since only this thread reads the flag; other threads learn of
            // captureStart_ through captured_.
            c.captureStarted_.store(true, std::memory_order_relaxed);
        }
        const std::size_t index = first - c.captureStart_;
        const std::size_t size = c.capture_.size();
        if (index < size) {
            const auto* in = static_cast<const float*>(jack_port_get_buffer(c.inputs_[static_cast<std::size_t>(c.capturePort_)], frames));
            std::copy_n(in, std::min<std::size_t>(frames, size - index), c.capture_.begin() + static_cast<std::ptrdiff_t>(index));
        }
        // Stored last, to publish the samples just copied. The count includes samples of missed
        // cycles and stops at the size asked for.
        c.captured_.store(std::min(size, index + frames), std::memory_order_release);
    }
}

void JackTestClient::processMidi(jack_nframes_t frames, jack_nframes_t first, std::uint64_t hostFirst) {
    void* in = jack_port_get_buffer(midiIn_, frames);
    const std::uint32_t events = jack_midi_get_event_count(in);
    for (std::uint32_t i = 0; i < events; ++i) {
        jack_midi_event_t event{};
        const std::size_t n = midiCount_.load(std::memory_order_relaxed);
        // An event that cannot be read, or that finds the storage full, is skipped; the rest of
        // the buffer is still gone through.
        if (jack_midi_event_get(&event, in, i) != 0 || n == midiReceived_.size()) continue;
        MidiMessage& message = midiReceived_[n];
        // The event's time is its sample offset within the cycle: 48 at 48 kHz is 1 ms after the
        // first sample.
        message.host = hostFirst + static_cast<std::uint64_t>(event.time / sampleRate_ * 1e9);
        message.frame = first + event.time;
        // A message longer than the 16 bytes of storage is cut to fit.
        message.size = static_cast<std::uint8_t>(std::min(event.size, message.data.size()));
        std::copy_n(event.buffer, message.size, message.data.begin());
        midiCount_.store(n + 1, std::memory_order_release);
    }

    void* out = jack_port_get_buffer(midiOut_, frames);
    // JACK wants a MIDI output buffer cleared in every cycle before events are written; otherwise
    // old events could be sent again.
    jack_midi_clear_buffer(out);
    const std::size_t posted = midiPosted_.load(std::memory_order_acquire);
    for (std::size_t sent = midiSent_.load(std::memory_order_relaxed); sent != posted; ++sent) {
        const MidiMessage& message = midiOutbox_[sent % midiOutbox_.size()];
        jack_midi_event_write(out, 0, message.data.data(), message.size);
    }
    // Hands the slots back to sendMidi, which may overwrite them from here on, so it comes after
    // the last read.
    midiSent_.store(posted, std::memory_order_release);
}

std::vector<JackTestClient::MidiMessage> JackTestClient::midiReceived() const {
    return {midiReceived_.begin(), midiReceived_.begin() + static_cast<std::ptrdiff_t>(midiCount())};
}

void JackTestClient::sendMidi(std::span<const std::uint8_t> message) {
    const std::size_t posted = midiPosted_.load(std::memory_order_relaxed);
    // Both counters only grow, and their difference is the number waiting. With 70 posted and 6
    // sent all 64 slots are taken, and slot 70 % 64 = 6 is still unsent.
    if (message.size() > MidiMessage{}.data.size() || posted - midiSent_.load(std::memory_order_acquire) == midiOutbox_.size()) {
        throw std::length_error("MIDI message too long, or too many waiting");
    }
    MidiMessage& slot = midiOutbox_[posted % midiOutbox_.size()];
    slot.size = static_cast<std::uint8_t>(message.size());
    std::copy(message.begin(), message.end(), slot.data.begin());
    midiPosted_.store(posted + 1, std::memory_order_release);
}

}  // namespace tickwell::testkit
