#pragma once

#include <QLineEdit>
#include <QTest>
#include <vector>

#include "WindowTesting.hpp"
#include "views/timeline/FaderTimelineView.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "waves/AudioWave.hpp"

namespace tickwell::testkit {

// The timeline's pieces over a started Controller, each made for a timeline frame that is not
// shown, so that its window stays as a test sets it (600 points for 30 s from 01:00:00:00 at
// first); English unless a test switches, and English again afterwards.
struct TimelineTest : WindowTest {
    std::unique_ptr<FaderTimelineView> view;
    std::unique_ptr<Host> host;

    TimelineTest() {
        started();
        view = std::make_unique<FaderTimelineView>(*controller);
    }
    ~TimelineTest() override {
        host.reset();
        view.reset();
        LanguageFlag::shared().switchTo(false, false);
    }

    TimelineViewState& state() { return view->model().state(); }
    std::size_t undoCount() const { return controller->timelineState().timelineUndo.size(); }

    // Shows `piece` at the top of a window `size` large.
    template <class Piece>
    Piece& shownAtTop(Piece* piece, QSize size) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(piece);
        column->addStretch(1);
        host = std::make_unique<Host>(box);
        EXPECT_TRUE(host->open(size));
        drainEvents();
        return *piece;
    }

    static AudioWave wave(const std::string& name, double start, std::size_t columns, std::uint8_t level = 200) {
        AudioWave w;
        w.id = UUID::random();
        w.name = name;
        w.take = LevelTake{UUID::random(), start, AudioWave::rate, {AudioWave::track},
                           {LevelBytes(std::vector<std::uint8_t>(columns, level))}};
        return w;
    }

    static void click(QWidget& widget, QPoint at = {}) {
        QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, at.isNull() ? widget.rect().center() : at);
        drainEvents();
    }

    // Presses at `from`, moves to `to` in steps, and releases there: a drag as the pointer makes it.
    // Positions are the widget's own at each step: a widget that moves under the drag needs one.
    static void drag(QWidget& widget, QPoint from, QPoint to, int steps = 4) {
        QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= steps; ++i) QTest::mouseMove(&widget, from + (to - from) * i / steps);
        QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, to);
        drainEvents();
    }

    // Types into a field after selecting what it holds (an empty text clears it), then presses
    // Return and leaves it.
    static void enter(QLineEdit& field, const QString& keys) {
        field.setFocus(Qt::OtherFocusReason);
        drainEvents();
        field.selectAll();
        if (keys.isEmpty()) QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClicks(&field, keys);
        QTest::keyClick(&field, Qt::Key_Return);
        drainEvents();
        field.clearFocus();
        drainEvents();
    }
};

}  // namespace tickwell::testkit
