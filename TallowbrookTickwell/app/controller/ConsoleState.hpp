#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "console/LV1Console.hpp"
#include "console/LV1LinkState.hpp"
#include "console/LV1Net.hpp"
#include "scenes/SessionOffer.hpp"

namespace tickwell {

// The console link: the consoles found, the one chosen, and how its session relates to the show.
struct ConsoleState {
    std::vector<LV1Console> lv1Consoles;
    LV1LinkState lv1State;
    std::optional<std::string> lv1ConsoleID;
    std::map<std::string, std::string> lv1Nicknames;  // console key → nickname
    std::optional<std::string> lv1Interface;  // adapter id
    std::vector<LV1Net::Adapter> lv1Adapters;
    bool followLV1Order = false;
    std::optional<std::string> showSessionID;
    bool consoleSessionDiffers = false;
    std::optional<SessionOffer> sessionOffer;

    friend bool operator==(const ConsoleState&, const ConsoleState&) = default;
};

}  // namespace tickwell
