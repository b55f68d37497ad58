#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "support/UUID.hpp"
#include "waves/LevelTake.hpp"

namespace tickwell {

// Three hours of console levels of 64 strips, as recording stores them: 360 takes of 30 s at
// 25 columns per second (17.3 MB of level bytes).
inline const std::vector<LevelTake>& threeHourTakes() {
    static const std::vector<LevelTake> takes = [] {
        std::vector<FaderTrack> strips;
        for (std::int64_t i = 0; i < 64; ++i) strips.push_back(FaderTrack{FaderTrack::channel, i});
        std::mt19937 random(7);
        std::uniform_int_distribution<int> level(0, 255);
        std::vector<LevelTake> list;
        for (int piece = 0; piece < 360; ++piece) {
            LevelTake take{UUID::random(), 3600 + piece * 30.0, 25, strips, {}};
            for (std::size_t k = 0; k < strips.size(); ++k) {
                std::vector<std::uint8_t> bytes(750);
                for (auto& b : bytes) b = static_cast<std::uint8_t>(level(random));
                take.data.emplace_back(std::move(bytes));
            }
            list.push_back(std::move(take));
        }
        return list;
    }();
    return takes;
}

inline constexpr std::int64_t threeHourBytes = 360 * 64 * 750;

}  // namespace tickwell
