#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tickwell {

// The current show's file and the Scenes tab's lines about it.
struct ShowState {
    std::optional<std::string> sessionName;  // where the scene names came from
    std::optional<std::string> sessionError;
    std::optional<std::string> sessionNotice;
    std::optional<std::filesystem::path> showURL;  // none for a show never saved

    friend bool operator==(const ShowState&, const ShowState&) = default;
};

}  // namespace tickwell
