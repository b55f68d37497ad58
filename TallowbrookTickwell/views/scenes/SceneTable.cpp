/*
 * Keeps the table's rows, header, toolbar and footer in step with the scenes area's state. A
 * change signal leads to refresh, whose row part turns the cues and the sort snapshot into
 * displayed_, a list of cue indices, and hands one key per index to the lazy rows; their callbacks
 * find the cue again through displayed_. One measured width, tableWidth_, sets the columns of both
 * rows and header. Focus, drag and scroll times are kept here as view state, and they decide when
 * a row commits and whether the table may scroll to a new live row.
 */
#include "views/scenes/SceneTable.hpp"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/controller/ScenesAndConsole.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/ColumnLines.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/LazyRows.hpp"
#include "views/common/Palette.hpp"
#include "views/common/Rule.hpp"
#include "views/scenes/CueRow.hpp"
#include "views/scenes/SceneTableFooter.hpp"
#include "views/scenes/SceneTableHeader.hpp"
#include "views/scenes/SceneTableTexts.hpp"
#include "views/scenes/SceneTableToolbar.hpp"
#include "views/scenes/ScenesLayout.hpp"

namespace tickwell {

using namespace std::chrono_literals;
using SceneTableOrder::SortKey;

namespace {

constexpr auto hintTime = 3s;
constexpr auto userScrollQuiet = 10s;
// Longer than autoScrollMs, so that the bar's movement during the table's own scroll is not
// counted as the engineer's.
constexpr auto autoScrollGrace = 800ms;
constexpr int autoScrollMs = 250;
constexpr int hintPadding = 12;
constexpr int hintBottom = 6;
constexpr int emptyPadding = 24;
// The drop line's colour: a light blue that no other part of the window uses.
constexpr QColor dropColor(108, 182, 255);
constexpr int dropHeight = 2;

// A widget of a text cell: its row's focus key.
std::optional<CueField> fieldOf(QWidget* widget) {
    // The search starts at the widget itself and climbs to the first row around it. A widget in a
    // row that has no column there gives nothing, as does null or a widget outside the rows.
    for (QWidget* parent = widget; parent != nullptr; parent = parent->parentWidget()) {
        if (auto* row = qobject_cast<CueRow*>(parent)) {
            const std::optional<int> column = row->columnOf(widget);
            if (!column) return std::nullopt;
            return CueField{.id = row->id(), .column = *column};
        }
    }
    return std::nullopt;
}

bool isText(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

}  // namespace

SceneTable::SceneTable(Areas areas, QWidget* parent)
    : QWidget(parent),
      scenes_(areas.scenes),
      rowCommits_(areas.rowCommits),
      prompts_(areas.prompts),
      toolbar_(new SceneTableToolbar(areas.scenes, areas.io, areas.showFiles, areas.viewSettings, [this] {
          // Both go together: the header's arrow is drawn from sort_, while the rows are ordered
          // by sortedIDs_ alone.
          sort_.reset();
          sortedIDs_.clear();
          refresh();
      })),
      header_(new SceneTableHeader([this](SortKey key) { headerClicked(key); })),
      headerStrip_(new QWidget),
      hint_(Labels::make(Fonts::text(12, QFont::Medium), Palette::amber)),
      rule_(horizontalRule()),
      empty_(Labels::make(Fonts::text(13), Palette::dim)),
      footer_(new SceneTableFooter(areas.scenes, areas.showFiles)),
      generation_(areas.scenes.sceneTableState().showGeneration),
      estonian_(isEstonian()) {
    // Narrower than its columns, the table scrolls sideways rather than widening the tab.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    // The make callback below keeps its own copy, since this local is gone when the constructor
    // returns.
    const CueRow::Table table{
        .focusCell = [this](const UUID& id, int column) { focusCell(id, column); },
        .dragChanged = [this](const UUID& id, double offset) { dragChanged(id, offset); },
        .dragEnded = [this](const UUID& id, double offset) { dragEnded(id, offset); },
    };
    // Each callback gets a position as shown, not an index into the cues. With displayed_ = {2, 0,
    // 1}, row 0 shows cue 2, so every lookup goes through displayed_.
    rows_ = new LazyRows(CueRow::oneLineHeight, 0, 0,
                         {.make = [this, table](std::size_t row) -> QWidget* {
                              return new CueRow(scenes_, rowCommits_, prompts_, table, scenes_.sceneTableState().cues.at(displayed_.at(row)), generation_);
                          },
                          .update = [this](QWidget& widget, std::size_t row) {
                              const std::vector<SceneCue>& cues = scenes_.sceneTableState().cues;
                              const SceneCue& cue = cues.at(displayed_.at(row));
                              // Rows cannot be moved by hand while the console's order is followed
                              // or scenes are armed, so the handle is left out then. The previous
                              // and next ids are the neighbours as shown, with none at the two
                              // ends.
                              const bool locked = scenes_.consoleState().followLV1Order && scenes_.lv1HasScenes();
                              static_cast<CueRow&>(widget).setRow(
                                  cue, {.prev = row > 0 ? std::optional(cues[displayed_[row - 1]].id) : std::nullopt,
                                        .next = row + 1 < displayed_.size() ? std::optional(cues[displayed_[row + 1]].id) : std::nullopt,
                                        .lv1Width = ScenesLayout::lv1ColumnWidth(tableWidth_),
                                        .nameWidth = ScenesLayout::nameColumnWidth(tableWidth_),
                                        .handle = !scenes_.sceneRecallState().scenesArmed && !locked,
                                        .dragged = draggedRow_ == cue.id});
                          },
                          .height = [this](std::size_t row) {
                              return CueRow::height(scenes_.sceneTableState().cues.at(displayed_.at(row)));
                          },
                          .rebind = [this](QWidget& widget, std::size_t row) {
                              static_cast<CueRow&>(widget).rebind(scenes_.sceneTableState().cues.at(displayed_.at(row)), generation_);
                          }});
    rows_->setMinimumRowsWidth(ScenesLayout::narrowestTableWidth());
    // Over the rows in view: the lines move with the rows when they scroll sideways.
    lines_ = new ColumnLines(
        [this](qreal) {
            // The lines are drawn in the viewport's coordinates, the column positions count from
            // the table's left edge: a column line at 300 is drawn at 260 when the rows are
            // scrolled by 40.
            const qreal shift = rows_->horizontalScrollBar()->value();
            std::vector<qreal> xs;
            for (qreal x : ScenesLayout::columnLineXs(tableWidth_)) xs.push_back(x - shift);
            return xs;
        },
        rows_);
    dropLine_ = new QWidget(rows_);
    // The line lies above the rows, so mouse events have to pass through it to them.
    dropLine_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dropLine_->setAutoFillBackground(true);
    QPalette drop = dropLine_->palette();
    drop.setColor(QPalette::Window, dropColor);
    dropLine_->setPalette(drop);
    dropLine_->hide();
    // A vertical scroll bar that appears narrows the viewport without resizing the table, so
    // resizeEvent alone would miss the new width.
    rows_->viewport()->installEventFilter(this);
    connect(rows_->verticalScrollBar(), &QScrollBar::valueChanged, this, &SceneTable::scrolled);
    connect(rows_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        placeHeader();
        placeOverlays();
    });
    // The header scrolls sideways with the rows, inside a strip that clips it.
    header_->setParent(headerStrip_);
    // Setting a parent hides a widget in Qt, so the header has to be shown again. No layout
    // manages it in the strip: placeHeader sets its geometry, and the strip needs a fixed height.
    header_->show();
    headerStrip_->setFixedHeight(header_->sizeHint().height());

    hint_->setWordWrap(true);
    hint_->setContentsMargins(hintPadding, 0, hintPadding, hintBottom);
    hint_->hide();
    empty_->setWordWrap(true);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setContentsMargins(emptyPadding, 0, emptyPadding, 0);
    empty_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(toolbar_);
    stack->addWidget(headerStrip_);
    stack->addWidget(hint_);
    stack->addWidget(rule_);
    // Both take the spare height, but refresh shows just one of them at a time.
    stack->addWidget(empty_, 1);
    stack->addWidget(rows_, 1);
    stack->addWidget(footer_);

    // The signal covers the whole application, so a cell also counts as left when the focus goes
    // to a widget outside the table.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
    connect(&scenes_, &ScenesAndConsole::changed, this, [this](StateGroups groups) {
        using G = StateGroup;
        // Handled before the refresh below: emptying the keys drops the rows, and the refresh,
        // which also answers to preferences, sets them again.
        if (groups.testFlag(G::preferences) && isEstonian() != estonian_) {
            estonian_ = isEstonian();
            header_->retitle();
            Labels::setText(*hint_, SceneTableTexts::followHint());
            // Rows bound anew speak the new language in every tooltip.
            rows_->setKeys({});
        }
        if (groups.testAnyFlags(G::sceneTable | G::sceneRecall | G::sceneRecallStatus | G::console | G::show | G::preferences)) {
            refresh();
        } else if (groups.testFlag(G::engine)) {
            // An engine change on its own leaves the rows as they are.
            toolbar_->refresh();
        }
    });
    hint_->setText(SceneTableTexts::followHint());
    // Set before the first refresh, so that the row already live is not taken for a change and
    // scrolled to.
    liveRow_ = scenes_.liveRowID();
    refresh();
}

SceneTable::~SceneTable() {
    // The rows go after this object: their last focus change and commits must not reach it.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(&scenes_, nullptr, this, nullptr);
    if (undoInstalled_) qApp->removeEventFilter(this);
}

std::string SceneTable::keyOf(const UUID& id) const { return CueRow::key(generation_, id); }

void SceneTable::refresh() {
    const SceneTableState& state = scenes_.sceneTableState();
    if (state.showGeneration != generation_) {
        // Another show: its rows are new rows, in their own order.
        generation_ = state.showGeneration;
        sort_.reset();
        sortedIDs_.clear();
    }
    toolbar_->refresh();
    footer_->refresh();
    Labels::setText(*empty_, SceneTableTexts::emptyTable(scenes_.lv1HasScenes()));
    // Decided before refreshRows, because measuredWidth takes its width from a different widget
    // when the rows are hidden.
    empty_->setVisible(state.cues.empty());
    rows_->setVisible(!state.cues.empty());
    refreshRows();
    const std::optional<UUID> live = scenes_.liveRowID();
    // Only a change of the live row scrolls the table, and only after refreshRows, when displayed_
    // can hold the new row. The id is stored even if followLiveRow then declines, so a skipped
    // scroll is not made up by later refreshes.
    if (live != liveRow_) {
        liveRow_ = live;
        followLiveRow(live);
    }
}

void SceneTable::refreshRows() {
    // A scroll bar that comes or goes while the rows are set changes the table's width, which
    // sets the rows again with the new column widths.
    if (refreshing_) {
        // A call from within the loop only leaves this flag; the outer call then runs another
        // pass.
        again_ = true;
        return;
    }
    refreshing_ = true;
    const std::vector<SceneCue>& cues = scenes_.sceneTableState().cues;
    // Runs until the width settles. From a width of 800, a scroll bar may bring the measure to
    // 785: the pass stores 785 and repeats, the next one measures 785 again and ends.
    do {
        again_ = false;
        // Must be filled before setKeys, whose callbacks index into it.
        displayed_ = SceneTableOrder::displayedRows(cues, sortedIDs_);
        std::vector<std::string> keys;
        keys.reserve(displayed_.size());
        for (std::size_t index : displayed_) keys.push_back(keyOf(cues[index].id));
        rows_->setKeys(std::move(keys));
        const int width = measuredWidth();
        if (width > 0 && width != tableWidth_) {
            tableWidth_ = width;
            again_ = true;
        }
    } while (again_);
    refreshing_ = false;
    placeHeader();
    placeOverlays();
}

// Without visible rows the header strip stands in for them, so the header can still be laid out
// over an empty table. Zero means that there is no width yet, and callers then keep the old one.
int SceneTable::measuredWidth() const {
    if (rows_->isVisible()) return rows_->rowsWidth();
    const int width = headerStrip_->width();
    return width > 0 ? std::max(width, ScenesLayout::narrowestTableWidth()) : 0;
}

void SceneTable::measure() {
    const int width = measuredWidth();
    // A change of height alone does not set the rows again. The new width is not stored here, for
    // refreshRows must see the difference to store it and run its second pass.
    if (width <= 0 || width == tableWidth_) return;
    refreshRows();
}

void SceneTable::placeHeader() {
    // Over the rows' columns, and as wide as the rows and the scroll bar beside them.
    const int bar = rows_->isVisible() ? rows_->width() - rows_->viewport()->width() : 0;
    const int shift = rows_->isVisible() ? rows_->horizontalScrollBar()->value() : 0;
    // With a table of 1000, a bar of 15 and a scroll of 40, the header runs from -40 to 975 in the
    // strip, which cuts off the part left of 0.
    header_->setGeometry(-shift, 0, tableWidth_ + bar, headerStrip_->height());
    // Comes after setGeometry, because arrange reads the header's own width to find the room
    // beside the columns.
    header_->arrange(tableWidth_, sort_);
}

void SceneTable::placeOverlays() {
    // The overlays are children of rows_, beside its viewport, so they are placed by the
    // viewport's geometry and raised above it.
    const QRect area = rows_->viewport()->geometry();
    lines_->setGeometry(area);
    lines_->raise();
    lines_->update();
    const std::optional<int> gap = dropGap();
    dropLine_->setVisible(gap.has_value());
    if (gap) {
        // Counts every row at the one-line height. Were that 30, gap 2 at a scroll of 20 would
        // give 2 * 30 - 1 - 20 = 39, so the two-pixel line straddles the row edge at 40.
        const int y = *gap * CueRow::oneLineHeight - 1 - rows_->verticalScrollBar()->value();
        dropLine_->setGeometry(area.x(), area.y() + y, area.width(), dropHeight);
        dropLine_->raise();
    }
}

std::vector<UUID> SceneTable::displayedIDs() const {
    const std::vector<SceneCue>& cues = scenes_.sceneTableState().cues;
    std::vector<UUID> ids;
    ids.reserve(displayed_.size());
    for (std::size_t index : displayed_) ids.push_back(cues[index].id);
    return ids;
}

// The cast holds because the make callback builds nothing but CueRow. The result is null for a row
// without a widget, so callers test it.
CueRow* SceneTable::row(const UUID& id) const { return static_cast<CueRow*>(rows_->widget(keyOf(id))); }

// --- Order ---

void SceneTable::headerClicked(SortKey key) {
    // While the console sets the order, a click changes no sort and only explains why.
    if (scenes_.consoleState().followLV1Order && scenes_.lv1HasScenes()) {
        showFollowHint();
        return;
    }
    sort_ = SceneTableOrder::toggled(sort_, key);
    // This is the one place that takes the snapshot. When toggled gives no sort, the snapshot is
    // emptied with it.
    sortedIDs_ = sort_ ? SceneTableOrder::sortedIDs(scenes_.sceneTableState().cues, *sort_) : std::vector<UUID>{};
    refreshRows();
}

void SceneTable::showFollowHint() {
    hint_->show();
    // With this as its context, the timer does nothing once the table is gone.
    QTimer::singleShot(hintTime, this, [this] { hint_->hide(); });
}

// Asks isHidden and not isVisible, which would be false whenever the window itself is not shown.
bool SceneTable::followHintShown() const { return !hint_->isHidden(); }

// --- Focus ---

void SceneTable::focusChanged(QWidget* now) {
    const std::optional<CueField> next = fieldOf(now);
    const std::optional<CueField> previous = focus_;
    // Stored before the commit, so that whatever the commit sets off already sees the new focus.
    focus_ = next;
    // Leaving a cell, for another row, another cell of the row, or anything else, commits its row.
    if (previous && previous != next) {
        // The row left may have lost its widget in the meantime.
        if (CueRow* left = row(previous->id)) left->commit();
    }
}

void SceneTable::focusCell(const UUID& id, int column) {
    // Must come first: rows are made only while in view, so a row further off would have no cell
    // to focus.
    rows_->ensureVisible(keyOf(id));
    if (CueRow* target = row(id)) target->cell(column).setFocus(Qt::TabFocusReason);
}

// --- Dragging ---

void SceneTable::dragChanged(const UUID& id, double offset) {
    draggedRow_ = id;
    dragOffset_ = offset;
    // Moves the row with the pointer; refreshRows then marks it as dragged and places the drop
    // line anew.
    rows_->setShift(keyOf(id), static_cast<int>(std::lround(offset)));
    refreshRows();
}

void SceneTable::dragEnded(const UUID& id, double offset) {
    const std::vector<UUID> shown = displayedIDs();
    const auto at = std::find(shown.begin(), shown.end(), id);
    const int delta = SceneTableOrder::dragRows(offset, CueRow::oneLineHeight);
    // The drag is cleared before the reorder, so that a refresh set off by it no longer draws the
    // row as dragged.
    draggedRow_.reset();
    dragOffset_ = 0;
    rows_->setShift(std::nullopt, 0);
    // A row dropped back in its own place keeps the sort, and one that vanished during the drag
    // moves nothing.
    if (delta != 0 && at != shown.end()) {
        // The move is made in the order shown, which then becomes the rows' own order, so the sort
        // has nothing left to do.
        scenes_.reorderRows(SceneCue::moved(shown, static_cast<int>(at - shown.begin()), delta));
        sort_.reset();
        sortedIDs_.clear();
    }
    refreshRows();
}

std::optional<int> SceneTable::dropGap() const {
    if (!draggedRow_) return std::nullopt;
    const std::vector<UUID> shown = displayedIDs();
    const auto at = std::find(shown.begin(), shown.end(), *draggedRow_);
    if (at == shown.end()) return std::nullopt;
    // Uses the same dragRows count as dragEnded, so the line marks where the row would land.
    return SceneCue::dropGap(static_cast<int>(at - shown.begin()), SceneTableOrder::dragRows(dragOffset_, CueRow::oneLineHeight),
                             static_cast<int>(shown.size()));
}

// --- Following the live row ---

void SceneTable::scrolled(int value) {
    const Clock::time_point now = Clock::now();
    // Steps of a single unit are ignored, as is anything within the grace after the table's own
    // scroll: a movement 600 ms after it does not count, one at 900 ms does.
    if (std::abs(value - scrollValue_) > 1 && now - autoScrolledAt_ > autoScrollGrace) userScrolledAt_ = now;
    scrollValue_ = value;
    placeOverlays();
}

void SceneTable::followLiveRow(const std::optional<UUID>& id) {
    if (!id || focus_ || draggedRow_) return;
    const Clock::time_point now = Clock::now();
    if (now - userScrolledAt_ <= userScrollQuiet) return;
    const std::vector<UUID> shown = displayedIDs();
    const auto at = std::find(shown.begin(), shown.end(), *id);
    if (at == shown.end()) return;
    const int viewport = rows_->viewport()->height();
    // Without a height there is no view to test the row against.
    if (viewport <= 0) return;
    // Counted at the one-line height, as if no row showed extra times.
    const int top = static_cast<int>(at - shown.begin()) * CueRow::oneLineHeight;
    const int scroll = rows_->verticalScrollBar()->value();
    // The whole row must be in view. If rows were 30 high, row 12 would span 360 to 390 and stay
    // put in a view from 100 to 400, but not in one from 370.
    if (top >= scroll && top + CueRow::oneLineHeight <= viewport + scroll) return;
    // Noted before centreOn, since the scroll bar may report its first movement during that call.
    autoScrolledAt_ = now;
    rows_->centreOn(keyOf(*id), autoScrollMs);
}

// --- Ctrl+Z ---

bool SceneTable::undoKey(const QKeyEvent& event) {
    // The modifiers must match exactly, so Ctrl+Shift+Z passes through.
    if (event.modifiers() != Qt::ControlModifier) return false;
    if (event.key() != Qt::Key_Z) return false;
    if (QApplication::activeModalWidget() != nullptr) return false;
    // Text fields keep Ctrl+Z for their own undo.
    if (isText(QApplication::focusWidget())) return false;
    if (scenes_.sceneTableState().deletedRows.empty()) return false;
    if (scenes_.sceneRecallState().scenesArmed) return false;
    scenes_.undoDeleteRow();
    return true;
}

bool SceneTable::eventFilter(QObject* watched, QEvent* event) {
    // One filter serves two watched objects: the viewport for its size, and the application, while
    // the table is shown, for Ctrl+Z.
    if (watched == rows_->viewport()) {
        if (event->type() == QEvent::Resize) {
            measure();
            // Repeated after measure, which returns early when only the height changed and then
            // places nothing.
            placeHeader();
            placeOverlays();
        }
        return false;
    }
    // Answering true stops the key here, so the focused widget never gets it.
    if (event->type() == QEvent::KeyPress && undoKey(*static_cast<QKeyEvent*>(event))) return true;
    return QWidget::eventFilter(watched, event);
}

void SceneTable::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (undoInstalled_) return;
    // Installed only while the table is shown, so that Ctrl+Z pressed elsewhere does not bring
    // back rows out of sight.
    qApp->installEventFilter(this);
    undoInstalled_ = true;
}

void SceneTable::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!undoInstalled_) return;
    qApp->removeEventFilter(this);
    undoInstalled_ = false;
}

void SceneTable::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Needed besides the viewport's filter: with the rows hidden, the width comes from the header
    // strip.
    measure();
    placeHeader();
    placeOverlays();
}

}  // namespace tickwell
