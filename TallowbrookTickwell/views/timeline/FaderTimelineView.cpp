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

#include "faders/FaderRecording.hpp"
#include "views/common/Rule.hpp"
#include "views/timeline/AddFaderButton.hpp"
#include "views/timeline/AutoScroller.hpp"
#include "views/timeline/EmptyTimelineHint.hpp"
#include "views/timeline/FaderPlayhead.hpp"
#include "views/timeline/FilledCell.hpp"
#include "views/timeline/HiddenChannelsBar.hpp"
#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/RowClipboard.hpp"
#include "views/timeline/TimelineCommands.hpp"
#include "views/timeline/TimeWindow.hpp"
#include "views/timeline/MarkersLane.hpp"
#include "views/timeline/TimelineHeader.hpp"
#include "views/timeline/TimelineTexts.hpp"
#include "views/timeline/TimelineToolbar.hpp"
#include "views/timeline/TimelineUndo.hpp"
#include "views/timeline/WaveFileRows.hpp"
#include "views/timeline/WidthHandle.hpp"
#include "views/timeline/WindowPlaceWatch.hpp"
#include "views/timeline/lanes/LanesArea.hpp"
#include "views/timeline/names/NamesColumn.hpp"

namespace tickwell {

namespace {

constexpr int lanesPage = 0;
constexpr int hintPage = 1;

template <class Layout>
Layout* bare(QWidget* owner) {
    auto* layout = new Layout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

}  // namespace

FaderTimelineView::FaderTimelineView(Controller& controller, QWidget* parent)
    : QWidget(parent),
      c_(controller),
      settings_(controller.viewSettings()),
      scroller_(std::make_unique<AutoScroller>(*this)),
      commands_(std::make_unique<TimelineCommands>(*this)),
      showGeneration_(controller.sceneTableState().showGeneration),
      toolbarPlace_(new QWidget),
      header_(new TimelineHeader(*this)),
      waveRows_(new QWidget),
      hiddenBar_(new HiddenChannelsBar(*this)),
      lower_(new QStackedWidget),
      scroll_(new QScrollArea),
      namesPlace_(new QWidget),
      lanesPlace_(new QWidget),
      addFader_(new AddFaderButton(*this)),
      hint_(new EmptyTimelineHint(*this)) {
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
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget;
    auto* stack = bare<QVBoxLayout>(content);
    lanesRow_ = new QWidget;
    auto* row = bare<QHBoxLayout>(lanesRow_);
    namesPlace_->setToolTip(TimelineTexts::namesHelp());
    bare<QVBoxLayout>(namesPlace_)->addWidget(new NamesColumn(*this));
    row->addWidget(namesPlace_);
    auto* divider = new FilledCell(Palette::line, false, false);
    divider->setFixedWidth(1);
    row->addWidget(divider);
    bare<QVBoxLayout>(lanesPlace_);
    row->addWidget(lanesPlace_, 1);
    lanesHandle_ = new WidthHandle(*this, lanesRow_);
    stack->addWidget(lanesRow_);
    addRow_ = new QWidget;
    auto* addLayout = new QHBoxLayout(addRow_);
    addLayout->setContentsMargins(6, 6, 6, 6);
    addLayout->addWidget(addFader_);
    addLayout->addStretch(1);
    stack->addWidget(addRow_, 0, Qt::AlignLeft);
    stack->addStretch(1);
    scroll_->setWidget(content);
    playhead_ = new FaderPlayhead(*this, true, page);
    page->installEventFilter(this);
    lower_->insertWidget(lanesPage, page);
    lower_->insertWidget(hintPage, hint_);
    scroller_->setScrollView(scroll_);
    lanesWatch_ = std::make_unique<WindowPlaceWatch>(*scroll_->viewport(), [this] { noteFrameInWindow(); });
    placeLanesArea();

    header_->timeColumn()->installEventFilter(this);
    connect(&c_, &Controller::changed, this, &FaderTimelineView::modelChanged);
    toolbar->addWidget(new TimelineToolbar(*this));
    markersPlace()->layout()->addWidget(new MarkersLane(*this));
    waveRows_->layout()->addWidget(new WaveFileRows(*this));
    relayout();
}

FaderTimelineView::~FaderTimelineView() = default;

void FaderTimelineView::placeLanesArea() {
    auto* area = new LanesArea(
        c_, state_, settings_, modifiers_,
        LanesArea::Frame{
            .layout = [this] { return layout(); },
            .touched = [this] { touched(Change::selection | Change::hover | Change::drag | Change::cursor | Change::tools); },
            .hooks = {.fps = [this] { return fps(); },
                      .engineSeconds = [this] { return engineSeconds(); },
                      .startAutoScroll = [this](const std::vector<LaneBand>& lay) { startAutoScroll(lay); },
                      .finishDrag = [this] { finishDrag(); },
                      .setCursor = {},
                      .doubleClickInterval =
                          std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval())},
            .contextMenu = [this](const QPoint& global, std::vector<HoverTarget> targets) {
                commands_->menus().showPointsMenu(global, std::move(targets), this);
            },
        });
    LaneEditor& editor = area->editor();
    TimelineContext::LaneHooks& hooks = commands_->hooks();
    hooks.copySelectedPoints = [&editor] { editor.copySelectedPoints(); };
    hooks.paste = [&editor](std::optional<FaderTrack> onto) { editor.paste(onto); };
    hooks.addPoint = [&editor](ViewPoint at, const std::vector<LaneBand>& lay) { return editor.addPoint(at.x, at.y, lay); };
    hooks.updateAddGhost = [&editor](bool down) { editor.updateAddGhost(down); };
    lanesPlace_->layout()->addWidget(area);
    connect(this, &FaderTimelineView::viewChanged, area, &LanesArea::refresh);
}

void FaderTimelineView::touched(Changes what) {
    if (what.testFlag(Change::window)) TimeWindow::clampView(state_);
    if (what.testFlag(Change::lanes)) relayout();
    Q_EMIT viewChanged(what);
}

int FaderTimelineView::fps() const { return TimeWindow::fps(c_.liveClock().snapshot().rate, c_.automationState().faderSetup); }

std::optional<double> FaderTimelineView::engineSeconds() const {
    return TimeWindow::engineSeconds(c_.liveClock().snapshot(), fps());
}

std::vector<FaderTrack> FaderTimelineView::lanes() const { return LaneLayout::lanes(c_.automationState()); }

std::vector<LaneBand> FaderTimelineView::layout() const { return LaneLayout::layout(c_.automationState(), settings_); }

double FaderTimelineView::namesWidth() const { return settings_.namesWidth(); }

double FaderTimelineView::timeAtX(double x) const { return TimeWindow::timeAtX(state_, x); }

double FaderTimelineView::xAtTime(double t) const { return TimeWindow::xAtTime(state_, t); }

double FaderTimelineView::cursorTime() const { return TimeWindow::cursorTime(state_, engineSeconds()); }

void FaderTimelineView::fitToContent() {
    TimeWindow::fitToContent(state_, c_.automationState().faderPoints, c_.levelsState().levelTakes, fps());
    touched(Change::window);
}

void FaderTimelineView::zoom(double factor, std::optional<double> anchor) {
    TimeWindow::zoom(state_, factor, anchor);
    touched(Change::window);
}

std::optional<double> FaderTimelineView::zoomAnchor() const { return TimeWindow::zoomAnchor(state_, engineSeconds()); }

void FaderTimelineView::setEditCursor(double t) {
    TimeWindow::setEditCursor(state_, t, fps());
    touched(Change::cursor);
}

void FaderTimelineView::setFollow(bool follow) {
    if (follow == state_.follow) return;
    state_.follow = follow;
    if (follow) {
        const std::optional<double> t = engineSeconds() ? engineSeconds() : state_.editCursor;
        if (t) state_.viewStart = *t - 0.1 * state_.span;
    }
    touched(Change::tools | Change::window);
}

void FaderTimelineView::setDrawMode(bool on) {
    if (on == state_.drawMode) return;
    state_.drawMode = on;
    state_.readout.reset();
    state_.hoverDot.reset();
    if (on) state_.freeMode = false;
    touched(Change::tools | Change::hover);
}

void FaderTimelineView::setFreeMode(bool on) {
    if (on == state_.freeMode) return;
    state_.freeMode = on;
    state_.readout.reset();
    state_.hoverDot.reset();
    if (on) {
        state_.drawMode = false;
        state_.selectedDots.clear();
    }
    touched(Change::tools | Change::hover | Change::selection);
}

void FaderTimelineView::pushUndo() { TimelineUndo::pushUndo(c_); }

void FaderTimelineView::undo() {
    TimelineUndo::undo(c_, state_);
    touched(Change::selection);
}

void FaderTimelineView::deleteSelectedPoints() {
    TimelineUndo::deleteSelectedPoints(c_, state_);
    touched(Change::selection);
}

void FaderTimelineView::laneMenuDeleteRows(const FaderTrack& clicked) {
    TimelineUndo::laneMenuDeleteRows(c_, state_, clicked);
    touched(Change::selection);
}

void FaderTimelineView::copyRowAutomation(const FaderTrack& track) {
    if (std::optional<Clip> clip = RowClipboard::copyRow(c_.automationState().faderPoints, track, fps())) state_.clip = std::move(clip);
}

std::vector<std::pair<FaderTrack, FaderTrack>> FaderTimelineView::pasteTargets(const std::vector<Clip::Item>& items) const {
    return RowClipboard::pasteTargets(items, lanes(), state_.selectedLanes);
}

void FaderTimelineView::addLane(const FaderTrack& track) {
    if (!track.isSend()) {
        const std::vector<FaderTrack>& hidden = c_.automationState().faderSetup.hidden;
        if (std::find(hidden.begin(), hidden.end(), track) != hidden.end()) {
            c_.unhideTracks({track});
        } else {
            c_.addFaderRow(track);
        }
    } else {
        c_.setSendRow(track, true);
    }
    state_.selectedLanes = {track};
    state_.laneAnchor = track;
    state_.laneCursor = track;
    touched(Change::selection);
}

void FaderTimelineView::addMarkerAndRename() {
    const int rate = fps();
    const std::optional<double> engine = engineSeconds();
    const bool running = c_.liveClock().snapshot().state == LockState::running;
    double t = state_.viewStart + state_.span / 2;
    if (running && engine) {
        t = *engine;
    } else if (state_.editCursor) {
        t = *state_.editCursor;
    } else if (engine) {
        t = *engine;
    }
    const Timecode tc = FaderRecording::adding(Timecode{}, std::max(t, 0.0), rate);
    const double time = TimeWindow::seconds(tc, rate);
    if (time < state_.viewStart || time > state_.viewStart + state_.span) {
        state_.viewStart = time - 0.1 * state_.span;
        state_.follow = false;
    }
    const UUID id = c_.addMarker(tc);
    state_.renaming = id;
    state_.renameText.clear();
    for (const TimeMarker& marker : c_.automationState().faderSetup.markers) {
        if (marker.id == id) state_.renameText = marker.name;
    }
    touched(Change::window | Change::tools | Change::markers);
}

void FaderTimelineView::finishDrag() {
    state_.drag.reset();
    if (!state_.drawMode) state_.readout.reset();
    stopAutoScroll();
    c_.endFaderEditing();
    touched(Change::drag | Change::hover);
}

void FaderTimelineView::startAutoScroll(const std::vector<LaneBand>& lay) { scroller_->start(lay); }

void FaderTimelineView::stopAutoScroll() { scroller_->stop(); }

QWidget* FaderTimelineView::markersPlace() const { return header_->markersPlace(); }

bool FaderTimelineView::showsLanes() const { return lower_->currentIndex() == lanesPage; }

void FaderTimelineView::modelChanged(Controller::Groups groups) {
    if (groups.testFlag(Controller::Group::sceneTable) && c_.sceneTableState().showGeneration != showGeneration_) {
        showGeneration_ = c_.sceneTableState().showGeneration;
        showGenerationChanged();
    }
    if (groups.testAnyFlags(Controller::Group::automation | Controller::Group::levels)) relayout();
}

void FaderTimelineView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setUpOnAppear();
    commands_->events().installMonitors(*this);
}

void FaderTimelineView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    commands_->events().removeMonitors();
}

void FaderTimelineView::keyPressEvent(QKeyEvent* event) {
    if (!commands_->keys().handleKeyPress(*event)) QWidget::keyPressEvent(event);
}

void FaderTimelineView::setUpOnAppear() {
    if (!state_.fitted) {
        state_.fitted = true;
        if (!c_.automationState().faderPoints.empty()) {
            TimeWindow::fitToContent(state_, c_.automationState().faderPoints, c_.levelsState().levelTakes, fps());
        } else if (const std::optional<double> engine = engineSeconds()) {
            state_.viewStart = *engine - 5;
        }
    }
    c_.addRowsForAutomatedTracks();
    touched(Change::window);
}

void FaderTimelineView::showGenerationChanged() {
    TimeWindow::fitToContent(state_, c_.automationState().faderPoints, c_.levelsState().levelTakes, fps());
    c_.addRowsForAutomatedTracks();
    state_.selectedDots.clear();
    state_.selectedLanes.clear();
    touched(Change::window | Change::selection);
}

void FaderTimelineView::relayout() {
    const std::vector<LaneBand> bands = layout();
    const int names = static_cast<int>(namesWidth());
    const int height = static_cast<int>(std::ceil(LaneLayout::totalHeight(bands)));
    namesPlace_->setFixedWidth(names);
    lanesRow_->setFixedHeight(height);
    lanesHandle_->place(names, height);
    addRow_->setFixedWidth(names);
    const bool any = !bands.empty();
    lower_->setCurrentIndex(any ? lanesPage : hintPage);
    header_->setScrollBarRoom(any ? scroll_->verticalScrollBar()->sizeHint().width() : 0);
    hiddenBar_->setVisible(!c_.automationState().faderSetup.hidden.empty());
    placePlayhead();
}

void FaderTimelineView::measureWidth() {
    const double width = std::max(static_cast<double>(header_->timeColumn()->width()), 100.0);
    if (width == state_.width) return;
    state_.width = width;
    touched(Change::window);
}

void FaderTimelineView::placePlayhead() {
    const int left = static_cast<int>(namesWidth()) + 1;
    const QWidget* viewport = scroll_->viewport();
    playhead_->setGeometry(left, 0, std::max(viewport->width() - left, 0), viewport->height());
    playhead_->raise();
}

void FaderTimelineView::noteFrameInWindow() {
    const QWidget* lanes = scroll_->viewport();
    const QPoint at = lanes->mapTo(lanes->window(), QPoint(0, 0));
    state_.frameInWindow = ViewRect{static_cast<double>(at.x()), static_cast<double>(at.y()),
                                    static_cast<double>(lanes->width()), static_cast<double>(lanes->height())};
}

bool FaderTimelineView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == header_->timeColumn()) measureWidth();
        else placePlayhead();
    }
    return QWidget::eventFilter(watched, event);
}

void FaderTimelineView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    state_.focused = true;
}

void FaderTimelineView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    state_.focused = false;
}

}  // namespace tickwell
