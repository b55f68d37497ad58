/*
 * Turns the model's data and the mouse's gestures into one child widget per lane, with an overlay
 * on top. refresh() is the hub: it reads the layout, brings the shared snapshots up to date, hands
 * each lane view a fresh canvas and then recomputes the overlays. The hover and left-button
 * handlers pass positions to the editor together with lay_, the layout of the latest refresh, and
 * then call afterEvent(), which refreshes and tells the model. pressAt_ is set from a left press
 * to its release and separates dragging from hovering.
 */
#include "views/timeline/lanes/LanesArea.hpp"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

#include "faders/FaderTimeline.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/TimelineColors.hpp"
#include "views/timeline/lanes/LaneView.hpp"

namespace tickwell {

// The overlays above the lanes; it takes no mouse events, so everything acts on the lanes.
class LanesArea::Overlay : public QWidget {
public:
    // Keeps a reference, not a copy: refresh() assigns new overlays in place and calls update(),
    // and the next paint reads them from there.
    explicit Overlay(const LaneOverlays& overlays, QWidget* parent) : QWidget(parent), overlays_(overlays) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        overlays_.paint(painter);
    }

private:
    const LaneOverlays& overlays_;
};

namespace {

template <class T>
LanesCanvas::Shared<T> share(T value) {
    return std::make_shared<const T>(std::move(value));
}

}  // namespace

LanesArea::LanesArea(TimelineModel& model, const ModifierSource& keys, LanesFrame& frame, QWidget* parent)
    : QWidget(parent), model_(model), state_(model.state()), settings_(model.settings()), frame_(frame),
      editor_(model, model.state(), keys, frame), overlay_(new Overlay(overlays_, this)) {
    setMouseTracking(true);
    connect(&model_, &TimelineModel::showChanged, this, &LanesArea::modelChanged);
    refresh();
}

LanesArea::~LanesArea() = default;

void LanesArea::modelChanged(StateGroups groups) {
    using G = StateGroup;
    // The data the lanes draw, the scene times, the console's values and the language.
    if (groups & (G::automation | G::levels | G::timeline | G::consoleValues | G::sceneTable | G::preferences)) refresh();
}

void LanesArea::updateShared(int fps) {
    const bool showShape = settings_.showShape();
    // Scene and marker times are converted to seconds with fps, and the shapes depend on the
    // setting, so either change rebuilds the snapshots even at an unchanged revision.
    if (shared_.rev != model_.timelineRev() || shared_.fps != fps || shared_.showShape != showShape) {
        shared_.rev = model_.timelineRev();
        shared_.fps = fps;
        shared_.showShape = showShape;
        const AutomationState& automation = model_.automation();
        const LevelsState& levels = model_.levels();
        std::unordered_map<FaderTrack, std::vector<FaderPoint>> points;
        // Sorted out by track once, keeping the source order, so that a lane later takes its list
        // by one lookup and a pointer copy.
        for (const FaderPoint& point : automation.faderPoints) points[point.track].push_back(point);
        shared_.points.clear();
        for (auto& [track, list] : points) shared_.points[track] = share(std::move(list));
        std::unordered_map<FaderTrack, std::vector<MuteCue>> mutes;
        for (const MuteCue& cue : automation.muteCues) mutes[cue.track].push_back(cue);
        shared_.mutes.clear();
        for (auto& [track, list] : mutes) shared_.mutes[track] = share(std::move(list));
        std::unordered_map<FaderTrack, std::vector<AudioWave>> waves;
        for (const AudioWave& wave : levels.audioWaves) {
            if (wave.lane) waves[*wave.lane].push_back(wave);
        }
        shared_.waves.clear();
        for (auto& [track, list] : waves) shared_.waves[track] = share(std::move(list));
        shared_.recLines.clear();
        for (const auto& [track, line] : model_.timelineState().recPreview) shared_.recLines[track] = share(line);
        std::vector<LevelTake> inputs = levels.inputTakes;
        if (levels.inputLive) inputs.push_back(*levels.inputLive);
        shared_.inputs = share(std::move(inputs));
        std::vector<LevelTake> shapes;
        if (showShape) {
            shapes = levels.levelTakes;
            if (levels.levelLive) shapes.push_back(*levels.levelLive);
        }
        shared_.shapes = share(std::move(shapes));
        shared_.setup = share(automation.faderSetup);
        std::vector<double> sceneTimes;
        for (const SceneRecallTime& firing : model_.sceneRecallTimes()) {
            sceneTimes.push_back(FaderTimeline::seconds(firing.tc, fps));
        }
        shared_.sceneTimes = share(std::move(sceneTimes));
        std::vector<LanesCanvas::MarkerLine> markers;
        for (const TimeMarker& marker : automation.faderSetup.markers) {
            markers.push_back({FaderTimeline::seconds(marker.tc, fps), markerColor(marker.color)});
        }
        shared_.markerLines = share(std::move(markers));
    }
    // One set for every lane, kept while the selection stays, so that comparing lanes stays cheap.
    const std::unordered_set<UUID>& selected = state_.selection.selectedDots;
    if (!shared_.selected || *shared_.selected != selected) shared_.selected = share(selected);
}

LanesCanvas LanesArea::canvasFor(const LaneBand& band, int fps) const {
    const FaderTrack& track = band.track;
    // A track without an entry yields a null pointer, which the console check below relies on.
    auto entry = [&track](const auto& map) {
        const auto found = map.find(track);
        return found == map.end() ? typename std::decay_t<decltype(map)>::mapped_type{} : found->second;
    };
    LanesCanvas canvas;
    // With top 0 the canvas is in the view's own coordinates, and a lane that only moves, say from
    // 40 to 80, stays equal and is not painted again.
    canvas.lay = {track, 0, band.h, band.strip};
    canvas.viewStart = state_.window.viewStart;
    canvas.span = state_.window.span;
    canvas.width = state_.window.width;
    canvas.f = fps;
    canvas.rev = shared_.rev;
    canvas.pts = entry(shared_.points);
    canvas.cursorT = state_.cursor.editCursor;
    canvas.recLine = entry(shared_.recLines);
    canvas.laneWaves = entry(shared_.waves);
    canvas.inputs = shared_.inputs;
    canvas.gain = settings_.waveGain();
    canvas.shapes = shared_.shapes;
    if (state_.drag.drawTrack == track) {
        for (const TimelineViewState::DrawSample& sample : state_.drag.drawPts) canvas.preview.push_back({sample.t, sample.pos});
        canvas.previewTrack = track;
    }
    canvas.dotsSel = shared_.selected;
    canvas.mutes = entry(shared_.mutes);
    // The paint reaches this lane only while the current drag is a MuteDrag on its track;
    // otherwise paint and pt stay empty.
    if (state_.drag.kind) {
        const std::optional<TimelineViewState::MutePaint>& paint = state_.drag.mutePaint;
        if (const auto* mute = std::get_if<MuteDrag>(&*state_.drag.kind); mute && mute->track == track && paint) {
            canvas.paint = LanesCanvas::MutePaint{paint->from, paint->to, paint->on};
            canvas.pt = track;
        }
    }
    canvas.setup = shared_.setup;
    // Unlike the mute paint, this one may span several lanes; each lane it covers gets the full
    // track list, so adding a track changes the digest of them all.
    if (const auto& paint = state_.drag.freePaint;
        paint && std::find(paint->tracks.begin(), paint->tracks.end(), track) != paint->tracks.end()) {
        canvas.fp = LanesCanvas::AreaPaint{paint->tracks, paint->from, paint->to, paint->free, paint->mute};
    }
    for (const TimelineViewState::FreeSpan& span : state_.selection.selectedFree) {
        if (span.track == track) canvas.selFree.push_back({span.track, span.from, span.to, span.mute});
    }
    canvas.sceneTimes = shared_.sceneTimes;
    canvas.markerLines = shared_.markerLines;
    canvas.selected = state_.selection.selectedLanes.contains(track);
    // Must run before fillEmpty(): a null pts means the track has no points, and afterwards the
    // list is never null, so the console value would never be set.
    if (!canvas.pts) {
        const auto& values = model_.consoleValues().consoleValues;
        if (const auto value = values.find(track); value != values.end()) canvas.console = value->second;
    }
    canvas.estonian = isEstonian();
    canvas.fillEmpty();
    return canvas;
}

void LanesArea::refresh() {
    const int fps = model_.fps();
    lay_ = model_.layout();
    updateShared(fps);
    std::unordered_map<FaderTrack, LaneView*> kept;
    for (const LaneBand& band : lay_) {
        // The lookup leaves a null for a track seen for the first time, which then gets its
        // widget; known tracks keep theirs along with its picture.
        LaneView*& view = views_[band.track];
        if (!view) {
            view = new LaneView(this);
            // A child added to a parent already on screen stays hidden until shown.
            view->show();
        }
        view->setGeometry(0, static_cast<int>(band.top), width(), static_cast<int>(band.h));
        view->setCanvas(canvasFor(band, fps));
        kept[band.track] = view;
    }
    // Views of tracks that left the layout go here, before views_ is replaced and their pointers
    // are lost; deleting a child also takes it off its parent.
    for (auto& [track, view] : views_) {
        if (!kept.contains(track)) delete view;
    }
    views_ = std::move(kept);
    setMinimumHeight(static_cast<int>(LaneLayout::totalHeight(lay_)));
    overlay_->setGeometry(rect());
    // New lane views are stacked above earlier children, so the overlay is raised again after
    // them.
    overlay_->raise();
    LaneOverlays overlays = LaneOverlays::of(state_, model_.automation(), editor_.hits(), lay_, fps);
    if (!(overlays == overlays_)) {
        overlays_ = std::move(overlays);
        overlay_->update();
    }
}

// Follows lay_ because views_ is a hash map without a useful order.
std::vector<const LaneView*> LanesArea::laneViews() const {
    std::vector<const LaneView*> views;
    for (const LaneBand& band : lay_) {
        if (const auto found = views_.find(band.track); found != views_.end()) views.push_back(found->second);
    }
    return views;
}

// Reads pressAt_ unchecked, so it may be called only while a press is held; the pair is the press
// point and the current one.
LaneEditor::DragValue LanesArea::dragValue(QPointF at) const {
    return {{pressAt_->x(), pressAt_->y()}, {at.x(), at.y()}};
}

// Refreshing first means that whoever touched() tells finds the lanes and overlays already
// rebuilt.
void LanesArea::afterEvent() {
    refresh();
    using Change = TimelineViewModel::Change;
    model_.touched(Change::selection | Change::hover | Change::drag | Change::cursor | Change::tools);
}

void LanesArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressAt_ = event->position();
    // A press is already a drag of no length: start and current point are the same, so the editor
    // hears of a click before any movement.
    editor_.dragChanged(dragValue(event->position()), lay_);
    afterEvent();
}

void LanesArea::mouseMoveEvent(QMouseEvent* event) {
    if (pressAt_) editor_.dragChanged(dragValue(event->position()), lay_);
    else editor_.hover(ViewPoint{event->position().x(), event->position().y()}, lay_);
    afterEvent();
}

void LanesArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressAt_) return QWidget::mouseReleaseEvent(event);
    // dragValue() still needs the press point, so it is cleared only afterwards.
    editor_.dragEnded(dragValue(event->position()), lay_);
    pressAt_.reset();
    afterEvent();
}

void LanesArea::contextMenuEvent(QContextMenuEvent* event) {
    if (pressAt_) return QWidget::contextMenuEvent(event);
    const QPoint at = event->pos();
    frame_.showLanesMenu(event->globalPos(), editor_.hits().targetsHit(at.x(), at.y(), lay_));
    afterEvent();
}

void LanesArea::leaveEvent(QEvent* event) {
    // Leaving with the button held keeps the drag alive; otherwise the hover is cleared, since no
    // further move would do it.
    if (!pressAt_) {
        editor_.hover(std::nullopt, lay_);
        afterEvent();
    }
    QWidget::leaveEvent(event);
}

// refresh() passes the new width on to the lane views and the overlay, which have no Qt layout to
// size them.
void LanesArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refresh();
}

}  // namespace tickwell
