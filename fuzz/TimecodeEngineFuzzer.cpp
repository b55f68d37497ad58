#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <span>
#include <vector>

#include "time/LTCEncoder.hpp"
#include "time/TimecodeEngine.hpp"

using namespace tickwell;

namespace {

// The rates an audio server may run at.
constexpr double sampleRates[] = {8000, 22050, 44100, 48000, 88200, 96000, 192000};
constexpr std::size_t maxBlock = 8192;

// The fuzzer's bytes read front to back; past their end every read gives 0.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t word(int bytes) {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) value = value << 8 | byte();
        return value;
    }
    // Any float the bits make: NaN, infinities and subnormals included.
    float anyFloat() {
        const std::uint32_t bits = word(4);
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // 8-bit audio: compact enough for seeds that carry whole LTC words.
    float eightBit() { return static_cast<float>(static_cast<std::int8_t>(byte())) / 127.0f; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A label the clock can show at `rate`.
bool isLabel(const Timecode& tc, FrameRate rate) {
    if (tc.h < 0 || tc.h > 23 || tc.m < 0 || tc.m > 59 || tc.s < 0 || tc.s > 59 || tc.f < 0 || tc.f >= rate.nominal()) return false;
    return !(rate.isDrop() && tc.s == 0 && tc.f < 2 && tc.m % 10 != 0);
}

const auto checkTick = [](const FrameTick& tick) {
    if (!isLabel(tick.tc, tick.rate) || !std::isfinite(tick.startSample) || !std::isfinite(tick.frameLen) || tick.frameLen <= 0) {
        std::abort();
    }
};

void checkSnapshot(const EngineSnapshot& s) {
    if (!std::isfinite(s.peakDB) || (s.quality && !(*s.quality >= 0 && *s.quality <= 1))) std::abort();
    if (s.goodFrames < 0 || s.badFrames < 0 || s.jumps < 0 || s.dropouts < 0) std::abort();
    // The clock keeps the last time shown after the lock and its rate have gone.
    if (s.tc && !isLabel(*s.tc, FrameRate::fps30)) std::abort();
}

// Whatever came before, once the code has stopped for longer than the flywheel bridges, clean
// code is read again at its own rate within six seconds: the engine cannot be wedged. (A frame
// length measured before the gap may hold the old label count for a few seconds.)
void checkReadsCleanCode(TimecodeEngine& engine, double sampleRate) {
    // Frames are at most a tenth of a second long.
    engine.skip(static_cast<std::int64_t>(sampleRate * (engine.flywheelFrames() + 2) / 10), [](const FrameTick&) {});
    LTCEncoder code(sampleRate, FrameRate::fps25, {10, 0, 0, 0}, 0.5f);
    std::vector<float> block(maxBlock);
    bool read = false;
    const auto keep = [&](const FrameTick& tick) { read = !tick.flywheel && tick.rate == FrameRate::fps25; };
    for (double seconds = 0; seconds < 6; seconds += static_cast<double>(maxBlock) / sampleRate) {
        code.render(block);
        engine.process(block, keep);
        if (read && engine.snapshot().state == LockState::running) return;
    }
    std::abort();
}

}  // namespace

// Whatever reaches the audio input, in blocks of any length, with cycles lost between them: no
// crash, every tick a label of its rate at a finite place, a snapshot the views can show, and
// clean code read after it.
// The first byte picks the sample rate, the second the flywheel; then each operation's byte
// picks a block of 8-bit or of raw float samples, audio lost, or a new flywheel.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    const double sampleRate = sampleRates[in.byte() % std::size(sampleRates)];
    TimecodeEngine engine(sampleRate, in.byte());
    std::vector<float> block;
    block.reserve(maxBlock);
    while (!in.empty()) {
        const std::uint8_t op = in.byte();
        switch (op % 4) {
            case 0:
            case 1: {
                block.resize(1 + in.word(2) % maxBlock);
                for (float& x : block) x = op % 4 == 0 ? in.eightBit() : in.anyFloat();
                engine.process(block, checkTick);
                break;
            }
            case 2:
                engine.skip(in.word(4), checkTick);
                break;
            default:
                if (op & 0x80) {
                    engine.resetCounters();
                } else {
                    engine.setFlywheelFrames(in.byte());
                }
                break;
        }
        checkSnapshot(engine.snapshot());
    }
    checkReadsCleanCode(engine, sampleRate);
    return 0;
}
