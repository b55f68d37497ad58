#include "show/ShowFile.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <system_error>

#include "faders/FaderPoints.hpp"
#include "support/JsonParse.hpp"
#include "support/PosixFile.hpp"

namespace tickwell {

namespace {

// Rows may name any console scene number the table allows, beyond the 128 that MIDI reaches:
// the program writes such rows itself, so refusing them would lose the show at the next open.
bool hasSaneRows(const ShowFile& show) {
    return std::all_of(show.cues.begin(), show.cues.end(), [](const SceneCue& cue) { return cue.isSane(); });
}

template <class T>
void keepSane(std::optional<std::vector<T>>& list) {
    if (list) std::erase_if(*list, [](const T& element) { return !element.isSane(); });
}

// What the program can use of a stored show whose rows are sane: the rest is repaired or
// dropped, never refused.
ShowFile cleaned(ShowFile show) {
    show.cues = SceneCue::withUniqueIDs(std::move(show.cues));
    show.sceneNames = SceneCue::saneNames(show.sceneNames);
    if (show.faderCues) {
        const std::vector<FaderPoint> converted =
            FaderPoints::fromCues(FaderCue::cleaned(std::move(*show.faderCues)), ShowFile::legacyCueFps);
        if (!show.faderPoints) show.faderPoints.emplace();
        show.faderPoints->insert(show.faderPoints->end(), converted.begin(), converted.end());
        show.faderCues.reset();
    }
    if (show.faderPoints) {
        if (show.faderPoints->empty()) {
            show.faderPoints.reset();
        } else {
            show.faderPoints = FaderPoints::cleaned(std::move(*show.faderPoints));
        }
    }
    if (show.muteCues) {
        if (show.muteCues->empty()) {
            show.muteCues.reset();
        } else {
            show.muteCues = MuteCue::cleaned(std::move(*show.muteCues));
        }
    }
    if (show.faderSetup) show.faderSetup = show.faderSetup->cleaned();
    if (show.sceneFade) show.sceneFade = show.sceneFade->cleaned();
    keepSane(show.levelTakes);
    keepSane(show.audioWaves);
    keepSane(show.inputTakes);
    return show;
}

}  // namespace

std::optional<ShowFile> ShowFile::decode(std::string_view bytes) {
    const nlohmann::json document = Json::parse(bytes);
    if (document.is_discarded()) return std::nullopt;
    ShowFile show;
    try {
        show = document.get<ShowFile>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    if (!hasSaneRows(show)) return std::nullopt;
    return cleaned(std::move(show));
}

std::optional<ShowFile> ShowFile::read(const std::filesystem::path& path) {
    std::string bytes;
    try {
        PosixFile file = PosixFile::forReading(path);
        std::array<std::uint8_t, 64 * 1024> block;
        std::size_t got = 0;
        do {
            got = file.readFully(block);
            bytes.append(reinterpret_cast<const char*>(block.data()), got);
        } while (got == block.size());
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    return decode(bytes);
}

std::string ShowFile::encode() const {
    return nlohmann::json(*this).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace tickwell
