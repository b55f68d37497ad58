/*
 * Shows the running clock with its signal line and a stop button, and keeps them in step with two
 * sources of change, the controller and the live clock. Both signals lead to refreshClock, which
 * also yields the card's background colour for paintEvent; automation changes lead to refreshStop.
 * The constructor runs both refreshes once, so that the card is right before the first signal
 * arrives.
 */
#include "views/faders/FaderClockCard.hpp"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controller/Controller.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/ClockSignalLine.hpp"
#include "views/common/ClockDisplay.hpp"
#include "views/common/FastClockText.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"

namespace tickwell {

namespace {

constexpr int clockSize = 40;
constexpr int signalSize = 12;
constexpr int margin = 14;
constexpr int spacing = 8;
constexpr qreal radius = 10;

}  // namespace

FaderClockCard::FaderClockCard(Controller& controller, LiveClock& live, QWidget* parent)
    : QWidget(parent),
      c_(controller),
      live_(live),
      clock_(new FastClockText(clockSize, 0.6)),
      signal_(new ClockSignalLine(controller.inputsOutputs(), live, signalSize)),
      stop_(new QPushButton(localized(QStringLiteral("STOP"), QStringLiteral("STOPP")))),
      background_(Palette::panel) {
    setFixedWidth(width);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    stop_->setFont(Fonts::text(15, QFont::Bold));
    stop_->setFocusPolicy(Qt::NoFocus);
    stop_->setCursor(Qt::ArrowCursor);
    stop_->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 7px;"
                                        " padding: 8px 0; }")
                             .arg(Palette::red.name()));
    stop_->setToolTip(localized(
        QStringLiteral("Stops all fader moves now and turns automation off. Faders stay where they are."),
        QStringLiteral("Peatab kohe kõik faderiliigutused ja lülitab automaatika välja. Faderid jäävad sinna, kus nad on.")));
    // The effect must be in place before the first refreshStop, which reads it back from the
    // button and sets its opacity.
    stop_->setGraphicsEffect(new QGraphicsOpacityEffect(stop_));
    // A click only calls the controller; the button's own look changes in refreshStop alone.
    connect(stop_, &QPushButton::clicked, this, [this] { c_.stopFaderMoves(); });

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(margin, margin, margin, margin);
    stack->setSpacing(spacing);
    stack->addWidget(clock_);
    stack->addWidget(signal_, 0, Qt::AlignHCenter);
    stack->addWidget(stop_);
    stack->addStretch(1);

    connect(&c_, &Controller::changed, this, [this](Controller::Groups groups) {
        using G = Controller::Group;
        if (groups.testAnyFlags(G::sceneRecall)) refreshClock();
        if (groups.testFlag(G::automation)) refreshStop();
    });
    connect(&live_, &LiveClock::changed, this, [this](LiveClock::Groups groups) {
        if (groups.testFlag(LiveClock::Group::clock)) refreshClock();
    });
    refreshClock();
    refreshStop();
}

void FaderClockCard::refreshClock() {
    // The clock widget is handed over on every call, while the card itself repaints only when the
    // returned background differs from the last one.
    if (const QColor background = ClockDisplay::show(*clock_, live_.snapshot(), c_.scenes().sceneRecallState()); background != background_) {
        background_ = background;
        update();
    }
}

void FaderClockCard::refreshStop() {
    const bool on = c_.automationState().faderMode == FaderMode::on;
    stop_->setEnabled(on);
    // Zero opacity instead of hide() keeps the button's place in the layout, so nothing shifts
    // when automation is switched; being disabled, the unseen button takes no clicks.
    static_cast<QGraphicsOpacityEffect*>(stop_->graphicsEffect())->setOpacity(on ? 1.0 : 0.0);
}

void FaderClockCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    RoundedBox::paint(painter, rect(), radius, background_);
}

}  // namespace tickwell
