#pragma once

#include <cstdint>
#include <optional>

#include "support/FunctionRef.hpp"
#include "time/FrameRate.hpp"
#include "time/FrameTick.hpp"
#include "time/Timecode.hpp"

namespace tickwell {

// Turns the input clock's ticks into the ticks that every time output sends: adds a signed
// offset (wrapped into the day) and, when an output rate differs from the input's, emits each
// output frame that begins inside an input frame at its own sample position.
// Not thread-safe: the owner serialises every access. Real-time safe.
class OutputClock {
public:
    using Emit = FunctionRef<void(const FrameTick&)>;

    // nullopt: the output runs at the input's rate.
    std::optional<FrameRate> outputRate() const { return outputRate_; }
    void setOutputRate(std::optional<FrameRate> rate) { outputRate_ = rate; }
    const Timecode& offset() const { return offset_; }
    void setOffset(const Timecode& offset) { offset_ = offset; }
    bool offsetNegative() const { return offsetNegative_; }
    void setOffsetNegative(bool negative) { offsetNegative_ = negative; }

    // The next output tick carries `restart`; the owner calls this when the settings change.
    void markRestart() { pendingRestart_ = true; }
    bool pendingRestart() const { return pendingRestart_; }

    // The last tick emitted, for display.
    const std::optional<FrameTick>& last() const { return last_; }

    // Emits zero, one or several output ticks, synchronously and in time order.
    void handle(const FrameTick& tick, Emit emit);

private:
    void passThrough(const FrameTick& tick, Emit& emit);
    void convert(const FrameTick& tick, FrameRate to, Emit& emit);
    // The offset as a signed frame count at `rate`.
    std::int64_t offsetFrames(FrameRate rate) const;
    void send(const FrameTick& out, Emit& emit);

    std::optional<FrameRate> outputRate_;
    Timecode offset_;
    bool offsetNegative_ = false;
    bool pendingRestart_ = false;
    std::optional<FrameTick> last_;
};

}  // namespace tickwell
