#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tickwell {

// The offer to open a remembered show that fits the session the console has open.
struct SessionOffer {
    std::optional<std::string> consoleID;  // the console's session id when the offer was made
    int sceneCount = 0;                    // entries in the console's scene list
    std::vector<std::filesystem::path> shows;  // best first, at most five

    friend bool operator==(const SessionOffer&, const SessionOffer&) = default;
};

}  // namespace tickwell
