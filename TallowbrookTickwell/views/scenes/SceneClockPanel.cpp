/*
 * Stacks the clock, level, signal and text lines in one column over a rounded background and keeps
 * them current from two sources. Live clock changes reach refreshClock() alone, while controller
 * changes are sorted by group into refreshClock(), refreshLines() or both. The two refreshes write
 * to separate widgets, so running time code does not rebuild the text lines. The background colour
 * is cached between refreshes and drawn by paintEvent().
 */
#include "views/scenes/SceneClockPanel.hpp"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "app/controller/InputsOutputs.hpp"
#include "app/controller/ScenesAndConsole.hpp"
#include "audio/LiveClock.hpp"
#include "views/common/ClockSignalLine.hpp"
#include "views/common/ClockDisplay.hpp"
#include "views/common/CompactLevel.hpp"
#include "views/common/FastClockText.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"
#include "views/common/StatusLine.hpp"
#include "views/scenes/SceneOutputTexts.hpp"
#include "views/scenes/ScenesLayout.hpp"

namespace tickwell {

namespace {

constexpr qreal clockMinScale = 0.5;
constexpr int lineSize = 13;
constexpr qreal radius = 10;

}  // namespace

// The child widgets are created without a parent. Adding them to the layout installed on this
// widget makes it their owner, so the raw pointers need no delete.
SceneClockPanel::SceneClockPanel(ScenesAndConsole& scenes, InputsOutputs& io, QWidget* parent)
    : QWidget(parent),
      scenes_(scenes),
      io_(io),
      clock_(new FastClockText(static_cast<int>(ScenesLayout::clockSize(0)), clockMinScale)),
      level_(new CompactLevel(io, io.liveStats())),
      signal_(new ClockSignalLine(io, io.liveClock(), lineSize)),
      feedback_(new StatusLine(lineSize, QFont::Medium, 6)),
      nothingSent_(Labels::make(Fonts::text(lineSize), Palette::dim)),
      console_(Labels::make(Fonts::text(lineSize), Palette::dim)),
      background_(Palette::panel) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    feedback_->label().setWordWrap(true);
    console_->setWordWrap(true);

    auto* stack = new QVBoxLayout(this);
    const int padding = ScenesLayout::clockPanelPadding;
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(6);
    stack->addWidget(clock_, 0, Qt::AlignLeft);
    stack->addWidget(level_);
    stack->addSpacing(2);
    stack->addWidget(signal_, 0, Qt::AlignLeft);
    stack->addWidget(feedback_);
    stack->addWidget(nothingSent_);
    stack->addWidget(console_);
    stack->addStretch();

    connect(&scenes_, &ScenesAndConsole::changed, this, [this](StateGroups groups) {
        using G = StateGroup;
        // A sceneRecall change passes both tests, because the recall state colours the clock and
        // the lines are refreshed for it too.
        if (groups.testAnyFlags(G::sceneRecall | G::engine)) refreshClock();
        if (groups.testAnyFlags(G::sceneRecall | G::sceneRecallStatus | G::sceneTable | G::console | G::preferences)) {
            refreshLines();
        }
    });
    connect(&io_.liveClock(), &LiveClock::changed, this, [this](LiveClock::Groups groups) {
        if (groups.testFlag(LiveClock::Group::clock)) refreshClock();
    });
    refreshClock();
    refreshLines();
}

// Rounds to the nearest whole size: 41.6 becomes 42, where the cast alone would cut it to 41.
void SceneClockPanel::setClockSize(qreal size) { clock_->setSize(static_cast<int>(std::lround(size))); }

void SceneClockPanel::refreshClock() {
    // show() is handed the clock widget as well as returning the background colour, so it has to
    // run on every refresh. Only the panel's own repaint depends on the colour having changed.
    if (const QColor background = ClockDisplay::show(*clock_, io_.liveClock().snapshot(), scenes_.sceneRecallState()); background != background_) {
        background_ = background;
        update();
    }
}

void SceneClockPanel::refreshLines() {
    const SceneRecallStatus& status = scenes_.sceneRecallStatus();
    const auto& feedback = status.sceneFeedback;
    // The scene label is looked up only when there is feedback; the empty one is never shown,
    // since sendFeedback() then returns nothing.
    const QString label = feedback ? QString::fromStdString(scenes_.sceneLabel(feedback->scene)) : QString();
    const std::optional<StatusPair> sent = SceneOutputTexts::sendFeedback(feedback, status.feedbackAge, label);
    if (sent) feedback_->setStatus(*sent);
    // Exactly one of the two lines is visible. Without a status the feedback line keeps its former
    // text, but hidden.
    feedback_->setVisible(sent.has_value());
    Labels::setText(*nothingSent_, SceneOutputTexts::nothingSent());
    nothingSent_->setVisible(!sent);

    const ConsoleState& console = scenes_.consoleState();
    // Stays empty when the console's scene is not known, which consoleLine() turns into its
    // "unknown" text unless the console is in another session.
    const auto scene = status.sceneStatus.consoleScene;
    Labels::setText(*console_, SceneOutputTexts::consoleLine(
                                   console.consoleSessionDiffers, console.lv1State.currentName,
                                   scene ? std::optional(QString::fromStdString(scenes_.sceneLabel(*scene))) : std::nullopt));
}

void SceneClockPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    RoundedBox::paint(painter, rect(), radius, background_);
}

}  // namespace tickwell
