/*
 * Builds the timeline's widget tree in the constructor, then keeps its geometry in step with the
 * model. View-state changes arrive through `changed` and show data through `showChanged`; both can
 * lead to relayout(), which reads the lane bands, picks the lanes or the hint and sizes the
 * pieces. Resizes go the other way: eventFilter() writes the time column's width into the view
 * state or places the playhead again. Lane operations asked for by keys and menus pass to the
 * lanes area's editor. Construction order matters, because Qt calls slots in the order they were
 * connected and relayout() uses pieces that must already exist.
 */
#include "views/timeline/FaderTimelineView.hpp"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyleHints>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "views/common/Rule.hpp"
#include "views/timeline/AddFaderButton.hpp"
#include "views/timeline/AutoScroller.hpp"
#include "views/timeline/EmptyTimelineHint.hpp"
#include "views/timeline/FaderPlayhead.hpp"
#include "views/timeline/FilledCell.hpp"
#include "views/timeline/HiddenChannelsBar.hpp"
#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/TimelineCommands.hpp"
#include "views/timeline/MarkersLane.hpp"
#include "views/timeline/TimelineHeader.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/TimelineTexts.hpp"
#include "views/timeline/TimelineToolbar.hpp"
#include "views/timeline/WaveFileRows.hpp"
#include "views/timeline/WidthHandle.hpp"
#include "views/timeline/WindowPlaceWatch.hpp"
#include "views/timeline/lanes/LanesArea.hpp"
#include "views/timeline/names/NamesColumn.hpp"

namespace tickwell {

namespace {

// Page indices in `lower_`: the insertWidget calls, relayout() and showsLanes() must agree on
// them.
constexpr int lanesPage = 0;
constexpr int hintPage = 1;

// Installs a layout on `owner` without the style's default margins and gaps, which would push
// neighbouring rows and columns apart.
template <class Layout>
Layout* bare(QWidget* owner) {
    auto* layout = new Layout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

}  // namespace

// `model_` is declared before `commands_`, so it exists when the commands take their reference.
// The cast to LaneCommands is made here because that base is private, and make_unique could not
// convert to it.
FaderTimelineView::FaderTimelineView(Controller& controller, QWidget* parent)
    : QWidget(parent),
      model_(std::make_unique<TimelineModel>(controller)),
      commands_(std::make_unique<TimelineCommands>(*model_, static_cast<LaneCommands&>(*this))),
      toolbarPlace_(new QWidget),
      waveRows_(new QWidget),
      lower_(new QStackedWidget),
      scroll_(new QScrollArea),
      namesPlace_(new QWidget),
      lanesPlace_(new QWidget) {
    // The layout follows the lanes before any piece hears of their change.
    connect(model_.get(), &TimelineViewModel::changed, this, [this](TimelineViewModel::Changes what) {
        // relayout() uses the header, handle and playhead without null checks, so no lanes change
        // may be emitted before they are built below.
        if (what.testFlag(TimelineViewModel::Change::lanes)) relayout();
    });
    header_ = new TimelineHeader(*model_);
    hiddenBar_ = new HiddenChannelsBar(*model_);
    addFader_ = new AddFaderButton(*model_);
    hint_ = new EmptyTimelineHint(*model_);
    setFocusPolicy(Qt::StrongFocus);
    auto* column = bare<QVBoxLayout>(this);
    auto* toolbar = new QHBoxLayout(toolbarPlace_);
    toolbar->setContentsMargins(12, 8, 12, 8);
    column->addWidget(toolbarPlace_);
    column->addWidget(horizontalRule());
    column->addWidget(header_);
    column->addWidget(horizontalRule());
    bare<QVBoxLayout>(waveRows_);
    column->addWidget(waveRows_);
    column->addWidget(hiddenBar_);
    column->addWidget(lower_, 1);

    // The lanes: names column, divider and lanes area side by side, then the Add fader row, in
    // the timeline's one vertical scroller, under the playhead.
    auto* page = new QWidget;
    bare<QVBoxLayout>(page)->addWidget(scroll_);
    scroll_->setFrameShape(QFrame::NoFrame);
    // A press in the lanes or on a name gives the keyboard focus to the timeline itself: a
    // scroller with the focus would take the arrow keys for scrolling.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the bar always present, the viewport keeps its width whether or not the lanes overflow,
    // and the header can reserve a fixed room for it.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget;
    auto* stack = bare<QVBoxLayout>(content);
    lanesRow_ = new QWidget;
    auto* row = bare<QHBoxLayout>(lanesRow_);
    namesPlace_->setToolTip(TimelineTexts::namesHelp());
    bare<QVBoxLayout>(namesPlace_)->addWidget(new NamesColumn(*model_, commands_->menus()));
    row->addWidget(namesPlace_);
    auto* divider = new FilledCell(Palette::line, false, false);
    divider->setFixedWidth(1);
    row->addWidget(divider);
    bare<QVBoxLayout>(lanesPlace_);
    row->addWidget(lanesPlace_, 1);
    // The handle is a child of the row but not in its layout: relayout() places it by hand at the
    // names column's edge.
    lanesHandle_ = new WidthHandle(*model_, lanesRow_);
    stack->addWidget(lanesRow_);
    addRow_ = new QWidget;
    auto* addLayout = new QHBoxLayout(addRow_);
    addLayout->setContentsMargins(6, 6, 6, 6);
    addLayout->addWidget(addFader_);
    addLayout->addStretch(1);
    stack->addWidget(addRow_, 0, Qt::AlignLeft);
    // Takes up the spare height, so that short lanes stay at the top with the Add fader row right
    // below them.
    stack->addStretch(1);
    scroll_->setWidget(content);
    // A child of the page, not of the scrolled content, so the playhead stays put while the lanes
    // scroll beneath it.
    playhead_ = new FaderPlayhead(*model_, true, page);
    // Installed once the playhead exists, because the filter answers a resize of the page by
    // placing it.
    page->installEventFilter(this);
    lower_->insertWidget(lanesPage, page);
    lower_->insertWidget(hintPage, hint_);
    model_->autoScroller().setScrollView(scroll_);
    lanesWatch_ = std::make_unique<WindowPlaceWatch>(*scroll_->viewport(), [this] { noteFrameInWindow(); });
    placeLanesArea();

    header_->timeColumn()->installEventFilter(this);
    // HiddenChannelsBar connected to this signal in its own constructor, so its count is refreshed
    // before relayout() shows or hides the bar.
    connect(model_.get(), &TimelineModel::showChanged, this, &FaderTimelineView::modelChanged);
    toolbar->addWidget(new TimelineToolbar(*model_));
    header_->markersPlace()->layout()->addWidget(new MarkersLane(*model_));
    waveRows_->layout()->addWidget(new WaveFileRows(*model_));
    // Gives the finished tree its first sizes and chooses the first page; it has to come after
    // every piece it touches.
    relayout();
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
FaderTimelineView::~FaderTimelineView() = default;

void FaderTimelineView::placeLanesArea() {
    // `lanesArea_` is set only once the LanesArea constructor returns, so that constructor must
    // not call back into setLanesCursor().
    lanesArea_ = new LanesArea(*model_, model_->modifiers(), *this);
    lanesPlace_->layout()->addWidget(lanesArea_);
    // Connected after the relayout slot, so the lanes refresh when their row already has its new
    // height.
    connect(model_.get(), &TimelineViewModel::changed, lanesArea_, &LanesArea::refresh);
}

void FaderTimelineView::setLanesCursor(LanesFrame::Cursor cursor) {
    switch (cursor) {
        case LanesFrame::Cursor::arrow: lanesArea_->setCursor(Qt::ArrowCursor); break;
        case LanesFrame::Cursor::resizeLeftRight: lanesArea_->setCursor(Qt::SizeHorCursor); break;
        case LanesFrame::Cursor::resizeUpDown: lanesArea_->setCursor(Qt::SizeVerCursor); break;
    }
}

TimelineClock::time_point FaderTimelineView::now() const { return TimelineClock::now(); }

std::chrono::milliseconds FaderTimelineView::doubleClickInterval() const {
    return std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

void FaderTimelineView::showLanesMenu(const QPoint& global, std::vector<HoverTarget> targets) {
    commands_->menus().showPointsMenu(global, std::move(targets), this);
}

void FaderTimelineView::copySelectedPoints() { lanesArea_->editor().copySelectedPoints(); }

void FaderTimelineView::paste(std::optional<FaderTrack> onto) { lanesArea_->editor().paste(onto); }

bool FaderTimelineView::addPoint(ViewPoint at, const std::vector<LaneBand>& layout) {
    return lanesArea_->editor().addPoint(at.x, at.y, layout);
}

void FaderTimelineView::updateAddGhost(bool ctrlDown) { lanesArea_->editor().updateAddGhost(ctrlDown); }

// The rows' start field of a lane's audio file commits as the waveform rows' own field does.
void FaderTimelineView::commitWaveStart() { WaveFileRows::commitWaveStart(*model_); }

bool FaderTimelineView::showsLanes() const { return lower_->currentIndex() == lanesPage; }

// The two tests are independent: a change carrying both groups updates the scene table first, and
// relayout() then reads the bands.
void FaderTimelineView::modelChanged(StateGroups groups) {
    if (groups.testFlag(StateGroup::sceneTable)) model_->sceneTableChanged();
    if (groups.testAnyFlags(StateGroup::automation | StateGroup::levels)) relayout();
}

// appeared() runs on every show, not just the first. The event monitors are installed here and
// removed in hideEvent(), so they do not outlast the time the view is shown.
void FaderTimelineView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_->appeared();
    commands_->events().installMonitors(*this);
}

void FaderTimelineView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    commands_->events().removeMonitors();
}

// A key the commands don't handle goes to QWidget, which ignores it so that the parent can have
// it.
void FaderTimelineView::keyPressEvent(QKeyEvent* event) {
    if (!commands_->keys().handleKeyPress(*event)) QWidget::keyPressEvent(event);
}

void FaderTimelineView::relayout() {
    const std::vector<LaneBand> bands = model_->layout();
    const int names = static_cast<int>(model_->namesWidth());
    // Rounded up so that the last lane is not cut off: a total of 240.4 gives a row 241 high.
    const int height = static_cast<int>(std::ceil(LaneLayout::totalHeight(bands)));
    namesPlace_->setFixedWidth(names);
    lanesRow_->setFixedHeight(height);
    lanesHandle_->place(names, height);
    addRow_->setFixedWidth(names);
    const bool any = !bands.empty();
    lower_->setCurrentIndex(any ? lanesPage : hintPage);
    // Keeps the header's columns level with the lanes, which lose this width to the scroll bar.
    // The hint page has no such bar, so the room is 0 there.
    header_->setScrollBarRoom(any ? scroll_->verticalScrollBar()->sizeHint().width() : 0);
    hiddenBar_->setVisible(!model_->automation().faderSetup.hidden.empty());
    placePlayhead();
}

void FaderTimelineView::measureWidth() {
    // The stored width never falls below 100: a column 60 wide is recorded as 100.0, one 640 wide
    // as 640.0.
    const double width = std::max(static_cast<double>(header_->timeColumn()->width()), 100.0);
    TimelineViewState& state = model_->state();
    // An unchanged width is not announced, which spares the listeners a needless update.
    if (width == state.window.width) return;
    state.window.width = width;
    model_->touched(TimelineViewModel::Change::window);
}

void FaderTimelineView::placePlayhead() {
    // The extra 1 is the divider. With names 180 wide and a viewport of 900, the playhead starts
    // at 181 and is 719 wide; a viewport narrower than the names column gives width 0, not a
    // negative one.
    const int left = static_cast<int>(model_->namesWidth()) + 1;
    const QWidget* viewport = scroll_->viewport();
    playhead_->setGeometry(left, 0, std::max(viewport->width() - left, 0), viewport->height());
    playhead_->raise();
}

// Stores the viewport's rectangle in the coordinates of its top-level window. It is the visible
// part of the lanes, not their full scrolled height, and it is written without a touched() call.
void FaderTimelineView::noteFrameInWindow() {
    const QWidget* lanes = scroll_->viewport();
    const QPoint at = lanes->mapTo(lanes->window(), QPoint(0, 0));
    model_->state().frameInWindow = ViewRect{static_cast<double>(at.x()), static_cast<double>(at.y()),
                                             static_cast<double>(lanes->width()), static_cast<double>(lanes->height())};
}

// Only observes: the result comes from QWidget, so the watched widget still gets its resize.
// Whatever is not the time column counts as the page, so watching a further widget here needs its
// own branch.
bool FaderTimelineView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == header_->timeColumn()) measureWidth();
        else placePlayhead();
    }
    return QWidget::eventFilter(watched, event);
}

void FaderTimelineView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    model_->state().focused = true;
}

void FaderTimelineView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    model_->state().focused = false;
}

}  // namespace tickwell
