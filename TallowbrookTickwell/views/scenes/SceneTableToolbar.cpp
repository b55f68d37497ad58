/*
 * Lays out the bar above the scene table and keeps its texts, visibility and enabled states in
 * step with the controllers. Clicks go straight to the controllers; the widgets show the outcome
 * when refresh reads the state again. refresh ends in arrange, which puts the group of command
 * buttons beside the title or on a second row, and a resize runs arrange as well. The move depends
 * on oneRowWidth, which counts just the items not hidden at that moment.
 */
#include "views/scenes/SceneTableToolbar.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/controller/InputsOutputs.hpp"
#include "app/controller/ScenesAndConsole.hpp"
#include "app/controller/ShowFiles.hpp"
#include "audio/LiveClock.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/ElidedLabel.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/common/TextColor.hpp"
#include "views/scenes/LV1SetupButton.hpp"
#include "views/scenes/SceneSymbols.hpp"
#include "views/scenes/SceneTableTexts.hpp"

namespace tickwell {

namespace {

constexpr int padding = 12;
constexpr int spacing = 10;
constexpr int rowSpacing = 8;
constexpr int minimumGap = 10;
constexpr qreal titleKerning = 0.7;

// The lock beside the console-order switch; it keeps its place while hidden.
class LockSymbol final : public QWidget {
public:
    // The fixed size holds the place in the layout; setShown only decides whether the symbol is
    // painted, so nothing beside it shifts.
    LockSymbol() { setFixedSize(12, 14); }

    void setShown(bool shown) {
        if (shown == shown_) return;
        shown_ = shown;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!shown_) return;
        QPainter painter(this);
        paintSceneSymbol(painter, rect(), SceneSymbol::lock, 10, Palette::dim);
    }

private:
    bool shown_ = false;
};

void setHelp(QWidget& widget, const QString& help) {
    if (widget.toolTip() != help) widget.setToolTip(help);
}

// After a new text the layout has to ask for the button's size again, and an unchanged text skips
// that work.
void setTitle(QAbstractButton& button, const QString& title) {
    if (button.text() == title) return;
    button.setText(title);
    button.updateGeometry();
}

}  // namespace

SceneTableToolbar::SceneTableToolbar(ScenesAndConsole& scenes, InputsOutputs& io, const ShowFiles& showFiles,
                                     UserDefaults& viewSettings, std::function<void()> followOn, QWidget* parent)
    : QWidget(parent),
      scenes_(scenes),
      io_(io),
      showFiles_(showFiles),
      title_(Labels::make(Fonts::text(11, QFont::DemiBold), Palette::dim)),
      session_(new ElidedLabel),
      marks_(new BoxButton({}, [this] { scenes_.clearMarks(); })),
      follow_(new QCheckBox),
      lock_(new LockSymbol),
      setup_(new LV1SetupButton(viewSettings)),
      import_(new BoxButton({}, [this] { scenes_.importScenes(); })),
      fill_(new BoxButton({}, [this] { scenes_.fillTimes(); })),
      addCurrent_(new BoxButton({},
                                [this] {
                                    // The time is read at the click, not at the last refresh. If
                                    // time code has stopped giving a time by then, no row is
                                    // added.
                                    if (const std::optional<Timecode> tc = io_.liveClock().snapshot().tc) scenes_.addRow(*tc);
                                })),
      addRow_(new BoxButton({}, [this] { scenes_.addRow(std::nullopt); })),
      commands_(new QWidget) {
    QFont titleFont = title_->font();
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, titleKerning);
    title_->setFont(titleFont);
    session_->setFont(Fonts::text(12));
    session_->setColor(Palette::dim);
    follow_->setFont(Fonts::text(12));
    follow_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // `clicked` comes from the user and not from setChecked, so the setChecked in refresh does not
    // call back into the controller. The controller is switched first, then followOn runs, and
    // only when turning on.
    connect(follow_, &QCheckBox::clicked, this, [this, followOn = std::move(followOn)](bool on) {
        scenes_.setFollowLV1Order(on);
        if (on) followOn();
    });

    auto* commands = new QHBoxLayout(commands_);
    commands->setContentsMargins(0, 0, 0, 0);
    commands->setSpacing(spacing);
    for (QWidget* button : std::initializer_list<QWidget*>{setup_, import_, fill_, addCurrent_, addRow_}) commands->addWidget(button);

    first_ = new QHBoxLayout;
    first_->setSpacing(spacing);
    first_->addWidget(title_);
    first_->addWidget(session_, 0);
    first_->addStretch(1);
    // Adds what the gap needs beyond the normal spacing; with both at 10 that is 0.
    first_->addSpacing(minimumGap - spacing);
    first_->addWidget(marks_);
    first_->addWidget(follow_);
    first_->addWidget(lock_);
    second_ = new QHBoxLayout;
    second_->setSpacing(spacing);
    // The stretch comes first, so the commands sit at the right edge when they move to this row.
    second_->addStretch(1);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(rowSpacing);
    stack->addLayout(first_);
    stack->addLayout(second_);
    // The commands start on the first row. arrange acts only on a change of twoRows_, so this
    // place has to agree with that member's starting value.
    first_->addWidget(commands_);
    refresh();
}

// Safe to repeat, as each value is set from the current state. Texts and visibility come before
// arrange because both change the width it measures.
void SceneTableToolbar::refresh() {
    const SceneTableState& table = scenes_.sceneTableState();
    const std::optional<std::string>& session = showFiles_.showState().sessionName;
    session_->setVisible(session.has_value());
    if (session) session_->setText(SceneTableTexts::sessionLine(*session, table.sceneNames.size()));
    Labels::setText(*title_, SceneTableTexts::title());

    const int marked = scenes_.markedRowCount();
    marks_->setVisible(marked >= 1);
    setTitle(*marks_, SceneTableTexts::clearMarksTitle(marked));
    setHelp(*marks_, SceneTableTexts::clearMarksHelp());

    const bool consoleList = scenes_.lv1HasScenes();
    const bool following = scenes_.consoleState().followLV1Order;
    follow_->setVisible(consoleList);
    lock_->setVisible(consoleList);
    if (follow_->text() != SceneTableTexts::followTitle()) follow_->setText(SceneTableTexts::followTitle());
    follow_->setChecked(following);
    setHelp(*follow_, SceneTableTexts::followHelp());
    // The cast holds because the constructor puts a LockSymbol into lock_.
    static_cast<LockSymbol*>(lock_)->setShown(following);
    // The widget stays in place while the lock is not painted, so its help is emptied to keep a
    // tooltip from appearing over a blank spot.
    setHelp(*lock_, following ? SceneTableTexts::lockHelp() : QString());

    const bool armed = scenes_.sceneRecallState().scenesArmed;
    const bool hasTC = io_.engineStatus().hasTC;
    setTitle(*setup_, SceneTableTexts::setupTitle());
    setTitle(*import_, SceneTableTexts::importTitle(consoleList));
    setHelp(*import_, SceneTableTexts::importHelp(consoleList));
    setTitle(*fill_, SceneTableTexts::fillTitle());
    setHelp(*fill_, SceneTableTexts::fillHelp());
    // Armed turns off filling times and both ways of adding a row; filling also needs at least one
    // row without a time.
    fill_->setEnabled(!armed && scenes_.untimedRowCount() > 0);
    setTitle(*addCurrent_, SceneTableTexts::addCurrentTitle());
    setHelp(*addCurrent_, SceneTableTexts::addCurrentHelp(armed, hasTC));
    addCurrent_->setEnabled(!armed && hasTC);
    setTitle(*addRow_, SceneTableTexts::addRowTitle());
    addRow_->setEnabled(!armed);
    arrange();
}

int SceneTableToolbar::oneRowWidth() const {
    int width = 2 * padding + minimumGap + commands_->sizeHint().width();
    // Starts at 1 for the command group, which is already in `width`.
    int items = 1;
    for (QWidget* item : std::initializer_list<QWidget*>{title_, session_, marks_, follow_, lock_}) {
        // isHidden and not isVisible: before the window is shown isVisible is false for every
        // child, and the sum would leave them all out.
        if (item->isHidden()) continue;
        width += item->sizeHint().width();
        ++items;
    }
    // Commands 500 wide beside a title of 90 and a session of 160 need 24 + 10 + 500 + 250 + 3 *
    // 10 = 814.
    return width + items * spacing;
}

void SceneTableToolbar::arrange() {
    // With 814 needed, a width of 813 gives two rows and 814 gives one. The needed width does not
    // depend on which row holds the commands.
    const bool twoRows = width() < oneRowWidth();
    if (twoRows == twoRows_) return;
    twoRows_ = twoRows;
    if (twoRows) {
        // removeWidget only takes the group out of the layout; it remains a child of the toolbar
        // and goes straight into the other row.
        first_->removeWidget(commands_);
        second_->addWidget(commands_);
    } else {
        second_->removeWidget(commands_);
        first_->addWidget(commands_);
    }
}

void SceneTableToolbar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

}  // namespace tickwell
