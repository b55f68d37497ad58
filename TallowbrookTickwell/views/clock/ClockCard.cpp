/*
 * Draws the large clock, its signal line and a first-run hint on one rounded panel. Changes of the
 * input area and of the live clock are filtered by group and both lead to refresh(), which reads
 * the present state from its sources instead of taking values from the signal. The panel colour
 * found there is kept in background_ until paintEvent draws it.
 */
#include "views/clock/ClockCard.hpp"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "app/controller/InputsOutputs.hpp"
#include "app/controller/ScenesAndConsole.hpp"
#include "audio/LiveClock.hpp"
#include "views/common/ClockSignalLine.hpp"
#include "views/common/ClockDisplay.hpp"
#include "views/common/ClockTexts.hpp"
#include "views/common/FastClockText.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"
#include "views/common/WrappedHeight.hpp"

namespace tickwell {

namespace {

constexpr int clockSize = 104;
constexpr qreal clockMinScale = 0.4;
constexpr int signalSize = 15;
constexpr qreal radius = 10;

}  // namespace

ClockCard::ClockCard(InputsOutputs& io, const ScenesAndConsole& scenes, LiveClock& live, QWidget* parent)
    : QWidget(parent),
      io_(io),
      scenes_(scenes),
      live_(live),
      clock_(new FastClockText(clockSize, clockMinScale)),
      signal_(new ClockSignalLine(io, live, signalSize)),
      hint_(Labels::make(Fonts::text(13), Palette::dim)),
      background_(Palette::panel) {
    // With a vertical Maximum policy the card grows no taller than its size hint, so spare height
    // goes to its neighbours.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    clock_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    hint_->setWordWrap(true);
    hint_->setAlignment(Qt::AlignHCenter);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(16, 14, 16, 14);
    stack->setSpacing(8);
    stack->addWidget(clock_);
    stack->addWidget(signal_, 0, Qt::AlignHCenter);
    stack->addWidget(hint_);

    connect(&io_, &InputsOutputs::changed, this, [this](StateGroups groups) {
        using G = StateGroup;
        if (groups.testAnyFlags(G::input | G::sceneRecall | G::sceneTable | G::preferences)) refresh();
    });
    connect(&live_, &LiveClock::changed, this, [this](LiveClock::Groups groups) {
        if (groups.testFlag(LiveClock::Group::clock)) refresh();
    });
    // The signals report changes only, so the first contents have to be filled in here.
    refresh();
}

void ClockCard::refresh() {
    // show() updates the clock on each call and returns the panel colour; the card itself is
    // repainted only when that colour differs from the last one.
    if (const QColor background = ClockDisplay::show(*clock_, live_.snapshot(), scenes_.sceneRecallState()); background != background_) {
        background_ = background;
        update();
    }

    const InputState& input = io_.inputState();
    const std::optional<QString> hint = ClockTexts::firstRunHint(input.deviceUID.has_value(), scenes_.sceneTableState().cues.empty());
    Labels::setText(*hint_, hint.value_or(QString()));
    // A hidden label takes no room in the layout, so without a hint the card shrinks to the clock
    // and signal line.
    hint_->setVisible(hint.has_value());
}

// The hint wraps, so the height it needs depends on the card's width; that is why resizeEvent also
// reports to WrappedHeight.
QSize ClockCard::minimumSizeHint() const { return WrappedHeight::minimumSize(*this, QWidget::minimumSizeHint()); }

void ClockCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    WrappedHeight::resized(*this, *event);
}

void ClockCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    RoundedBox::paint(painter, rect(), radius, background_);
}

}  // namespace tickwell
