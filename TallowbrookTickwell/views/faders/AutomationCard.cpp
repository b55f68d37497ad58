/*
 * Shows the fader automation's state and lets the user change it, without keeping a copy of that
 * state. The switches hand their change to the controller, and refresh() reads everything back
 * from there: at the end of construction, after a pause group is chosen and whenever one of five
 * state groups changes. placeStatus() moves the status line between two layouts and runs from
 * refresh() as well as on each resize, since both the texts and the card's width decide where it
 * fits.
 */
#include "views/faders/AutomationCard.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/controller/Controller.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"
#include "views/common/StatusLine.hpp"
#include "views/common/TabButton.hpp"
#include "views/common/TextColor.hpp"
#include "views/common/WrappedHeight.hpp"
#include "views/faders/FaderModeButton.hpp"
#include "views/faders/FaderTabTexts.hpp"

namespace tickwell {

namespace {

// Used for the card's layout and again in placeStatus(), whose width test is right only while both
// agree.
constexpr int margin = 14;
constexpr int spacing = 10;
constexpr qreal radius = 10;
// Before the status line where it ends the mode row.
constexpr int statusGap = 8;

// Both literals are read as UTF-8, which the Estonian letters need.
QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

// For texts that may run over several lines, so their height depends on the width they get.
QLabel* wrapped(const QFont& font, const QColor& color) {
    QLabel* label = Labels::make(font, color);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// The widgets are made without a parent; they become children of the card once their layouts join
// the one installed on it.
AutomationCard::AutomationCard(Controller& controller, QWidget* parent)
    : QWidget(parent),
      c_(controller),
      title_(Labels::make([] {
          QFont font = Fonts::text(11, QFont::DemiBold);
          font.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
          return font;
      }(), Palette::dim)),
      off_(new FaderModeButton(text("Off", "Väljas"), true, Palette::text, true,
                               [this] { c_.setFaderMode(FaderMode::off); })),
      on_(new FaderModeButton(text("On", "Sees"), false, Palette::amber, true, [this] { c_.setFaderMode(FaderMode::on); })),
      touch_(new TabButton(QStringLiteral("Touch"), true, [this] {
          // Copies the whole setup and changes only `latch`, so the other settings in it are
          // handed back as they were.
          FaderSetup setup = c_.automationState().faderSetup;
          setup.latch = false;
          c_.setFaderSetup(std::move(setup));
      })),
      latch_(new TabButton(QStringLiteral("Latch"), false, [this] {
          FaderSetup setup = c_.automationState().faderSetup;
          setup.latch = true;
          c_.setFaderSetup(std::move(setup));
      })),
      pause_(new QToolButton),
      paused_(Labels::make(Fonts::text(11, QFont::Bold), Palette::bg)),
      status_(new StatusLine(13, QFont::Medium, 6)),
      modes_(new QHBoxLayout),
      statusRow_(new QHBoxLayout),
      help_(wrapped(Fonts::text(13), Palette::dim)),
      writeRows_(Labels::make(Fonts::text(12), Palette::dim)),
      notice_(wrapped(Fonts::text(13, QFont::Medium), Palette::amber)),
      takeovers_(wrapped(Fonts::text(13, QFont::Medium), Palette::amber)) {
    // As tall as the row of cards, its content at the top.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    title_->setText(text("FADER AUTOMATION", "FADERIAUTOMAATIKA"));
    on_->setToolTip(text("Turns automation on. Each row's R and W decide what happens on that fader.",
                         "Lülitab automaatika sisse. Iga rea R ja W otsustavad, mis sellel faderil toimub."));
    touch_->setToolTip(text("Touch: writes only while you move the fader. The old automation stays before and after.",
                            "Touch: kirjutab ainult liigutamise ajal (lõik lõpeb 1,5 s paigalseisu järel). Vana "
                            "automaatika jääb enne ja pärast alles."));
    latch_->setToolTip(text("Latch: after you touch a fader, its level is held and written until the time code stops "
                            "or W is turned off.",
                            "Latch: pärast puudutust hoitakse faderi taset ja kirjutatakse, kuni timecode peatub või W "
                            "läheb maha."));

    auto* letter = Labels::make(Fonts::text(11, QFont::Bold), Palette::red);
    letter->setText(QStringLiteral("W"));
    auto* writeMode = new QHBoxLayout;
    // Adds to the row's own spacing: 8 + 8 = 16 px stand between On and the W, which sets the
    // write mode apart from the off/on pair.
    writeMode->setContentsMargins(8, 0, 0, 0);
    writeMode->setSpacing(4);
    writeMode->addWidget(letter);
    writeMode->addWidget(touch_);
    writeMode->addWidget(latch_);

    pause_->setAutoRaise(true);
    pause_->setPopupMode(QToolButton::InstantPopup);
    pause_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    pause_->setFont(Fonts::text(12));
    pause_->setFocusPolicy(Qt::NoFocus);
    pause_->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 2px 4px; color: %1; }"
                                         "QToolButton::menu-indicator { image: none; width: 0; }")
                              .arg(Palette::text.name()));
    // Left empty here; the entries are made each time the menu is about to show.
    auto* menu = new QMenu(pause_);
    pause_->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, &AutomationCard::fillPauseMenu);
    pause_->setToolTip(text("Pause from the console: when this mute group is on (e.g. a User Key on an empty mute "
                            "group), Tickwell moves no faders. P on the keyboard does the same.",
                            "Paus puldist: kui see mute-grupp on sees (nt kasutaja klahv tühjal mute-grupil), ei "
                            "liiguta Tickwell ühtegi faderit. Klahv P teeb sama."));

    paused_->setText(text("PAUSED", "PAUS"));
    paused_->setContentsMargins(6, 2, 6, 2);
    paused_->setAutoFillBackground(false);
    paused_->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 4px; color: %2; }")
                               .arg(Palette::amber.name(), Palette::bg.name()));
    paused_->setToolTip(text("Automation paused: all faders are free. Turn the mute group off (or press P) to return.",
                             "Automaatika pausil: kõik faderid on vabad. Lülita mute-grupp välja (või vajuta P), et "
                             "jätkata."));

    modes_->setSpacing(8);
    modes_->addWidget(off_);
    modes_->addWidget(on_);
    modes_->addLayout(writeMode);
    modes_->addSpacing(6);
    modes_->addWidget(pause_);
    modes_->addWidget(paused_);
    // The status line starts out in the mode row, and placeStatus() moves it from there when the
    // row is too narrow.
    status_->setContentsMargins(statusGap, 0, 0, 0);
    modes_->addWidget(status_);
    // Must stay the last item of the row: placeStatus() puts the status line back just before it.
    modes_->addStretch(1);
    statusRow_->setContentsMargins(0, 0, 0, 0);

    // Room for two lines at most: with a line spacing of 16 px that is 2 * 16 + 2 = 34 px. A long
    // list of taken-over faders is cut there instead of pushing the card taller.
    takeovers_->setMaximumHeight(2 * takeovers_->fontMetrics().lineSpacing() + 2);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(margin, margin, margin, margin);
    stack->setSpacing(spacing);
    stack->addWidget(title_);
    stack->addLayout(modes_);
    stack->addLayout(statusRow_);
    stack->addWidget(help_);
    stack->addWidget(writeRows_);
    stack->addWidget(notice_);
    stack->addWidget(takeovers_);
    // Takes up the spare height, so the content stays at the top when the card is stretched.
    stack->addStretch(1);

    connect(&c_, &Controller::changed, this, [this](Controller::Groups groups) {
        using G = Controller::Group;
        // One shown group among these five is enough for a full refresh; other changes are
        // ignored.
        if (groups.testAnyFlags(G::automation | G::faderEngine | G::consoleValues | G::console | G::timeline)) refresh();
    });
    refresh();
}

// Read anew at each paint, so the outline follows the mode as soon as refresh() asks for a
// repaint.
QColor AutomationCard::border() const {
    return c_.automationState().faderMode == FaderMode::on ? Palette::amber : Palette::line;
}

// Refreshes by itself, so the button's label is right without waiting for a change signal.
void AutomationCard::choosePauseGroup(int group) {
    c_.setFaderPauseGroup(group);
    refresh();
}

// Clears and refills the menu at each opening, so the entries fit the pause group set at that
// moment. The first entry is set apart from the rest by a separator.
void AutomationCard::fillPauseMenu() {
    QMenu* menu = pause_->menu();
    menu->clear();
    const std::vector<FaderTabTexts::PauseEntry> entries = FaderTabTexts::pauseEntries(c_.faderPauseGroup());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Copied out, since the action runs after `entries` is gone.
        const int group = entries[i].group;
        menu->addAction(entries[i].text, this, [this, group] { choosePauseGroup(group); });
        if (i == 0) menu->addSeparator();
    }
}

// Brings every switch and text in line with the current state. It can run at any time and as often
// as needed, since it depends on nothing from an earlier run.
void AutomationCard::refresh() {
    const AutomationState& automation = c_.automationState();
    const FaderEngineState& engine = c_.faderEngineState();
    const bool on = automation.faderMode == FaderMode::on;
    // Off is lit for whatever mode is not `on`, so exactly one of the two is lit.
    off_->setOn(!on);
    on_->setOn(on);
    touch_->setOn(!automation.faderSetup.latch);
    latch_->setOn(automation.faderSetup.latch);
    // Set only when it differs, so frequent refreshes leave the button alone.
    if (const QString label = FaderTabTexts::pauseLabel(c_.faderPauseGroup()); pause_->text() != label) pause_->setText(label);
    paused_->setVisible(engine.faderPaused);

    const std::optional<StatusPair> status = FaderTabTexts::status(
        automation.faderMode, c_.scenes().consoleState().lv1ConsoleID.has_value(), c_.demo(), c_.consoleValuesState().faderPhase);
    status_->setVisible(status.has_value());
    if (status) status_->setStatus(*status);
    // Only after the pause label, the PAUSED badge and the status are set, since each of them
    // changes the width that the mode row needs.
    placeStatus();

    Labels::setText(*help_, FaderTabTexts::modeHelp(automation.faderMode, automation.faderSetup.latch));
    const std::optional<QString> writeRows =
        FaderTabTexts::writeRowsLine(automation.faderMode, automation.faderSetup, c_.timelineState().handMoveCount);
    writeRows_->setVisible(writeRows.has_value());
    // The text is written even while the label is hidden, as an empty string, so no old line is
    // left in it. The notice and the takeovers below do the same.
    Labels::setText(*writeRows_, writeRows.value_or(QString()));
    notice_->setVisible(engine.faderNotice.has_value());
    Labels::setText(*notice_, QString::fromStdString(engine.faderNotice.value_or(std::string())));
    std::vector<QString> labels;
    for (const FaderTakeover& takeover : engine.faderTakeovers) labels.push_back(QString::fromStdString(c_.trackLabel(takeover.track)));
    takeovers_->setVisible(!labels.empty());
    Labels::setText(*takeovers_, labels.empty() ? QString() : FaderTabTexts::takeoverLine(labels));
    // Nothing above repaints the card itself, and its outline depends on the mode.
    update();
}

QSize AutomationCard::minimumSizeHint() const { return WrappedHeight::minimumSize(*this, QWidget::minimumSizeHint()); }

void AutomationCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Before the height is dealt with, since moving the status line to or from its own row changes
    // how tall the content is.
    placeStatus();
    WrappedHeight::resized(*this, *event);
}

// Where the status line stands is read from the layout, not kept in a flag, so the two can't drift
// apart.
void AutomationCard::placeStatus() {
    const bool inRow = modes_->indexOf(status_) >= 0;
    // The width of the row with the status line in it. In the row, the size hint already holds the
    // line and its gap; outside, both are added along with one more spacing. With a row of 400 and
    // a status of 150 that is 400 + 8 + 8 + 150 = 566: a card 600 wide offers 600 - 28 = 572, so
    // the line goes into the row, while one 590 wide offers 562 and it stays below.
    const int row =
        modes_->sizeHint().width() + (inRow ? 0 : modes_->spacing() + statusGap + status_->sizeHint().width());
    const bool fits = row <= width() - 2 * margin;
    // Already in the right place: no layout is touched, which matters as this runs on each resize.
    if (fits == inRow) return;
    if (fits) {
        // Taking a widget out of a layout neither deletes it nor changes its parent, so it can go
        // straight into the other one.
        statusRow_->removeWidget(status_);
        // Before the closing stretch.
        modes_->insertWidget(modes_->count() - 1, status_);
    } else {
        modes_->removeWidget(status_);
        statusRow_->addWidget(status_);
    }
    // The gap separates the line from the switches before it; on its own row it starts flush with
    // the other texts.
    status_->setContentsMargins(fits ? statusGap : 0, 0, 0, 0);
}

void AutomationCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so that the 1 px outline, centred on the path, falls on whole pixels
    // and isn't cut at the edge: a card 300 wide gets a path from 0.5 to 299.5.
    const QPainterPath path = RoundedBox::path(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius);
    painter.fillPath(path, Palette::panel);
    painter.setPen(QPen(border(), 1));
    painter.drawPath(path);
}

}  // namespace tickwell
