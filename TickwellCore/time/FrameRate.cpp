#include "time/FrameRate.hpp"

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

int FrameRate::framesPerDay() const { return isDrop() ? 2589408 : nominal() * 86400; }

FrameRate FrameRate::classify(double measured, bool drop, bool precise) {
    if (drop) return fps2997df;
    if (measured < 24.5) return precise && measured < 23.988 ? fps23976 : fps24;
    if (measured < 27.5) return fps25;
    return precise && measured < 29.985 ? fps2997 : fps30;
}

}  // namespace tickwell
