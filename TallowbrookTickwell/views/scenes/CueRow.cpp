/*
 * Shows one scene cue as a table row and turns edits into calls on ScenesAndConsole. Time and
 * scene number are written by commit, which runs on Return, when Tab finds no further row, and
 * when the row is hidden, rebound or destroyed; the note and the own name are written as they are
 * typed. These writes first check the show generation, so a row left over from another show
 * changes nothing. setRow brings a newer state of the same cue, while rebind hands the widget to
 * another cue and has to be followed by setRow.
 */
#include "views/scenes/CueRow.hpp"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "app/controller/RowCommits.hpp"
#include "app/controller/ScenesAndConsole.hpp"
#include "views/common/AppStyle.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/CommitField.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/SelectAllHelper.hpp"
#include "views/common/StatusDot.hpp"
#include "views/scenes/CellButton.hpp"
#include "views/scenes/LV1SceneButton.hpp"
#include "views/scenes/SceneMark.hpp"
#include "views/scenes/SceneSymbols.hpp"
#include "views/scenes/SceneTableTexts.hpp"

namespace tickwell {

namespace {

constexpr qreal armedOpacity = 0.7;
constexpr qreal draggedOpacity = 0.6;
constexpr qreal separatorOpacity = 0.6;
constexpr qreal liveFillOpacity = 0.13;
constexpr int liveBarWidth = 3;
constexpr int dotHeight = 24;
constexpr int dragThreshold = 3;
constexpr int buttonGap = 8;
constexpr std::int64_t highestMenuScene = 128;

QString q(const std::string& text) { return QString::fromStdString(text); }

// A text the table puts into a cell, not the engineer's typing: a long one shows its start.
void showText(QLineEdit& field, const QString& text) {
    // Setting an equal text would still move the cursor and drop the undo history.
    if (field.text() == text) return;
    field.setText(text);
    field.setCursorPosition(0);
}

// The field is made without a parent; the layout it is put into gives it an owner.
QLineEdit* textCell(const QFont& font) {
    auto* field = new QLineEdit;
    field->setFont(font);
    field->setFixedHeight(CueRow::lineHeight);
    selectAllOnFocus(*field);
    return field;
}

// The handle in the row's leading margin: a press and a move of 3 points drag the row; the
// table hears each move and the release, in the window's own coordinates.
class DragHandle final : public QWidget {
public:
    DragHandle(std::function<void(double)> changed, std::function<void(double)> ended, QWidget* parent)
        : QWidget(parent), changed_(std::move(changed)), ended_(std::move(ended)) {
        setCursor(Qt::OpenHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintSceneSymbol(painter, rect(), SceneSymbol::threeLines, 9, Palette::dim);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        // Measured on the screen, since positions within the handle would shift as the row itself
        // moves under the pointer.
        start_ = event->globalPosition().y();
        dragging_ = false;
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!start_) return;
        const double dy = event->globalPosition().y() - *start_;
        // From a press at 100, a move to 102 is ignored and one to 103 starts the drag with dy 3.
        // Once started, small distances are reported as well, so the row can be brought back to
        // where it began.
        if (!dragging_ && std::abs(dy) < dragThreshold) return;
        dragging_ = true;
        changed_(dy);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (!start_ || event->button() != Qt::LeftButton) return;
        const double dy = event->globalPosition().y() - *start_;
        start_.reset();
        // A press without a drag ends silently: ended_ is called only after at least one changed_.
        if (!dragging_) return;
        dragging_ = false;
        ended_(dy);
    }

private:
    std::function<void(double)> changed_;
    std::function<void(double)> ended_;
    std::optional<double> start_;
    bool dragging_ = false;
};

}  // namespace

// Each line after the first adds its height and one gap: two extra times make 3 lines, 2 gaps and
// the padding above and below. A collapsed cue counts as one line. The figures must agree with the
// spacing and margins that the constructor gives its layouts.
int CueRow::height(const SceneCue& cue) {
    const std::size_t extras = cue.collapsed == true ? 0 : cue.extraTimes().size();
    const int lines = 1 + static_cast<int>(extras);
    return lines * lineHeight + (lines - 1) * lineSpacing + 2 * verticalPadding;
}

// The generation is part of the key, so the same id in another show does not meet an old row's
// commit: generation 7 gives "7-" and then the id.
std::string CueRow::key(std::int64_t generation, const UUID& id) { return std::to_string(generation) + "-" + id.text(); }

CueRow::CueRow(ScenesAndConsole& scenes, RowCommits& rowCommits, Prompts& prompts, Table table, const SceneCue& cue,
               std::int64_t generation, QWidget* parent)
    : QWidget(parent),
      scenes_(scenes),
      rowCommits_(rowCommits),
      prompts_(prompts),
      table_(std::move(table)),
      cue_(cue),
      generation_(generation),
      cellsBox_(new QWidget(this)),
      dim_(new QGraphicsOpacityEffect(cellsBox_)),
      dragFade_(new QGraphicsOpacityEffect(this)),
      dot_(new StatusDot(Qt::transparent)) {
    // A widget can carry only one graphics effect, so the armed dimming sits on the inner box and
    // the drag fade on the whole row. The handle and the painted background lie outside the inner
    // box and are not dimmed. With both on, the cells show at 0.7 × 0.6 = 0.42.
    dim_->setOpacity(1);
    dim_->setEnabled(false);
    cellsBox_->setGraphicsEffect(dim_);
    dragFade_->setOpacity(draggedOpacity);
    dragFade_->setEnabled(false);
    setGraphicsEffect(dragFade_);

    // The id is read from cue_ at each call, so after a rebind the handle speaks for the new row.
    handle_ = new DragHandle([this](double dy) { table_.dragChanged(cue_.id, dy); },
                             [this](double dy) { table_.dragEnded(cue_.id, dy); }, this);
    // The handle is in no layout; resizeEvent keeps its height equal to the row's.
    handle_->setGeometry(0, 0, leadingPadding, oneLineHeight);
    handle_->hide();

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(leadingPadding, verticalPadding, trailingPadding, verticalPadding);
    outer->setSpacing(0);
    outer->addWidget(cellsBox_);

    auto* row = new QHBoxLayout(cellsBox_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);

    auto* dotCell = new QWidget;
    dotCell->setFixedSize(liveWidth, dotHeight);
    auto* dotLayout = new QHBoxLayout(dotCell);
    dotLayout->setContentsMargins(0, 0, 0, 0);
    dotLayout->addWidget(dot_, 0, Qt::AlignCenter);
    row->addWidget(dotCell, 0, Qt::AlignTop);

    // Time column: the main line, then the extra times' lines.
    cells_[CueField::time] = textCell(Fonts::mono(13));
    cells_[CueField::time]->setPlaceholderText(QStringLiteral("--:--:--:--"));
    auto* timeColumn = new QWidget;
    timeColumn->setFixedWidth(timeWidth);
    timeLines_ = new QVBoxLayout(timeColumn);
    timeLines_->setContentsMargins(0, 0, 0, 0);
    timeLines_->setSpacing(lineSpacing);
    timeLines_->addLayout(buildMainTimeLine());
    row->addWidget(timeColumn, 0, Qt::AlignTop);

    auto* delayColumn = new QWidget;
    delayColumn->setFixedWidth(delayWidth);
    delayLines_ = new QVBoxLayout(delayColumn);
    delayLines_->setContentsMargins(0, 0, 0, 0);
    delayLines_->setSpacing(lineSpacing);
    // The main time's delay field must stay first in delays_: rebind rekeys the front one and
    // keeps it.
    delays_.push_back(makeDelayField(nullptr));
    delayLines_->addWidget(delays_.front());
    row->addWidget(delayColumn, 0, Qt::AlignTop);

    // Scene number, with its mark inside along the trailing edge.
    cells_[CueField::scene] = textCell(Fonts::mono(13));
    cells_[CueField::scene]->setFixedWidth(sceneWidth);
    // The mark is a child of the field and in no layout, so updateSceneCell has to place it.
    sceneMark_ = new SceneMark(cells_[CueField::scene]);
    row->addWidget(cells_[CueField::scene], 0, Qt::AlignTop);

    lv1_ = new LV1SceneButton;
    connect(lv1_, &QAbstractButton::clicked, this, &CueRow::openLV1Menu);
    // setRow fixes the width on this box, and the button fills it.
    lv1Cell_ = new QWidget;
    auto* lv1Layout = new QVBoxLayout(lv1Cell_);
    lv1Layout->setContentsMargins(0, 0, 0, 0);
    lv1Layout->addWidget(lv1_);
    lv1_->setFixedHeight(lineHeight);
    row->addWidget(lv1Cell_, 0, Qt::AlignTop);

    cells_[CueField::name] = textCell(Fonts::text(13));
    nameCell_ = new QWidget;
    auto* nameLayout = new QVBoxLayout(nameCell_);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->addWidget(cells_[CueField::name]);
    row->addWidget(nameCell_, 0, Qt::AlignTop);

    // The note takes what the other cells leave, down to nothing: they never give way to it.
    cells_[CueField::note] = textCell(Fonts::text(13));
    cells_[CueField::note]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    row->addWidget(cells_[CueField::note], 1, Qt::AlignTop);

    // Sends the row's own copy of the cue, not a number still being typed.
    send_ = new BoxButton(SceneTableTexts::sendTitle(), [this] { scenes_.sendSceneNow(cue_); });
    delete_ = new BoxButton(QStringLiteral("✕"), [this] { scenes_.askDeleteRow(cue_.id); });
    auto* buttons = new QWidget;
    buttons->setFixedWidth(buttonsWidth);
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->setSpacing(buttonGap);
    buttonLayout->addStretch(1);
    buttonLayout->addWidget(send_);
    buttonLayout->addWidget(delete_);
    row->addWidget(buttons, 0, Qt::AlignTop);

    for (std::size_t column = 0; column < cells_.size(); ++column) {
        QLineEdit* field = cells_[column];
        // The filter sees Tab and the arrow keys before the field does. Return is left to the
        // field and comes back through returnPressed.
        field->installEventFilter(this);
        connect(field, &QLineEdit::returnPressed, this, [this, field] { submit(*field); });
    }
    connectTimeField();
    // textChanged also fires for texts set by the program, so the red mark follows those too.
    connect(cells_[CueField::scene], &QLineEdit::textChanged, this, &CueRow::sceneChanged);
    // textEdited fires for typing only, so a text loaded from the table is not written back to it.
    connect(cells_[CueField::note], &QLineEdit::textEdited, this, [this](const QString& text) {
        if (current()) scenes_.setNote(cue_.id, text.toStdString());
    });
    connect(cells_[CueField::name], &QLineEdit::textEdited, this, [this](const QString& text) {
        if (current()) scenes_.setCustomName(cue_.id, text.toStdString());
    });

    retitle();
    loadTexts();
}

CueRow::~CueRow() {
    // The focus leaves while the row is whole: the table hears of it and commits the row.
    if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && isAncestorOf(focused)) focused->clearFocus();
    // Does nothing when a hide event has already committed and removed the row.
    disappear();
}

void CueRow::rebind(const SceneCue& cue, std::int64_t generation) {
    // Must come before cue_ and generation_ change: what was typed belongs to the old cue, and the
    // commit is registered under the old key.
    disappear();
    cue_ = cue;
    generation_ = generation;
    // Makes the next setRow apply widths, handle and fade even if the place is equal to the old
    // one.
    placed_ = false;
    // The extra-time lines are keyed by the row's identity: they are placed anew, from the lines
    // kept. The main time's delay field stays, under the new row's key. The live look follows in
    // setRow.
    removeExtraLines(true);
    delays_.front()->rekey(delayKey(std::nullopt));
    retitle();
    // A text set anew forgets the typing that undo would bring back into another row.
    for (QLineEdit* field : cells_) {
        if (field->isUndoAvailable() || field->isRedoAvailable()) {
            field->setText(field->text());
            field->setCursorPosition(0);
        }
    }
    loadTexts();
    // A row rebound while shown gets no show event to register its commit by.
    if (isVisible()) appear();
}

void CueRow::retitle() {
    handle_->setToolTip(SceneTableTexts::dragHelp());
    cells_[CueField::name]->setToolTip(SceneTableTexts::nameFieldHelp());
}

void CueRow::appear() {
    // Both a show event and rebind can lead here; the flag keeps the row to one registration.
    if (registered_) return;
    registered_ = true;
    rowCommits_.set(key(generation_, cue_.id), [this] { commit(); });
}

void CueRow::disappear() {
    if (!registered_) return;
    // Cleared before the commit, so that a further call arising from it returns at once.
    registered_ = false;
    commit();
    rowCommits_.remove(key(generation_, cue_.id));
}

void CueRow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    appear();
}

void CueRow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    disappear();
}

QLineEdit& CueRow::cell(int column) { return *cells_.at(static_cast<std::size_t>(column)); }

std::optional<int> CueRow::columnOf(const QWidget* widget) const {
    // Only the four text cells count. A delay field or no focus at all gives nullopt, so
    // hasCellFocus is false for those.
    const auto found = std::find(cells_.begin(), cells_.end(), widget);
    if (found == cells_.end()) return std::nullopt;
    return static_cast<int>(found - cells_.begin());
}

bool CueRow::hasCellFocus() const { return columnOf(QApplication::focusWidget()).has_value(); }

// A row made for generation 3 stops writing as soon as the table is at 4.
bool CueRow::current() const { return generation_ == scenes_.sceneTableState().showGeneration; }

// The pointer leads into the table's own vector and may be stale after a setter has run, which is
// why commit looks the cue up again after its writes.
const SceneCue* CueRow::stored() const {
    const std::vector<SceneCue>& cues = scenes_.sceneTableState().cues;
    const auto found = std::find_if(cues.begin(), cues.end(), [&](const SceneCue& cue) { return cue.id == cue_.id; });
    return found == cues.end() ? nullptr : &*found;
}

// A planned cue shows no number; updateSceneCell puts a dash in the placeholder instead.
QString CueRow::sceneText(const SceneCue& cue) const {
    return cue.isPlanned(scenes_.sceneTableState().sceneNames) ? QString() : QString::number(cue.scene);
}

void CueRow::loadTexts() {
    loadTime(cue_);
    cells_[CueField::scene]->setText(sceneText(cue_));
    showText(*cells_[CueField::note], q(cue_.note));
    showText(*cells_[CueField::name], q(cue_.customName.value_or("")));
}

void CueRow::commit() {
    if (!current()) return;
    const SceneCue* row = stored();
    // The cue may have left the table while its widget still exists; the typed text is then
    // dropped.
    if (row == nullptr) return;
    const QString time = cells_[CueField::time]->text();
    // Blank clears the time. A text that is neither blank nor a timecode calls no setter, so the
    // stored time stands and is shown again below.
    if (time.trimmed().isEmpty()) {
        scenes_.clearTime(cue_.id);
    } else if (const std::optional<Timecode> tc = Timecode::parse(time.toStdString())) {
        scenes_.setTime(cue_.id, *tc);
    }
    // A number that does not parse, an empty cell included, leaves the stored scene as it is.
    if (const std::optional<std::int64_t> scene = SceneTableTexts::parseScene(cells_[CueField::scene]->text())) {
        scenes_.setScene(cue_.id, *scene);
    }
    // Whatever was typed, the cells now show what the table holds: a refused text gives way, a
    // short time shows in full, and an emptied time shows the extra time that took its place, so
    // that a further commit cannot clear that one too.
    if (const SceneCue* now = stored()) {
        loadTime(*now);
        const QString scene = sceneText(*now);
        if (cells_[CueField::scene]->text() != scene) cells_[CueField::scene]->setText(scene);
    }
}

void CueRow::submit(QLineEdit& field) {
    // The typed text is stored before the focus leaves, so whatever answers the focus change finds
    // the new value.
    commit();
    field.clearFocus();
}

bool CueRow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const std::optional<int> column = columnOf(static_cast<QWidget*>(watched));
    if (!column) return QWidget::eventFilter(watched, event);
    return keyPressed(*column, *static_cast<QKeyEvent*>(event));
}

bool CueRow::keyPressed(int column, const QKeyEvent& event) {
    const int key = event.key();
    // Up and Down are taken even at the first and last row, where there is no neighbour to go to.
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const std::optional<UUID>& target = key == Qt::Key_Up ? place_.prev : place_.next;
        if (target) table_.focusCell(*target, column);
        return true;
    }
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab) return false;
    // Shift+Tab may arrive as Backtab or as Tab with the modifier; both go back.
    const bool forward = key == Qt::Key_Tab && !event.modifiers().testFlag(Qt::ShiftModifier);
    // Tab moves along the column, to the same cell of the next or previous row, not to the next
    // cell of this one.
    const std::optional<UUID>& target = forward ? place_.next : place_.prev;
    if (target) {
        table_.focusCell(*target, column);
    } else {
        submit(*cells_.at(static_cast<std::size_t>(column)));
    }
    return true;
}

// The cue must have the id the row is bound to, because the commit is registered under it. Another
// cue goes through rebind.
void CueRow::setRow(const SceneCue& cue, const Place& place) {
    // Kept because cue_ is overwritten before the comparisons below need the earlier state.
    const SceneCue old = cue_;
    cue_ = cue;
    const bool placeChanged = !placed_ || place != place_;
    placed_ = true;
    place_ = place;
    const SceneNames& names = scenes_.sceneTableState().sceneNames;
    const bool planned = cue.isPlanned(names);
    const bool plannedChanged = planned != planned_;
    planned_ = planned;
    if (old != cue) {
        // A changed scene number replaces the cell's text even during typing, or a later commit
        // would write the old number back. The other texts wait until no cell of the row has the
        // focus.
        if (old.scene != cue.scene) cells_[CueField::scene]->setText(sceneText(cue));
        if (!hasCellFocus()) loadTexts();
    } else if (plannedChanged && !hasCellFocus()) {
        cells_[CueField::scene]->setText(sceneText(cue));
    }
    if (placeChanged) {
        lv1Cell_->setFixedWidth(place.lv1Width);
        nameCell_->setFixedWidth(place.nameWidth);
        handle_->setVisible(place.handle);
        dragFade_->setEnabled(place.dragged);
        QWidget::update();
    }
    // The updates below read cue_, place_ and planned_, so they come after those are set.
    updateTimeColumn();
    updateSceneCell();
    updateLV1Cell();
    updateLook();
}

void CueRow::updateLook() {
    const bool armed = scenes_.sceneRecallState().scenesArmed;
    const bool live = scenes_.liveRowID() == cue_.id;
    // The font and the repaint are touched only when the live state flips.
    if (live != live_) {
        live_ = live;
        dot_->setColor(live ? Palette::green : QColor(Qt::transparent));
        QFont font = Fonts::mono(13, live ? QFont::Bold : QFont::Normal);
        cells_[CueField::time]->setFont(font);
        QWidget::update();
    }
    // While armed, the live row alone keeps full strength. Otherwise the effect is switched off,
    // not just set to 1, so the cells are painted directly.
    dim_->setEnabled(armed && !live);
    dim_->setOpacity(armed && !live ? armedOpacity : 1);
    for (QLineEdit* field : cells_) field->setEnabled(!armed);
    const std::optional<std::int32_t> destination = scenes_.sceneRecallState().sceneDestination;
    // Sending by hand needs the table disarmed and a destination that is both chosen and present.
    send_->setEnabled(!armed && destination && !scenes_.sceneDestinationMissing());
    delete_->setEnabled(!armed);
    send_->setText(SceneTableTexts::sendTitle());
    const QString help = q(cue_.displayName());
    if (nameCell_->toolTip() != help) nameCell_->setToolTip(help);
}

// An effect that is switched off counts as full opacity, whatever value it holds.
double CueRow::cellsOpacity() const { return dim_->isEnabled() ? dim_->opacity() : 1.0; }

void CueRow::updateSceneCell() {
    QLineEdit& field = *cells_[CueField::scene];
    const bool marked = !planned_ && cue_.isMarked();
    field.setPlaceholderText(planned_ ? QStringLiteral("—") : QString());
    AppStyle::dimText(field, planned_);
    AppStyle::markAttention(field, marked);
    // One mark at a time: planned wins over new, and new over renumbered. A cue renumbered from 12
    // shows "←12".
    if (planned_) {
        sceneMark_->setMark(SceneMark::Kind::planned, SceneTableTexts::planBadge());
    } else if (cue_.markNew == true) {
        sceneMark_->setMark(SceneMark::Kind::added, SceneTableTexts::newMark());
    } else if (cue_.markScene) {
        sceneMark_->setMark(SceneMark::Kind::renumbered, QStringLiteral("←") + QString::number(*cue_.markScene));
    } else {
        sceneMark_->setMark(SceneMark::Kind::none, {});
    }
    const QSize mark = sceneMark_->sizeHint();
    // Placed one pixel from the right edge and centred in height: a mark of 18 by 14 in a field of
    // 60 by 24 goes to x 41, y 5.
    sceneMark_->setGeometry(field.width() - mark.width() - 1, (field.height() - mark.height()) / 2, mark.width(), mark.height());
    // Keeps the digits from running under the mark.
    field.setTextMargins(0, 0, sceneMark_->isVisible() ? mark.width() - 4 : 0, 0);
    const QString help = SceneTableTexts::sceneHelp(planned_, cue_.markNew == true, cue_.markScene);
    if (field.toolTip() != help) field.setToolTip(help);
    // The red mark depends on planned_ as well as on the text, so it is judged again even if the
    // text has not changed.
    sceneChanged();
}

void CueRow::sceneChanged() {
    // Red while the typed text could not be stored; an empty planned row asks for nothing.
    const QString text = cells_[CueField::scene]->text();
    const bool bad = text.isEmpty() ? !planned_ : !SceneTableTexts::parseScene(text);
    AppStyle::markBad(*cells_[CueField::scene], bad);
}

QString CueRow::sceneMark() const { return sceneMark_->text(); }

std::vector<std::pair<std::int64_t, QString>> CueRow::lv1MenuItems() const {
    std::vector<std::pair<std::int64_t, QString>> items;
    for (const auto& [number, name] : scenes_.sceneTableState().sceneNames) {
        // Stopping here instead of skipping relies on the names coming in rising order of number:
        // of 3, 128 and 129 the first two are listed.
        if (number > highestMenuScene) break;
        items.emplace_back(number, QString::number(number) + QStringLiteral("  ") + q(name));
    }
    return items;
}

void CueRow::chooseScene(std::int64_t scene) {
    if (!current()) return;
    scenes_.setScene(cue_.id, scene);
    // The cell must show the chosen number at once, since the next commit reads the scene from its
    // text.
    cells_[CueField::scene]->setText(QString::number(scene));
    // Setting a text does not fire textEdited, so the stored own name is cleared by the call
    // below. The scene's own name then shows through the placeholder.
    cells_[CueField::name]->setText({});
    scenes_.setCustomName(cue_.id, "");
}

void CueRow::openLV1Menu() {
    auto* menu = new QMenu(this);
    // popup returns at once, so the menu has to outlive this function; it deletes itself on
    // closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& [number, label] : lv1MenuItems()) {
        menu->addAction(label, this, [this, number] { chooseScene(number); });
    }
    menu->popup(lv1_->mapToGlobal(QPoint(0, lv1_->height())));
}

void CueRow::updateLV1Cell() {
    const SceneNames& names = scenes_.sceneTableState().sceneNames;
    std::optional<std::string> name;
    // A name stored with the cue comes before the one the console's list has for its number.
    if (cue_.sceneName && !cue_.sceneName->empty()) {
        name = cue_.sceneName;
    } else if (const auto found = names.find(cue_.scene); found != names.end()) {
        name = found->second;
    }
    const bool byName = scenes_.sceneRecallState().sceneDestination == SceneRecallState::networkDestination;
    // Duplicates count only when scenes go over the network: with scenes 3 and 7 both called Intro
    // the count is 2, for another destination 0.
    const int duplicates = name && byName ? static_cast<int>(std::count_if(names.begin(), names.end(), [&](const auto& entry) {
                                                 return entry.second == *name;
                                             }))
                                          : 0;
    LV1SceneButton::Look look;
    look.menu = !names.empty();
    look.duplicates = look.menu ? duplicates : 0;
    // Without a scene list there is nothing to choose from, so the button is dim and disabled, and
    // shows a dash where no name is known.
    if (!look.menu) {
        look.name = name ? q(*name) : QStringLiteral("—");
        look.ink = Palette::dim;
        look.outline = Palette::line;
    } else {
        look.name = name ? q(*name) : QStringLiteral("?");
        // The first matching case wins: a name problem is red even on a planned row, and planned
        // comes before the amber of a changed or repeated name.
        if (cue_.hasNameProblem(names)) {
            look.ink = look.outline = Palette::red;
        } else if (planned_) {
            look.ink = look.outline = Palette::dim;
            look.dashed = true;
        } else if (cue_.markName || duplicates > 1) {
            look.ink = look.outline = Palette::amber;
        } else {
            look.ink = Palette::text;
            look.outline = Palette::line;
        }
    }
    lv1_->setLook(look);
    // An empty own name shows the console's name in the placeholder's colour.
    const QString placeholder = name ? q(*name) : QString();
    if (cells_[CueField::name]->placeholderText() != placeholder) cells_[CueField::name]->setPlaceholderText(placeholder);
    lv1_->setEnabled(look.menu && !scenes_.sceneRecallState().scenesArmed);
    const QString help = look.menu ? SceneTableTexts::lv1Help(duplicates, cue_.markName, name) : QString();
    if (lv1_->toolTip() != help) lv1_->setToolTip(help);
}

void CueRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // CueRow::height(cue) hides the widget's own height(), hence the qualified call.
    handle_->setGeometry(0, 0, leadingPadding, QWidget::height());
}

void CueRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The order matters: the translucent green lies over the drag background, and the separator
    // comes last so that neither covers it.
    if (place_.dragged) painter.fillRect(rect(), Palette::line);
    if (live_) {
        painter.fillRect(QRect(0, 0, liveBarWidth, QWidget::height()), Palette::green);
        QColor fill = Palette::green;
        fill.setAlphaF(liveFillOpacity);
        // Starts after the solid bar, so the two greens do not overlap.
        painter.fillRect(QRect(liveBarWidth, 0, width() - liveBarWidth, QWidget::height()), fill);
    }
    QColor separator = Palette::line;
    separator.setAlphaF(separatorOpacity);
    painter.fillRect(QRect(0, QWidget::height() - 1, width(), 1), separator);
}

}  // namespace tickwell
