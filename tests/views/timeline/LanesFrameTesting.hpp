#pragma once

#include <chrono>
#include <vector>

#include "views/timeline/lanes/LanesFrame.hpp"

namespace tickwell::testkit {

// The lanes' frame of a test without the timeline's frame: a clock the test sets, a double click
// within 400 ms, and the pointer's shape and the context menus asked for, kept.
struct TestLanesFrame : LanesFrame {
    TimelineClock::time_point at{};
    Cursor cursor = Cursor::arrow;
    std::vector<std::vector<HoverTarget>> menus;

    void setLanesCursor(Cursor shape) override { cursor = shape; }
    TimelineClock::time_point now() const override { return at; }
    std::chrono::milliseconds doubleClickInterval() const override { return std::chrono::milliseconds(400); }
    void showLanesMenu(const QPoint&, std::vector<HoverTarget> targets) override { menus.push_back(std::move(targets)); }
};

}  // namespace tickwell::testkit
