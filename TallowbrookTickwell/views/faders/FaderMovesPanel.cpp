/*
 * Holds a toolbar, an offer bar and one exchangeable lower view, and switches that view between
 * the point table and the timeline. The choice lives in the fader automation rather than here:
 * setShowTable writes it there, and showLower reads it back and builds the view. refresh then fits
 * the toolbar to the shown view and the automation state, and runs again on each automation
 * change.
 */
#include "views/faders/FaderMovesPanel.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/controller/Controller.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"
#include "views/common/Rule.hpp"
#include "views/common/TabButton.hpp"
#include "views/faders/AutoOfferBar.hpp"
#include "views/faders/FaderTabTexts.hpp"
#include "views/faders/PointTable.hpp"
#include "views/faders/SceneFadeButton.hpp"
#include "views/timeline/FaderTimelineView.hpp"

namespace tickwell {

namespace {

constexpr qreal radius = 10;
constexpr int lowerIndex = 2;  // in the panel's stack: toolbar, offer bar, then the table or timeline

QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

}  // namespace

FaderMovesPanel::FaderMovesPanel(Controller& controller, QWidget* parent)
    : QWidget(parent),
      c_(controller),
      timelineButton_(new TabButton(text("Timeline", "Ajajoon"), true, [this] { setShowTable(false); })),
      tableButton_(new TabButton(text("Table", "Tabel"), false, [this] { setShowTable(true); })),
      count_(Labels::make(Fonts::text(12), Palette::dim)),
      sceneFade_(new SceneFadeButton),
      deleteAll_(new BoxButton(text("Delete all", "Kustuta kõik"), [this] { c_.faderAutomation().askDeleteAllFaderRows(); })),
      addPoint_(new BoxButton(text("Add point", "Lisa punkt"), [this] { c_.faderAutomation().addPointAtPlayhead(); })),
      offer_(new AutoOfferBar(controller.faderAutomation(), this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QFont titleFont = Fonts::text(11, QFont::DemiBold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    QLabel* title = Labels::make(titleFont, Palette::dim);
    title->setText(text("FADER MOVES", "FADERILIIGUTUSED"));
    // The panel only passes the click on; whoever listens to sceneFadeRequested decides what
    // follows.
    connect(sceneFade_, &SceneFadeButton::clicked, this, &FaderMovesPanel::sceneFadeRequested);

    auto* views = new QHBoxLayout;
    views->setSpacing(4);
    views->addWidget(timelineButton_);
    views->addWidget(tableButton_);

    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(12, 12, 12, 12);
    toolbar->setSpacing(10);
    toolbar->addWidget(title);
    toolbar->addLayout(views);
    toolbar->addWidget(count_);
    toolbar->addStretch(1);
    toolbar->addWidget(sceneFade_);
    toolbar->addWidget(deleteAll_);
    toolbar->addWidget(addPoint_);

    QLabel* hint = Labels::hint(text("Points play only while the time code runs forward. Nothing moves on a jump, in "
                                     "reverse or when code is lost. Between two points the fader moves in a straight line.",
                                     "Punktid mängivad ainult siis, kui timecode jookseb edasi. Hüppel, tagurpidi jooksul "
                                     "ja koodi katkemisel ei liigu midagi. Kahe punkti vahel liigub fader sirgelt."));
    hint->setContentsMargins(10, 10, 10, 10);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(1, 0, 1, 1);
    stack->setSpacing(0);
    stack->addLayout(toolbar);
    stack->addWidget(offer_);
    stack->addWidget(horizontalRule());
    stack->addWidget(hint);

    connect(&c_, &Controller::changed, this, [this](Controller::Groups groups) {
        if (groups.testFlag(Controller::Group::automation)) refresh();
    });
    // Comes last, because it casts layout() and inserts at lowerIndex, so the stack must already
    // hold the toolbar and the offer bar. It also runs the first refresh.
    showLower();
}

void FaderMovesPanel::setShowTable(bool table) {
    // The stored choice must change before showLower, which reads it from there.
    if (table != c_.faderAutomation().faderShowTable()) c_.faderAutomation().setFaderShowTable(table);
    // showsTable() is also false before anything has been built, so lower_ is needed to tell that
    // from a shown timeline.
    if (table == showsTable() && lower_) return;
    showLower();
}

void FaderMovesPanel::showLower() {
    const bool table = c_.faderAutomation().faderShowTable();
    auto* stack = static_cast<QVBoxLayout*>(layout());
    if (lower_) {
        if (timeline_) {
            timeline_->hide();
            // The timeline sits inside lower_, and deleting a widget deletes its children, so it
            // has to move to the panel before the delete below.
            timeline_->setParent(this);  // kept for the next switch back
        }
        stack->removeWidget(lower_);
        // Deleted at once, so showLower must not be reached from a handler of a widget inside the
        // table.
        delete lower_;
    }
    // table_ pointed to the widget just deleted, or was null; showsTable() depends on it, so it is
    // cleared before the new view is chosen.
    table_ = nullptr;
    if (table) {
        table_ = new PointTable(c_.faderAutomation(), c_.rowCommits(), c_.prompts());
        lower_ = table_;
    } else {
        // The timeline comes into this place, under its rule.
        lower_ = new QWidget;
        auto* column = new QVBoxLayout(lower_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(horizontalRule());
        if (!timeline_) timeline_ = new FaderTimelineView(c_);
        column->addWidget(timeline_, 1);
        // Needed after a switch back, since the timeline was hidden explicitly when the table
        // came.
        timeline_->show();
    }
    // With the old view gone, index 2 is again the place just above the rule and the hint; the
    // stretch gives the view the spare height.
    stack->insertWidget(lowerIndex, lower_, 1);
    timelineButton_->setOn(!table);
    tableButton_->setOn(table);
    refresh();
}

void FaderMovesPanel::refresh() {
    const AutomationState& automation = c_.automationState();
    const bool table = showsTable();
    Labels::setText(*count_, table ? FaderTabTexts::pointCount(automation.faderPoints.size()) : QString());
    addPoint_->setVisible(table);
    sceneFade_->setFadeOn(automation.sceneFade.enabled);
    // Mute cues count too: with no points and 2 mute cues the button stays enabled, although the
    // count label is for points alone.
    deleteAll_->setEnabled(!automation.faderPoints.empty() || !automation.muteCues.empty());
}

void FaderMovesPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    RoundedBox::paint(painter, rect(), radius, Palette::panel);
}

}  // namespace tickwell
