/*
 * Maps each rate to its fixed properties and picks a rate from a measurement. Picking has two
 * parts: countNear finds the label count from the frequency alone, and ofCount turns a count, the
 * drop flag and the measurement into one rate.
 */
#include "time/FrameRate.hpp"

#include <cmath>

namespace tickwell {

std::string_view FrameRate::label() const {
    switch (value_) {
        case fps23976: return "23,976";
        case fps24: return "24";
        case fps25: return "25";
        case fps2997: return "29,97";
        case fps2997df: return "29,97 DF";
        case fps30: return "30";
    }
    // Reached only by a value outside the enumeration; exact, nominal and mtcCode also answer as
    // for 25 fps then.
    return "25";
}

std::optional<FrameRate> FrameRate::fromLabel(std::string_view text) {
    for (FrameRate rate : allCases) {
        if (rate.label() == text) return rate;
    }
    return std::nullopt;
}

double FrameRate::exact() const {
    switch (value_) {
        case fps23976: return 24000.0 / 1001.0;
        case fps24: return 24.0;
        case fps25: return 25.0;
        case fps2997:
        case fps2997df: return 30000.0 / 1001.0;
        case fps30: return 30.0;
    }
    return 25.0;
}

int FrameRate::nominal() const {
    switch (value_) {
        case fps23976:
        case fps24: return 24;
        case fps25: return 25;
        case fps2997:
        case fps2997df:
        case fps30: return 30;
    }
    return 25;
}

// The pulled-down rates without drop share the code of their plain neighbour, so the code alone
// cannot tell 23.976 from 24.
int FrameRate::mtcCode() const {
    switch (value_) {
        case fps23976:
        case fps24: return 0;
        case fps25: return 1;
        case fps2997df: return 2;
        case fps2997:
        case fps30: return 3;
    }
    return 1;
}

// Drop-frame skips two labels in 54 minutes of each hour: 30 * 86400 - 108 * 24 = 2589408.
int FrameRate::framesPerDay() const { return isDrop() ? 2589408 : nominal() * 86400; }

namespace {

constexpr double nominalTolerance = 0.01;
constexpr double pullDownTolerance = 0.0005;  // half the gap between 29.97 and 30

bool within(double measured, double exact, double tolerance) { return std::fabs(measured / exact - 1.0) < tolerance; }

}  // namespace

std::optional<int> FrameRate::countNear(double measured) {
    for (const FrameRate rate : allCases) {
        if (within(measured, rate.exact(), nominalTolerance)) return rate.nominal();
    }
    return std::nullopt;
}

FrameRate FrameRate::ofCount(int count, bool drop, double measured, bool precise) {
    // With a precise measurement, 29.98 is 0.033 % from 29.97 and counts as pulled down; 29.99 is
    // 0.067 % away and gives 30.
    const auto pulledDown = [&](double exact) { return precise && within(measured, exact, pullDownTolerance); };
    switch (count) {
        case 24: return pulledDown(FrameRate(fps23976).exact()) ? fps23976 : fps24;
        case 25: return fps25;
        // Takes every count but 24 and 25, and only here does the drop flag matter; it wins over
        // the measurement.
        default:
            if (drop) return fps2997df;
            return pulledDown(FrameRate(fps2997).exact()) ? fps2997 : fps30;
    }
}

}  // namespace tickwell
