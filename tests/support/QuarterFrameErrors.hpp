#pragma once

#include <jack/types.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "JackTestClient.hpp"
#include "MidiChecks.hpp"
#include "time/FrameTick.hpp"
#include "time/MTCEncoder.hpp"

namespace tickwell::testkit {

// How far each MTC quarter frame a device received landed from its ideal sample, in samples,
// sorted: the LTC read into the program began at JACK frame time `played` with `start`, so piece
// q of frame j is due at played + j × frameLength + q × frameLength/4. The quarter frames sent
// are worked out again from the output ticks (output clock without offset, the input's rate);
// only those of frames read are measured, as a predicted frame is late by how long the input
// waited for its word. None when a quarter frame came that was not sent, or out of order.
inline std::optional<std::vector<std::int64_t>> quarterFrameErrors(std::span<const FrameTick> ticks, const Timecode& start,
                                                                   jack_nframes_t played,
                                                                   const std::vector<JackTestClient::MidiMessage>& received) {
    struct Quarter {
        MidiBytes bytes;
        double position;
        std::int64_t ideal;
        bool read;
    };
    std::vector<Quarter> quarters;
    MTCEncoder encoder;
    for (const FrameTick& tick : ticks) {
        const std::int64_t j = tick.tc.frameNumber(tick.rate) - start.frameNumber(tick.rate);
        encoder.handle(tick, [&](std::span<const std::uint8_t> message, double position) {
            if (message[0] != 0xF1) return;
            const double piece = std::round((position - tick.startSample) / (tick.frameLen / 4));
            const auto ideal = static_cast<double>(played) + static_cast<double>(j) * tick.frameLen + piece * tick.frameLen / 4;
            quarters.push_back({{message.begin(), message.end()}, position, std::llround(ideal), !tick.flywheel});
        });
    }
    std::stable_sort(quarters.begin(), quarters.end(), [](const Quarter& a, const Quarter& b) { return a.position < b.position; });

    std::vector<MidiBytes> sent;
    for (const Quarter& q : quarters) sent.push_back(q.bytes);
    std::vector<MidiBytes> got;
    std::vector<jack_nframes_t> frames;
    for (const auto& message : received) {
        if (message.size != 2 || message.data[0] != 0xF1) continue;
        got.emplace_back(message.bytes().begin(), message.bytes().end());
        frames.push_back(message.frame);
    }
    const auto matched = sentInOrder(got, sent);
    if (!matched) return std::nullopt;
    std::vector<std::int64_t> errors;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Frame times wrap around: a distance is their difference taken as signed.
        const Quarter& quarter = quarters[(*matched)[i]];
        if (!quarter.read) continue;
        const auto ideal = static_cast<jack_nframes_t>(quarter.ideal);
        errors.push_back(std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(frames[i] - ideal))));
    }
    std::sort(errors.begin(), errors.end());
    return errors;
}

}  // namespace tickwell::testkit
