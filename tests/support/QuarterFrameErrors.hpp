#pragma once

#include <jack/types.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <span>
#include <vector>

#include "JackTestClient.hpp"
#include "time/FrameTick.hpp"
#include "time/MTCEncoder.hpp"

namespace tickwell::testkit {

// How far each MTC quarter frame a device received landed from its ideal sample, in samples,
// sorted. The LTC read into the program began at JACK frame time `played` with `start`, so piece
// q of frame j is due at played + j × frameLength + q × frameLength/4. The quarter frames sent
// are worked out again from the output ticks (output clock without offset, the input's rate),
// and each one received is taken for the nearest sent with the same bytes (the same piece and
// value come again only two frames later). Only quarter frames of frames read are measured: a
// predicted frame is late by as long as the input waited for its word.
inline std::vector<std::int64_t> quarterFrameErrors(std::span<const FrameTick> ticks, const Timecode& start, jack_nframes_t played,
                                                    const std::vector<JackTestClient::MidiMessage>& received) {
    std::map<std::uint8_t, std::vector<std::int64_t>> idealOf;  // by data byte: ideal samples
    std::map<std::uint8_t, std::vector<std::int64_t>> predicted;
    MTCEncoder encoder;
    for (const FrameTick& tick : ticks) {
        const std::int64_t j = tick.tc.frameNumber(tick.rate) - start.frameNumber(tick.rate);
        encoder.handle(tick, [&](std::span<const std::uint8_t> message, double position) {
            if (message[0] != 0xF1) return;
            const double piece = std::round((position - tick.startSample) / (tick.frameLen / 4));
            const double ideal = static_cast<double>(j) * tick.frameLen + piece * tick.frameLen / 4;
            (tick.flywheel ? predicted : idealOf)[message[1]].push_back(std::llround(ideal));
        });
    }
    std::vector<std::int64_t> errors;
    for (const auto& message : received) {
        if (message.size != 2 || message.data[0] != 0xF1) continue;
        // Frame times wrap around: a distance is their difference taken as signed.
        const std::int64_t at = static_cast<std::int32_t>(message.frame - played);
        const auto nearest = [&](const std::vector<std::int64_t>& ideals) {
            std::int64_t best = std::numeric_limits<std::int64_t>::max();
            for (const std::int64_t ideal : ideals) best = std::min(best, std::abs(at - ideal));
            return best;
        };
        const std::int64_t error = nearest(idealOf[message.data[1]]);
        if (error <= nearest(predicted[message.data[1]])) errors.push_back(error);
    }
    std::sort(errors.begin(), errors.end());
    return errors;
}

}  // namespace tickwell::testkit
