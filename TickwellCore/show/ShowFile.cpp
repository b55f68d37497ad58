#include "show/ShowFile.hpp"

#include <algorithm>
#include <system_error>

#include "faders/FaderPoints.hpp"
#include "show/ShowFileJson.hpp"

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

// Rows that are not sane refuse the whole show; everything else is cleaned.
std::optional<ShowFile> checked(std::optional<ShowFile> show) {
    if (!show || !hasSaneRows(*show)) return std::nullopt;
    return cleaned(std::move(*show));
}

}  // namespace

std::optional<ShowFile> ShowFile::decode(std::string_view bytes) { return checked(ShowFileJson::parse(bytes)); }

std::optional<ShowFile> ShowFile::read(const std::filesystem::path& path, const StreamedFile::Progress& progress) {
    try {
        StreamedFile file(path, progress);
        std::optional<ShowFile> show = ShowFileJson::parse(file.stream());
        if (file.stopped()) return std::nullopt;
        return checked(std::move(show));
    } catch (const std::system_error&) {
        // Also a read that failed half-way (std::ios_base::failure is one).
        return std::nullopt;
    }
}

ShowFile ShowFile::withoutLists() const {
    ShowFile head;
    head.version = version;
    head.cues = cues;
    head.sceneNames = sceneNames;
    head.sessionName = sessionName;
    head.outputRate = outputRate;
    head.offsetText = offsetText;
    head.offsetNegative = offsetNegative;
    head.followLV1Order = followLV1Order;
    head.lv1SessionID = lv1SessionID;
    head.faderNames = faderNames;
    head.faderSetup = faderSetup;
    head.sceneFade = sceneFade;
    return head;
}

std::string ShowFile::encode() const { return ShowFileJson::encode(*this); }

}  // namespace tickwell
