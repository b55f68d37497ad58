#pragma once

#include <vector>

#include "ControllerFixture.hpp"
#include "faders/FaderPoint.hpp"
#include "faders/MuteCue.hpp"
#include "app/controller/Controller.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell::testkit {

// Strips, points and mute changes by index, for the names column's tests.
namespace strips {

inline FaderTrack channel(std::int64_t idx) { return {FaderTrack::channel, idx, std::nullopt}; }
inline FaderTrack send(std::int64_t idx, std::int64_t aux) { return {FaderTrack::channel, idx, aux}; }
inline FaderTrack panOf(std::int64_t idx) { return {FaderTrack::channel, idx, FaderTrack::panAux}; }
inline FaderPoint point(const FaderTrack& track, Timecode tc, double level = -10) {
    return FaderPoint(UUID::random(), tc, track, level);
}
inline MuteCue mute(const FaderTrack& track, Timecode tc, bool on = true) { return MuteCue{UUID::random(), tc, track, on}; }
inline Timecode at(int seconds) { return Timecode{1, 0, seconds, 0}; }

}  // namespace strips

// A Controller with automation put in place by the test, and the timeline model over it, in
// English unless a test switches.
struct NamesFixture : ControllerFixture {
    Controller* controller = nullptr;
    std::unique_ptr<TimelineModel> timeline;

    NamesFixture() {
        controller = &makeController();
        timeline = std::make_unique<TimelineModel>(*controller);
    }
    ~NamesFixture() override { LanguageFlag::shared().switchTo(false, false); }

    Controller& c() { return *controller; }
    TimelineModel& model() { return *timeline; }
    const AutomationState& automation() { return c().automationState(); }

    void setup(const std::function<void(FaderSetup&)>& change) {
        FaderSetup setup = automation().faderSetup;
        change(setup);
        c().faderAutomation().setFaderSetup(setup);
    }
};

}  // namespace tickwell::testkit
