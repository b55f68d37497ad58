/*
 * Shows the countdown to a delayed scene recall, with a button that cancels it. present() stores
 * the due time and fills in the texts, and tick() renews the countdown while the banner is
 * visible. Each tick works out the rest from the clock instead of counting down, so late ticks add
 * up to no error.
 */
#include "views/scenes/DelayBanner.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <chrono>

#include "app/controller/ScenesAndConsole.hpp"
#include "platform/HostClock.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/scenes/BannerTexts.hpp"

namespace tickwell {

namespace {

using namespace std::chrono_literals;

// Four looks a second keep the shown value at most about a quarter second behind.
constexpr auto tickInterval = 250ms;

// The scene scheduler's clock, in seconds.
double schedulerNow() { return static_cast<double>(HostClock::now()) / 1e9; }

// A small stopwatch in green that leads the countdown.
class TimerSymbol : public QWidget {
public:
    TimerSymbol() { setFixedSize(14, 16); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Palette::green, 1.5));
        const QRectF face(1.5, 3.5, 11, 11);
        painter.drawEllipse(face);
        painter.drawLine(QPointF(5.5, 1), QPointF(8.5, 1));
        painter.drawLine(face.center(), QPointF(face.center().x(), face.top() + 2.5));
    }
};

}  // namespace

// The button's callback holds `scenes` by reference, so it must outlive the banner.
DelayBanner::DelayBanner(ScenesAndConsole& scenes, QWidget* parent)
    : Banner(Palette::green, [&scenes] { scenes.cancelDelayedRecall(); }, parent),
      lead_(Labels::make(Fonts::text(13))),
      time_(Labels::make(Fonts::mono(15, QFont::Bold))),
      trail_(Labels::make(Fonts::text(13))) {
    row().addWidget(new TimerSymbol);
    row().addWidget(lead_);
    row().addWidget(time_);
    row().addWidget(trail_);
    row().addStretch();
    timer_.setInterval(tickInterval);
    connect(&timer_, &QTimer::timeout, this, &DelayBanner::tick);
}

// `due` is in seconds on the clock schedulerNow() reads.
void DelayBanner::present(const SceneCue& cue, double due) {
    due_ = due;
    Labels::setText(*lead_, BannerTexts::delayLead(QString::fromStdString(sceneNumberLabel(cue))));
    const std::optional<QString> trail = BannerTexts::delayTrail();
    Labels::setText(*trail_, trail.value_or(QString()));
    trail_->setVisible(trail.has_value());
    button().setText(BannerTexts::dontCallTitle());
    button().setToolTip(BannerTexts::dontCallHelp());
    // Needed here as well as in showEvent(), which does not come when the banner is already
    // visible.
    tick();
    setVisible(true);
}

void DelayBanner::showEvent(QShowEvent* event) {
    Banner::showEvent(event);
    tick();
    timer_.start();
}

// A hidden banner has no countdown to renew; showEvent() starts the timer again.
void DelayBanner::hideEvent(QHideEvent* event) {
    timer_.stop();
    Banner::hideEvent(event);
}

void DelayBanner::tick() { Labels::setText(*time_, BannerTexts::countdownText(BannerTexts::countdownSeconds(due_, schedulerNow()))); }

}  // namespace tickwell
