#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "faders/FaderPoint.hpp"
#include "faders/FaderSetup.hpp"
#include "faders/MuteCue.hpp"
#include "support/StreamedFile.hpp"

namespace tickwell {

// The fader automation the program keeps between starts, in a file of its own beside the
// waveform and level files ("automation.json"): the points, the mute changes and the fader
// setup, written together so that no start finds points beside the setup of another moment.
//
// Stored form: one compact JSON object with the show file's keys "faderPoints", "muteCues"
// (arrays) and "faderSetup"; a missing or null key reads as empty (the default setup), a value
// of the wrong type or an element that does not decode refuses the whole file. The lists are
// written and read one element at a time.
struct AutomationFile {
    std::vector<FaderPoint> faderPoints;
    std::vector<MuteCue> muteCues;
    FaderSetup faderSetup;

    friend bool operator==(const AutomationFile&, const AutomationFile&) = default;

    // Nothing to keep: no points, no mute changes, the default setup.
    bool isEmpty() const;

    // Compact UTF-8 JSON. Throws nlohmann::json::exception when a level is not finite, as the
    // points' stored form does.
    std::string encode() const;
    // The stored automation made safe to use (points and mute changes cleaned, the setup
    // cleaned); none when the text is not of the stored form.
    static std::optional<AutomationFile> decode(std::string_view text);
    // The file at `path` decoded as it is read; `progress` as for ShowFile::read. None when it
    // cannot be read or decoded, or was stopped.
    static std::optional<AutomationFile> read(const std::filesystem::path& path, const StreamedFile::Progress& progress = {});
};

}  // namespace tickwell
