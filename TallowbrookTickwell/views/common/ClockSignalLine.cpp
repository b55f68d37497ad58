/*
 * Puts a status line and a frame-rate label side by side and fills both in one refresh. The change
 * signals carry only which groups changed, so refresh reads the input choice and the clock
 * snapshot anew each time.
 */
#include "views/common/ClockSignalLine.hpp"

#include <QHBoxLayout>
#include <QLabel>

#include "app/controller/InputsOutputs.hpp"
#include "audio/LiveClock.hpp"
#include "views/common/ClockTexts.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/NumberText.hpp"
#include "views/common/Palette.hpp"
#include "views/common/StatusLine.hpp"

namespace tickwell {

namespace {

constexpr int dotSpacing = 7;

}  // namespace

ClockSignalLine::ClockSignalLine(InputsOutputs& io, LiveClock& live, int size, QWidget* parent)
    : QWidget(parent),
      io_(io),
      live_(live),
      state_(new StatusLine(size, QFont::Medium, dotSpacing)),
      rate_(Labels::make(Fonts::mono(size), Palette::dim)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(size + 3);
    row->addWidget(state_, 0, Qt::AlignVCenter);
    row->addWidget(rate_, 0, Qt::AlignVCenter);

    connect(&io_, &InputsOutputs::changed, this, [this](StateGroups groups) {
        // The status words are localized, so a change of preferences must rewrite them even when
        // the input stays the same.
        if (groups.testAnyFlags(StateGroup::input | StateGroup::preferences)) refresh();
    });
    connect(&live_, &LiveClock::changed, this, [this](LiveClock::Groups groups) {
        if (groups.testFlag(LiveClock::Group::clock)) refresh();
    });
    // Fills both texts at once; otherwise they would wait for the first change signal.
    refresh();
}

void ClockSignalLine::refresh() {
    const InputState& input = io_.inputState();
    // False also when a UID is chosen but its device is gone, which signalState reports ahead of
    // the engine's state.
    const bool listed = InputsOutputs::device(input.devices, input.deviceUID).has_value();
    state_->setStatus(ClockTexts::signalState(input.deviceUID, listed, live_.snapshot()));
    Labels::setText(*rate_, NumberText::frameRate(live_.snapshot().rate));
}

}  // namespace tickwell
