/*
 * Decides whether a take can be kept and converts takes to and from JSON, with the bytes of each
 * track as Base64 text. Reading does not check the values; `isSane` is a separate step.
 */
#include "waves/LevelTake.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "support/Base64.hpp"
#include "support/Json.hpp"

namespace tickwell {

namespace {
constexpr double secondsPerDay = 86400;
constexpr double highestRate = 50;
constexpr std::size_t trackLimit = 1000;
}  // namespace

bool LevelTake::isSane() const {
    // Not-a-number would pass both comparisons, so finiteness is tested first.
    if (!std::isfinite(start) || start < 0 || start >= secondsPerDay) return false;
    // A rate of 0 must not pass, because `end` divides by it.
    if (!(rate > 0 && rate <= highestRate)) return false;
    if (tracks.size() != data.size() || tracks.size() >= trackLimit) return false;
    const std::size_t length = count();
    // The first byte string sets the length for the rest; code that slices every track by `count`
    // relies on this.
    return std::all_of(data.begin(), data.end(), [&](const LevelBytes& bytes) { return bytes.size() == length; });
}

void to_json(nlohmann::json& json, const LevelTake& take) {
    nlohmann::json data = nlohmann::json::array();
    for (const LevelBytes& bytes : take.data) data.push_back(Base64::encode(bytes.bytes()));
    json = nlohmann::json{
        {"id", take.id}, {"start", take.start}, {"rate", take.rate}, {"tracks", take.tracks}, {"data", std::move(data)}};
}

void from_json(const nlohmann::json& json, LevelTake& take) {
    LevelTake read{Json::read<UUID>(json, "id"), Json::read<double>(json, "start"), Json::read<double>(json, "rate"),
                   Json::read<std::vector<FaderTrack>>(json, "tracks"), {}};
    for (Json::Bytes& bytes : Json::read<std::vector<Json::Bytes>>(json, "data")) {
        read.data.emplace_back(std::move(bytes));
    }
    // Assigned only once all fields are read, so a read that throws leaves `take` as it was.
    take = std::move(read);
}

}  // namespace tickwell
