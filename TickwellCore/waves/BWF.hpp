#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The broadcast-wave ("bext", EBU Tech 3285) time reference of a WAVE file.
namespace tickwell::BWF {

// The time of day in seconds (0 ≤ s < 86400) at which the recording began, read from the first
// bytes of a file; none without a RIFF/WAVE head holding both a "fmt " sample rate and a
// complete "bext" time reference, or for a time of two days or more.
std::optional<double> timeReference(std::span<const std::uint8_t> head);

// A time reference in sample frames as a time of day: none unless it lies below two days;
// a reference between one and two days gives the same time of day as one below a day.
std::optional<double> timeOfDay(std::uint64_t reference, double sampleRate);

}  // namespace tickwell::BWF
