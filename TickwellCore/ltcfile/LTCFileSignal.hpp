#pragma once

#include <cstdint>
#include <span>

#include "ltcfile/LTCFileSpec.hpp"
#include "time/LTCRenderer.hpp"

namespace tickwell {

// The biphase-mark square wave of one LTC file as 24-bit little-endian samples, generated in
// order. Each half-bit cell k starts at k × cellLength samples (a product, never a running sum,
// which would drift); a level change falls on the first sample at or after a cell start. The
// level starts at +1 and the first cell flips it, so the file starts at −amplitude.
class LTCFileSignal {
public:
    static constexpr int bytesPerSample = 3;

    explicit LTCFileSignal(const LTCFile::Spec& spec);

    // Samples in the whole file: the last cell rounded up to a whole sample.
    std::int64_t samples() const { return samples_; }

    // Fills `out` (whole samples) with the next samples of the file; past the last cell the
    // level holds.
    void render(std::span<std::uint8_t> out);

private:
    void enterCell();

    FrameRate rate_;
    Timecode tc_;
    LTCWord bits_{};
    double cellLength_;
    std::int64_t cells_;
    std::int64_t samples_;
    std::int32_t amplitude_;
    int level_ = 1;
    std::int64_t cell_ = 0;     // next cell to enter
    std::int64_t position_ = 0; // next sample to render
};

}  // namespace tickwell
