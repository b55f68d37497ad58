/*
 * Turns the value of TB_TAB into the number of the tab to open at start.
 */
#include "views/window/WindowTab.hpp"

#include <array>
#include <string_view>
#include <utility>

namespace tickwell::WindowTab {

int initial(const char* tbTab) {
    // Must come before the comparisons below, since a string_view cannot be compared with a null
    // pointer.
    if (tbTab == nullptr) return clock;
    static constexpr std::array<std::pair<std::string_view, int>, 5> named{{
        {"scenes", scenes}, {"outputs", outputs}, {"ltc", ltcFiles}, {"setup", setupHelp}, {"faders", faders}}};
    for (const auto& [name, tab] : named) {
        if (name == tbTab) return tab;
    }
    return clock;
}

}  // namespace tickwell::WindowTab
