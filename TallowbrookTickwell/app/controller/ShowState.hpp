#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tickwell {

// What the program keeps between starts by itself (the settings file, the waveform and level
// files) that could not be written: the file's name and the system's reason.
struct StoreFailure {
    std::string file;
    std::string reason;
    friend bool operator==(const StoreFailure&, const StoreFailure&) = default;
};

// A show being read before it is put in place in one step: the program's own stored copy at
// start, or a show file being opened. Edits wait until it is in place.
struct ShowLoad {
    std::optional<std::string> name;  // the file's name without its extension; none for the stored copy
    std::optional<double> progress;   // 0…1, once the read has taken longer than a moment
    friend bool operator==(const ShowLoad&, const ShowLoad&) = default;
};

// The current show's file, the Scenes tab's lines about it, a show being read, and whether its
// stored copy can be written.
struct ShowState {
    std::optional<std::string> sessionName;  // where the scene names came from
    std::optional<std::string> sessionError;
    std::optional<std::string> sessionNotice;
    std::optional<std::filesystem::path> showURL;  // none for a show never saved
    std::optional<StoreFailure> storeFailure;      // none while every stored thing is written
    std::optional<ShowLoad> loading;               // none while no show is being read

    friend bool operator==(const ShowState&, const ShowState&) = default;
};

}  // namespace tickwell
