#pragma once

#include <string>
#include <utility>
#include <vector>

#include "console/WOIArg.hpp"

namespace tickwell::WOI {

// One console message: an address such as "/Set/Track/Out/Gain" and its typed arguments.
struct Message {
    std::string address;
    std::vector<Arg> args;

    explicit Message(std::string address, std::vector<Arg> args = {})
        : address(std::move(address)), args(std::move(args)) {}

    friend bool operator==(const Message&, const Message&) = default;
};

}  // namespace tickwell::WOI
