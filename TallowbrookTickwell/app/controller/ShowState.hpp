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

// The current show's file, the Scenes tab's lines about it, and whether its stored copy can be
// written.
struct ShowState {
    std::optional<std::string> sessionName;  // where the scene names came from
    std::optional<std::string> sessionError;
    std::optional<std::string> sessionNotice;
    std::optional<std::filesystem::path> showURL;  // none for a show never saved
    std::optional<StoreFailure> storeFailure;      // none while every stored thing is written

    friend bool operator==(const ShowState&, const ShowState&) = default;
};

}  // namespace tickwell
