#include "ltcfile/LTCFileSignal.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tickwell {

namespace {

constexpr std::int64_t cellsPerFrame = 160;  // two half-bit cells for each of the 80 bits
constexpr double fullScale = 8388607;        // largest 24-bit sample

}  // namespace

LTCFileSignal::LTCFileSignal(const LTCFile::Spec& spec)
    : rate_(spec.rate),
      tc_(spec.start),
      cellLength_(spec.sampleRate / (spec.rate.exact() * cellsPerFrame)),
      cells_(spec.frames() * cellsPerFrame),
      samples_(static_cast<std::int64_t>(std::ceil(static_cast<double>(cells_) * cellLength_))),
      amplitude_(static_cast<std::int32_t>(std::pow(10.0, spec.dbfs / 20) * fullScale)) {}

void LTCFileSignal::enterCell() {
    const auto j = static_cast<std::size_t>(cell_ % cellsPerFrame);
    if (j == 0) {
        bits_ = LTCRenderer::frameBits(tc_, rate_);
        tc_ = tc_.next(rate_);
        level_ = -level_;
    } else if (j % 2 == 0 || bits_[j / 2] != 0) {
        // Every bit starts with a transition; a one has a second in its middle.
        level_ = -level_;
    }
    ++cell_;
}

void LTCFileSignal::render(std::span<std::uint8_t> out) {
    const std::int64_t count = static_cast<std::int64_t>(out.size()) / bytesPerSample;
    std::uint8_t* byte = out.data();
    for (std::int64_t done = 0; done < count;) {
        // Cells shorter than a sample can start at the same sample: all of them are entered.
        while (cell_ < cells_ && static_cast<double>(position_) >= static_cast<double>(cell_) * cellLength_) enterCell();
        const std::int64_t nextChange = cell_ < cells_
                                            ? static_cast<std::int64_t>(std::ceil(static_cast<double>(cell_) * cellLength_))
                                            : std::numeric_limits<std::int64_t>::max();
        const std::int64_t run = std::min(count - done, nextChange - position_);
        const std::int32_t value = level_ * amplitude_;
        const std::uint8_t b0 = static_cast<std::uint8_t>(value);
        const std::uint8_t b1 = static_cast<std::uint8_t>(value >> 8);
        const std::uint8_t b2 = static_cast<std::uint8_t>(value >> 16);
        for (std::int64_t i = 0; i < run; ++i) {
            *byte++ = b0;
            *byte++ = b1;
            *byte++ = b2;
        }
        done += run;
        position_ += run;
    }
}

}  // namespace tickwell
