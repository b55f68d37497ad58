#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "faders/FaderCue.hpp"
#include "faders/FaderPoint.hpp"
#include "faders/FaderSetup.hpp"
#include "faders/MuteCue.hpp"
#include "faders/SceneFadeSetup.hpp"
#include "scenes/SceneCue.hpp"
#include "scenes/SceneNames.hpp"
#include "support/StreamedFile.hpp"
#include "time/FrameRate.hpp"
#include "waves/AudioWave.hpp"
#include "waves/LevelTake.hpp"

namespace tickwell {

// One show as stored in a ".tbtickwell" file: the scene table, the console's scene names, the
// output rate and offset, the fader automation with its setup, the scene fades and the level
// shapes. Equality compares every field: it is how unsaved changes are told.
//
// Optional lists are optional fields: an absent list and an empty one are different values, but
// writing leaves out both, so a show built to be saved leaves its empty lists absent.
struct ShowFile {
    std::int64_t version = 1;  // stored, never interpreted
    std::vector<SceneCue> cues;
    SceneNames sceneNames;
    std::optional<std::string> sessionName;
    std::optional<FrameRate> outputRate;  // none: the outputs keep the input's rate
    std::string offsetText;               // as typed, e.g. "00:00:00:00"
    bool offsetNegative = false;
    bool followLV1Order = false;  // stored only when true, so absent and false are one value
    std::optional<std::string> lv1SessionID;
    std::optional<std::vector<FaderCue>> faderCues;  // older shows only; gone once read
    std::optional<std::vector<FaderPoint>> faderPoints;
    std::optional<std::map<std::string, std::string>> faderNames;  // "type/idx" to strip name
    std::optional<std::vector<MuteCue>> muteCues;
    std::optional<FaderSetup> faderSetup;
    std::optional<SceneFadeSetup> sceneFade;
    std::optional<std::vector<LevelTake>> levelTakes;
    std::optional<std::vector<AudioWave>> audioWaves;
    std::optional<std::vector<LevelTake>> inputTakes;

    friend bool operator==(const ShowFile&, const ShowFile&) = default;

    // A copy of everything but the long lists (fader cues and points, mute changes, level
    // shapes, waveforms), which are left absent: the part of a show that is cheap to compare.
    ShowFile withoutLists() const;

    // The rate at which older shows counted the frames of their fader cues.
    static constexpr int legacyCueFps = 25;

    // A stored show, checked and cleaned: none when the bytes are not a JSON object of this form
    // (a required key missing, a value of the wrong type) or when any scene row is not sane.
    // Damaged automation and level data are repaired or dropped instead; legacy fader cues become
    // fader points after the stored ones. Never throws. The long lists are decoded one element
    // at a time as the text is parsed: a show costs little more than its decoded values.
    static std::optional<ShowFile> decode(std::string_view bytes);
    // The file at `path`, decoded as it is read, block by block; none when it cannot be read.
    // `progress` is told the bytes read so far after each block (of the file's size) and
    // stops the read, with none as the result, by answering false. Plain blocking reads: not for
    // the audio thread or the main thread.
    static std::optional<ShowFile> read(const std::filesystem::path& path, const StreamedFile::Progress& progress = {});
    // Compact UTF-8 JSON, the long lists written one element at a time; text that is not UTF-8
    // is stored with replacement characters. Throws nlohmann::json::exception when a number
    // cannot be stored (a level or fade that is not finite), as the stored forms of those types do.
    std::string encode() const;
};

// Stored form: the fields under their own names; "version", "cues", "sceneNames", "offsetText"
// and "offsetNegative" required. Writing leaves out absent optionals, "followLV1Order" unless
// true, a "faderSetup" that is empty but for its fps and a "sceneFade" that is empty; it never
// writes "faderCues" and writes "version" as it is. Reading takes missing and null optionals as
// absent, ignores unknown keys and refuses a value of the wrong type; it does not clean.
void to_json(nlohmann::json& json, const ShowFile& show);
void from_json(const nlohmann::json& json, ShowFile& show);

}  // namespace tickwell
