#pragma once

#include <vector>

#include "ControllerFixture.hpp"
#include "TimelineTesting.hpp"
#include "app/controller/Controller.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell::testkit {

// A Controller with automation put in place by the test, in English unless a test switches.
struct NamesFixture : ControllerFixture {
    Controller* controller = nullptr;

    NamesFixture() { controller = &makeController(); }
    ~NamesFixture() override { LanguageFlag::shared().switchTo(false, false); }

    Controller& c() { return *controller; }
    const AutomationState& automation() { return c().automationState(); }

    void setup(const std::function<void(FaderSetup&)>& change) {
        FaderSetup setup = automation().faderSetup;
        change(setup);
        c().setFaderSetup(setup);
    }
};

inline Timecode at(int seconds) { return Timecode{1, 0, seconds, 0}; }

}  // namespace tickwell::testkit
