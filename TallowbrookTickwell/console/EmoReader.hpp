#pragma once

#include <exception>
#include <filesystem>
#include <optional>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "faders/SceneLevels.hpp"
#include "scenes/SceneNames.hpp"

namespace tickwell {

// Reads the fader levels of every scene, and the Recall Safe strips, from an LV1 session file
// (".emo", an SQLite database). Never writes the file: it reads a temporary copy of it.
class EmoReader {
public:
    struct Failure : std::exception {
        enum Case {
            open,        // SQLite could not open the file
            notSession,  // a required table cannot be read, or no scene or no usable strip
        };
        Case reason;
        explicit Failure(Case reason) : reason(reason) {}
        const char* what() const noexcept override;
    };

    struct Result {
        std::vector<SceneLevels> scenes;  // ascending by number; one level per strip, in strip order
        std::vector<FaderTrack> safe;     // strip order
    };

    // Throws `Failure`, or the file system's error when the file cannot be copied.
    static Result read(const std::filesystem::path& file);
};

// The scene names of a session file by scene number (counted from 1); absent when the file
// cannot be read as a session. Reads the file in place.
std::optional<SceneNames> readSessionScenes(const std::filesystem::path& file);

}  // namespace tickwell
