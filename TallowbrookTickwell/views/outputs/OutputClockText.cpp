/*
 * Shows the live clock's output time and colours it by lock state. Each LiveClock::changed runs
 * refresh, which sets text and colour separately, so flywheel keeps the normal colour and other
 * states turn grey whatever the text.
 */
#include "views/outputs/OutputClockText.hpp"

#include "audio/LiveClock.hpp"
#include "views/common/ClockTexts.hpp"
#include "views/common/Palette.hpp"

namespace tickwell {

namespace {

constexpr int clockSize = 40;
constexpr qreal clockMinScale = 0.5;

}  // namespace

OutputClockText::OutputClockText(LiveClock& live, QWidget* parent) : FastClockText(clockSize, clockMinScale, parent), live_(live) {
    connect(&live_, &LiveClock::changed, this, &OutputClockText::refresh);
    refresh();
}

void OutputClockText::refresh() {
    setText(ClockTexts::clockText(live_.outputTC(), live_.outputRate()));
    const LockState state = live_.snapshot().state;
    setColor(state == LockState::running || state == LockState::flywheel ? Palette::text : Palette::grey);
}

}  // namespace tickwell
