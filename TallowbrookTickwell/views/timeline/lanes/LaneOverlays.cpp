/*
 * Turns the timeline's view state into a plain value of shapes, then draws that value over the
 * lanes. `of` does the lookups: it matches the hovered id and edge to a lane, converts times and
 * levels to view coordinates, and leaves an optional empty when its target can't be placed.
 * `paint` draws from the stored fields and looks up no state of its own. Its blocks run from back
 * to front, so moving one changes what covers what.
 */
#include "views/timeline/lanes/LaneOverlays.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "app/controller/AutomationState.hpp"
#include "faders/FaderLaw.hpp"
#include "faders/FaderTimeline.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/timeline/TimeWindow.hpp"
#include "views/timeline/lanes/LaneGeometry.hpp"
#include "views/timeline/lanes/LaneHits.hpp"
#include "views/timeline/lanes/LaneIcons.hpp"

namespace tickwell {

namespace {

// Works on its own copy, so the palette's colour keeps its alpha. The opacity replaces the alpha
// and does not scale it.
QColor at(QColor colour, double opacity) {
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

QRectF rectOf(const ViewRect& r) { return QRectF(r.x, r.y, r.width, r.height); }

// Needs both the edge's hit zone and its lane, and gives nothing when either is absent. The grip
// sits 2 above the zone's bottom and is at most 20 high: a zone 50 high gives a grip of 20, one 16
// high gives 12, which leaves 2 free at both ends.
std::optional<LaneOverlays::EdgeGrip> edgeGrip(const AreaEdge& edge, const LaneHits& hits, const std::vector<LaneBand>& lay) {
    const std::optional<ViewRect> zone = hits.edgeRect(edge, lay);
    const std::optional<LaneBand> lane = LaneHits::laneOf(edge.track, lay);
    if (!zone || !lane) return std::nullopt;
    const QRectF g = rectOf(*zone);
    // The mute strip is the lowest `strip` points of the lane, so the line of a mute edge starts
    // at the strip's top and not at the lane's.
    const double lineTop = edge.mute ? lane->top + lane->h - lane->strip : lane->top;
    const double gh = std::min(g.height() - 4, 20.0);
    return LaneOverlays::EdgeGrip{QRectF(g.center().x() - 0.75, lineTop, 1.5, g.bottom() - lineTop),
                                  QRectF(g.center().x() - 4.5, g.bottom() - gh - 2, 9, gh)};
}

std::optional<LaneOverlays::Dot> hoveredDot(const TimelineViewState& state, const AutomationState& automation,
                                            const std::vector<LaneBand>& lay, int fps) {
    // The hover holds only an id. An id that matches no point in the list, or whose strip has no
    // lane in `lay`, gives no dot.
    if (!state.hover.dot) return std::nullopt;
    const auto& points = automation.faderPoints;
    const auto point =
        std::find_if(points.begin(), points.end(), [&](const FaderPoint& p) { return p.id == *state.hover.dot; });
    if (point == points.end()) return std::nullopt;
    const std::optional<LaneBand> lane = LaneHits::laneOf(point->track, lay);
    if (!lane) return std::nullopt;
    const double x = TimeWindow::xAtTime(state.window, FaderTimeline::seconds(point->tc, fps));
    const double y = LaneGeometry::y(*lane, FaderLaw::position(point->level));
    return LaneOverlays::Dot{{x, y}, state.selection.selectedDots.contains(point->id)};
}

}  // namespace

LaneOverlays LaneOverlays::of(const TimelineViewState& state, const AutomationState& automation, const LaneHits& hits,
                              const std::vector<LaneBand>& lay, int fps) {
    LaneOverlays overlays;
    overlays.rubber = TimeWindow::rubberRect(state.window, state.drag);
    if (state.hover.readout) {
        const ViewPoint p = state.hover.readout->at;
        // Sits 12 right of the pointer and 26 above it, held inside the view: with a width of 800,
        // a pointer at (700, 10) puts the corner at (630, 0) instead of (712, -16).
        overlays.readout =
            Readout{{std::min(p.x + 12, state.window.width - 170), std::max(p.y - 26, 0.0)}, state.hover.readout->text};
    }
    if (state.hover.edge) overlays.edge = edgeGrip(*state.hover.edge, hits, lay);
    overlays.ghost = state.hover.addGhost;
    overlays.dot = hoveredDot(state, automation, lay, fps);
    return overlays;
}

void LaneOverlays::paint(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (rubber) {
        const QRectF r = rectOf(*rubber);
        painter.fillRect(r, at(Palette::amber, 0.12));
        painter.setPen(QPen(Palette::amber, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
    }
    if (readout) {
        const QFont font = Fonts::mono(11);
        const QFontMetricsF metrics(font);
        const QString text = QString::fromStdString(readout->text);
        const QRectF box(readout->at.x, readout->at.y, metrics.horizontalAdvance(text) + 10, metrics.height() + 4);
        QPainterPath frame;
        // Half a point in on each side, so that the 1-point outline centred on this path stays
        // within the box.
        frame.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter.fillPath(frame, Palette::control);
        painter.strokePath(frame, QPen(Palette::line, 1));
        painter.setFont(font);
        painter.setPen(Palette::text);
        painter.drawText(QPointF(box.left() + 5, box.top() + 2 + metrics.ascent()), text);
    }
    if (edge) {
        painter.fillRect(edge->line, at(Palette::text, 0.7));
        QPainterPath grip;
        grip.addRoundedRect(edge->grip, 3, 3);
        painter.fillPath(grip, Palette::text);
        const double markH = edge->grip.height() - 8;
        const double cx = edge->grip.center().x();
        const double top = edge->grip.center().y() - markH / 2;
        painter.fillRect(QRectF(cx - 2, top, 1, markH), at(Qt::black, 0.7));
        painter.fillRect(QRectF(cx + 1, top, 1, markH), at(Qt::black, 0.7));
    }
    if (ghost) {
        const QRectF circle(ghost->x - 6.5, ghost->y - 6.5, 13, 13);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::bg);
        painter.drawEllipse(circle);
        painter.setPen(QPen(Palette::text, 1.5));
        painter.setBrush(Qt::NoBrush);
        // The inset is half the pen's width, so the ring's outer edge falls on the rim of the
        // filled circle.
        painter.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
        LaneIcons::plus(painter, circle.center(), 8, Palette::text);
    }
    if (dot) {
        painter.setPen(Qt::NoPen);
        // The radius of 5.5 is the one the lane painter gives a selected dot and is larger than
        // its plain ones, so this circle covers the dot below it.
        painter.setBrush(dot->selected ? Palette::red : Palette::text);
        painter.drawEllipse(QRectF(dot->centre.x - 5.5, dot->centre.y - 5.5, 11, 11));
    }
    painter.restore();
}

}  // namespace tickwell
