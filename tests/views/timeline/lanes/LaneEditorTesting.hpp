#pragma once

#include <vector>

#include "ControllerFixture.hpp"
#include "LanesFrameTesting.hpp"
#include "TimelineTesting.hpp"
#include "views/timeline/ModifierSource.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/TimelineViewState.hpp"
#include "views/timeline/lanes/LaneEditor.hpp"

namespace tickwell::testkit {

// The lanes of a small timeline at 10 pt a second from 0 s (400 pt for 40 s), 25 fps: channel 1
// with a 24-pt mute strip at the top (its fader travel from y 7 to 33, the strip from y 40), then
// channel 2 without one (travel from y 71 to 121), then the pan of channel 2 (travel from y 135
// to 185).
struct LaneEditorFixture : ControllerFixture {
    Controller& c = makeController();
    TimelineModel model{c};
    TimelineViewState& state = model.state();
    ModifierKeys keys;
    ModifierSource modifiers{[this] { return keys; }};
    TestLanesFrame frame;
    TimelineClock::time_point& now = frame.at;
    LanesFrame::Cursor& cursor = frame.cursor;
    LaneEditor editor{model, state, modifiers, frame};
    const FaderTrack ch1 = channel(1);
    const FaderTrack ch2 = channel(2);
    const FaderTrack pan2 = panOf(2);
    std::vector<LaneBand> lay{{ch1, 0, 64, 24}, {ch2, 64, 64, 0}, {pan2, 128, 64, 0}};

    LaneEditorFixture() {
        state.window.viewStart = 0;
        state.window.span = 40;
        state.window.width = 400;
    }
    ~LaneEditorFixture() override { LanguageFlag::shared().switchTo(false, false); }

    static Timecode at(double seconds) { return FaderPoints::tc(seconds, 25); }
    // A point at `seconds` and fader position `pos`.
    FaderPoint add(const FaderTrack& track, double seconds, double pos) {
        FaderPoint p(UUID::random(), at(seconds), track, FaderPoints::levelFromPosition(pos));
        std::vector<FaderPoint> points = c.automationState().faderPoints;
        points.push_back(p);
        c.faderAutomation().setFaderPoints(FaderPoints::sorted(std::move(points)));
        return p;
    }
    const FaderPoint* find(const UUID& id) const {
        for (const FaderPoint& p : c.automationState().faderPoints) {
            if (p.id == id) return &p;
        }
        return nullptr;
    }
    // A press at `from` dragged through `through` and released at the last of them.
    void drag(ViewPoint from, std::initializer_list<ViewPoint> through) {
        editor.dragChanged({from, from}, lay);
        ViewPoint last = from;
        for (ViewPoint p : through) {
            editor.dragChanged({from, p}, lay);
            last = p;
        }
        editor.dragEnded({from, last}, lay);
    }
    void click(ViewPoint p) { drag(p, {}); }
    std::size_t undoSteps() const { return c.timelineState().timelineUndo.size(); }
};

}  // namespace tickwell::testkit
