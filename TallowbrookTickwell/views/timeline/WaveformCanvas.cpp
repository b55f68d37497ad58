/*
 * Draws one wave, looked up in the model by id at each paint, and turns a left drag into new
 * starts for it. A press only notes the position. The first move that is long enough pushes the
 * undo step and notes the start; it and later moves are reckoned from those two values until the
 * release clears them.
 */
#include "views/timeline/WaveformCanvas.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/LanguageFlag.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/WaveRowEdits.hpp"
#include "waves/PeakPyramid.hpp"

namespace tickwell {

namespace {

constexpr double dragDistance = 3;

}  // namespace

WaveformCanvas::WaveformCanvas(TimelineModel& model, UUID wave, QWidget* parent)
    : QWidget(parent), model_(model), wave_(wave) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setToolTip(localized(QStringLiteral("Drag to move the file in time."), QStringLiteral("Lohista, et faili ajas nihutada.")));
}

void WaveformCanvas::setView(const WaveformDrawing::Window& window, double gain) {
    if (window == window_ && gain == gain_) return;
    window_ = window;
    gain_ = gain;
    update();
}

void WaveformCanvas::paintEvent(QPaintEvent*) {
    const AudioWave* wave = WaveRowEdits::find(model_.levels().audioWaves, wave_);
    // The wave can leave the list while this canvas still exists; nothing is drawn then.
    if (!wave) return;
    QPainter painter(this);
    painter.setClipRect(rect());
    WaveformDrawing::paint(painter, size(), *wave, window_, gain_, PeakPyramid::shared());
}

void WaveformCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressAt_ = event->position();
    orig_.reset();
}

void WaveformCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!pressAt_) return;
    const QPointF d = event->position() - *pressAt_;
    if (!orig_) {
        const AudioWave* wave = WaveRowEdits::find(model_.levels().audioWaves, wave_);
        // A plain click must leave no undo step, so the step waits for the distance: 2 points
        // right and 2 down make about 2.8 and do not start a move.
        if (!wave || std::hypot(d.x(), d.y()) < dragDistance) return;
        // The first change of a move: one undo step for all of it.
        model_.pushUndo();
        orig_ = wave->take.start;
    }
    // `d` is the whole way from the press, so it is added to the noted start; adding it to the
    // current start would count earlier moves twice.
    model_.setAudioWaveStart(wave_, WaveRowEdits::movedStart(*orig_, d.x(), window_.span, window_.width));
    Q_EMIT moved();
}

void WaveformCanvas::mouseReleaseEvent(QMouseEvent*) {
    pressAt_.reset();
    orig_.reset();
}

}  // namespace tickwell
