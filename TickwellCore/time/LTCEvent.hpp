#pragma once

#include "time/LTCFrame.hpp"

namespace tickwell {

// What the decoder reports: a decoded word, or a damaged one.
struct LTCEvent {
    enum class Kind { frame, bad };

    Kind kind = Kind::bad;
    LTCFrame frame;  // meaningful for `frame` only

    static LTCEvent makeFrame(const LTCFrame& frame) { return {Kind::frame, frame}; }
    static LTCEvent makeBad() { return {Kind::bad, {}}; }

    bool isFrame() const { return kind == Kind::frame; }
    friend bool operator==(const LTCEvent&, const LTCEvent&) = default;
};

}  // namespace tickwell
