/*
 * Draws one lane in layers from a canvas value, each layer covering the ones before it.
 * `paintLane` completes a copy of the canvas and hands it to a drawing object that lives for that
 * one pass. Times become x through a scale worked out once, and fader positions become y through
 * the lane geometry. Area lists first take in the paint in progress. The fader areas that result
 * are drawn and then passed on to the automation line, so the shading, the line and the dots agree
 * while the user is still painting.
 */
#include "views/timeline/lanes/LanePainter.hpp"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <deque>
#include <cmath>

#include "faders/AutoRanges.hpp"
#include "faders/FaderLaw.hpp"
#include "faders/FaderPoints.hpp"
#include "faders/LevelText.hpp"
#include "faders/MuteTimeline.hpp"
#include "faders/PanLaw.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/timeline/TimelineLists.hpp"
#include "views/timeline/TimelineTypes.hpp"
#include "views/timeline/lanes/LaneGeometry.hpp"
#include "views/timeline/lanes/LanesCanvas.hpp"
#include "views/timeline/lanes/LineLayer.hpp"
#include "waves/PeakPyramid.hpp"

namespace tickwell {

namespace {

using Span = AutoRanges::Span;

QColor at(QColor colour, double opacity) {
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

// Flat caps keep each dash at the length asked for, where square or round caps would add half a
// pen width at both ends. With a width of 2, a dash of {5, 4} is stored as {2.5, 2}.
QPen strokePen(const QColor& colour, double width, std::initializer_list<double> dash = {}) {
    QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    if (dash.size() > 0) {
        // Qt counts dashes in pen widths.
        QList<qreal> pattern;
        for (double d : dash) pattern.push_back(d / width);
        pen.setDashPattern(pattern);
        pen.setDashOffset(0);
    }
    return pen;
}

// Everything one pass needs of the canvas, with its scale worked out once.
class LaneDrawing {
public:
    // `k_` is points per second: a width of 800 over a span of 40 s gives 20, so a time 3 s after
    // `viewStart` lands at x = 60. A span that is not positive gives 0, which keeps every x
    // finite, and code that divides by `k_` has to test for it first.
    LaneDrawing(QPainter& painter, QSizeF size, const LanesCanvas& canvas)
        : p_(painter), c_(canvas), layer_(painter, size), w_(size.width()), h_(size.height()),
          k_(canvas.span > 0 ? canvas.width / canvas.span : 0) {}

    void draw() {
        verticalLines();
        lane(c_.lay);
    }

private:
    double x(double t) const { return (t - c_.viewStart) * k_; }
    bool inView(double x) const { return x >= 0 && x <= w_; }

    void verticalLines() {
        for (double t : *c_.sceneTimes) {
            const double sx = x(t);
            if (inView(sx)) p_.fillRect(QRectF(sx, 0, 1, h_), at(Palette::dim, 0.28));
        }
        if (c_.cursorT && inView(x(*c_.cursorT))) {
            p_.fillRect(QRectF(x(*c_.cursorT) - 0.75, 0, 1.5, h_), at(timelineBlue, 0.8));
        }
        for (const LanesCanvas::MarkerLine& marker : *c_.markerLines) {
            const double mx = x(marker.t);
            if (inView(mx)) p_.fillRect(QRectF(mx - 0.5, 0, 1.5, h_), at(marker.col, 0.7));
        }
    }

    void lane(const LaneBand& band) {
        const bool pan = band.track.isPan();
        if (c_.selected) p_.fillRect(QRectF(0, band.top, w_, band.h), at(Palette::amber, 0.05));
        // The reference line of a pan strip is the middle of its travel. That of a fader lies
        // wherever the fader law puts 0 dB.
        const double p0 = pan ? 0.5 : FaderLaw::position(0);
        p_.fillRect(QRectF(0, LaneGeometry::y(band, p0), w_, 0.5), Palette::line);
        if (c_.console) consoleValue(band, *c_.console, pan);
        p_.fillRect(QRectF(0, band.top + band.h - 1, w_, 1), Palette::line);
        if (band.strip > 0) muteStrip(band);
        levelShapes(band);
        // Worked out once and handed on, so that the automation line is split by the same areas
        // that were just drawn.
        const std::vector<Span> areas = faderAreas(band);
        automation(band, areas);
        recording(band);
        freehand(band);
    }

    void consoleValue(const LaneBand& band, double value, bool pan) {
        const double yC = LaneGeometry::y(band, FaderLaw::position(value));
        QPainterPath path;
        path.moveTo(0, yC);
        path.lineTo(w_, yC);
        p_.strokePath(path, strokePen(at(Palette::dim, 0.8), 1, {5, 4}));
        const std::string reading = pan ? PanLaw::text(value) : dbText(value, c_.estonian) + " dB";
        const QString label =
            QString::fromUtf8(c_.estonian ? "LV1 praegu " : "LV1 now ") + QString::fromStdString(reading);
        const QFont font = Fonts::mono(10);
        const QFontMetricsF metrics(font);
        // Stands on (6, yC - 2), or hangs from it when the line is near the lane's top.
        const double anchorY = yC - 2;
        const double baseline = yC - band.top > 16 ? anchorY - metrics.descent() : anchorY + metrics.ascent();
        p_.setFont(font);
        p_.setPen(Palette::dim);
        p_.drawText(QPointF(6, baseline), label);
    }

    // The area list as the paint in progress would leave it, when the paint covers this strip and
    // kind.
    std::vector<Span> painted(std::vector<Span> areas, const LaneBand& band, bool mute) const {
        if (!c_.fp || c_.fp->mute != mute ||
            std::find(c_.fp->tracks.begin(), c_.fp->tracks.end(), band.track) == c_.fp->tracks.end()) {
            return areas;
        }
        // The paint's two ends can come in either order, so they are sorted before they are
        // compared with the areas.
        const double lo = std::min(c_.fp->from, c_.fp->to);
        const double hi = std::max(c_.fp->from, c_.fp->to);
        if (c_.fp->free) {
            areas.push_back({lo, hi});
            return areas;
        }
        // Cuts the painted span out of each area. Painting 15 to 20 over an area from 10 to 30
        // leaves 10 to 15 and 20 to 30, painting 5 to 12 leaves 12 to 30, and an area wholly under
        // the paint disappears. An area that only touches the span is kept whole.
        std::vector<Span> cut;
        for (const Span& area : areas) {
            if (lo >= area.to || area.from >= hi) {
                cut.push_back(area);
                continue;
            }
            if (lo > area.from) cut.push_back({area.from, lo});
            if (area.to > hi) cut.push_back({hi, area.to});
        }
        return cut;
    }

    // A selected area is known by strip, kind and start time. The start may differ by just under
    // 0.05: a selection at 12.00 matches an area that starts at 12.03, but not one at 12.10.
    bool selectedArea(const LaneBand& band, double from, bool mute) const {
        return std::any_of(c_.selFree.begin(), c_.selFree.end(), [&](const LanesCanvas::SelectedArea& area) {
            return area.track == band.track && area.mute == mute && std::abs(area.from - from) < 0.05;
        });
    }

    // The order matters here: the areas' background goes down first, then the muted bars and the
    // paint preview, then the dimming, which therefore also tones down bars outside the areas. The
    // area edges come last and stay at full strength.
    void muteStrip(const LaneBand& band) {
        const double ys = band.top + band.h - band.strip;
        const double hs = band.strip - 1;
        p_.fillRect(QRectF(0, ys, w_, hs), Palette::control);
        const std::vector<Span> areas =
            painted(AutoRanges::ranges(c_.setup->autoRanges, band.track, c_.f, true), band, true);
        struct Kept {
            QRectF r;
            double a;
        };
        // The rectangle's left side may have been clamped to the view, so the area's real start is
        // kept beside it for the selection test further down.
        std::vector<Kept> kept;
        for (const Span& area : areas) {
            // Clamping 2 points outside the view hides the cut side: an edge line drawn there
            // covers -2 to -1, and the selection outline covers -2 to 0. An area that runs on past
            // the view thus shows no false end.
            const double x1 = std::max(x(area.from), -2.0);
            const double x2 = std::min(x(area.to), w_ + 2);
            if (x2 <= x1) continue;
            const QRectF r(x1, ys, x2 - x1, hs);
            p_.fillRect(r, Palette::bg);
            kept.push_back({r, area.from});
        }
        // A strip 20 high has 19 to fill, so the bars are 14 high and start 2.5 below its top. A
        // strip 15 high gives bars of 10.
        const double mh = std::min(14.0, band.strip - 5);
        const double ym = ys + (hs - mh) / 2;
        for (const MuteTimeline::Range& muted : MuteTimeline::mutedRanges(*c_.mutes, band.track, c_.f)) {
            const double x1 = std::max(x(muted.from), -2.0);
            // A muted range without an end runs on past the right edge of the view.
            const double x2 = muted.to ? std::min(x(*muted.to), w_ + 2) : w_ + 2;
            if (x2 > x1) p_.fillRect(QRectF(x1, ym, x2 - x1, mh), Palette::red);
        }
        if (c_.paint && c_.pt == band.track) {
            const double x1 = x(std::min(c_.paint->from, c_.paint->to));
            // At least 2 points wide, so that a paint which has only just begun can be seen.
            const double pw = std::max(x(std::max(c_.paint->from, c_.paint->to)) - x1, 2.0);
            p_.fillRect(QRectF(x1, ym, pw, mh), c_.paint->on ? at(Palette::red, 0.6) : at(Palette::text, 0.4));
        }
        QPainterPath dim;
        // With the odd-even rule, a point inside both the strip and one area rectangle is counted
        // twice and left unfilled, so the dimming falls outside the areas.
        dim.setFillRule(Qt::OddEvenFill);
        dim.addRect(QRectF(0, ys, w_, hs));
        for (const Kept& k : kept) dim.addRect(k.r);
        p_.fillPath(dim, at(Palette::control, 0.6));
        for (const Kept& k : kept) {
            if (selectedArea(band, k.a, true)) {
                p_.strokePath(rectPath(k.r.adjusted(1, 1, -1, -1)), strokePen(at(Palette::text, 0.8), 2));
            } else {
                p_.fillRect(QRectF(k.r.left(), ys, 1, hs), at(Palette::dim, 0.7));
                p_.fillRect(QRectF(k.r.right() - 1, ys, 1, hs), at(Palette::dim, 0.7));
            }
        }
        p_.fillRect(QRectF(0, ys - 1, w_, 1), Palette::line);
    }

    static QPainterPath rectPath(const QRectF& r) {
        QPainterPath path;
        path.addRect(r);
        return path;
    }

    // Level columns of 2 pt for `takes` under `key`. The columns never overlap, so filling each on
    // its own gives the picture of one fill of them all, and costs far less than one outline of
    // a thousand rectangles.
    void columns(const LaneBand& band, const std::vector<LevelTake>& takes, const FaderTrack& key) {
        // The extra column covers what is left at the right edge: a width of 801 gives 401
        // columns, which reach 802.
        const int n = static_cast<int>(std::floor(w_ * 0.5)) + 1;
        // This has to come before the request below, which divides by `k_`. One column spans 2 /
        // k_ seconds, so at 20 points per second it stands for 0.1 s.
        if (k_ <= 0 || takes.empty()) return;
        const std::vector<std::uint8_t> bytes = PeakPyramid::shared().columns(takes, key, c_.viewStart, 2 / k_, n);
        // The shape is centred in the fader region with 7 points free above and below. A band of
        // 100 with a strip of 20 has its middle at 40 and reaches at most 33 to either side.
        const double mid = band.top + (band.h - band.strip) / 2;
        const double hh = (band.h - band.strip - 14) / 2;
        const QColor colour = at(timelineBlue, 0.28);
        // Columns on whole pixels: a thousand rectangles without soft edges to work out.
        p_.save();
        p_.setRenderHint(QPainter::Antialiasing, false);
        for (std::size_t j = 0; j < bytes.size(); ++j) {
            const std::uint8_t b = bytes[j];
            if (b == 0) continue;
            // Byte 0 draws nothing. Bytes 1 to 255 run evenly from -60 dB to +6 dB, and the result
            // becomes an amplitude scaled by `gain`. From amplitude 1 upwards the column keeps its
            // full height, and very low ones are still drawn 1 point tall.
            const double db = (b - 1) / 254.0 * 66 - 60;
            const double a = std::pow(10.0, db / 20) * c_.gain;
            const double half = a < 1 ? std::max(hh * a, 0.5) : std::max(hh, 0.5);
            p_.fillRect(QRectF(2.0 * static_cast<double>(j), mid - half, 2, 2 * half), colour);
        }
        p_.restore();
    }

    // Shapes and inputs are looked up under the strip's source channel, while the waveforms have a
    // key of their own. Waves that don't overlap the view are passed over before any columns are
    // asked for. Each call fills translucent columns, so where two sets overlap the colour grows
    // denser.
    void levelShapes(const LaneBand& band) {
        const FaderTrack channel = band.track.source();
        if (!c_.shapes->empty()) columns(band, *c_.shapes, channel);
        const double viewEnd = k_ > 0 ? c_.viewStart + w_ / k_ : c_.viewStart;
        for (const AudioWave& wave : *c_.laneWaves) {
            if (wave.take.end() > c_.viewStart && wave.take.start < viewEnd) {
                columns(band, std::vector<LevelTake>{wave.take}, AudioWave::track);
            }
        }
        if (!band.track.aux && !c_.inputs->empty()) columns(band, *c_.inputs, channel);
    }

    // Returns every area, including those outside the view, because the caller goes on working
    // with them in time and not in x.
    std::vector<Span> faderAreas(const LaneBand& band) {
        const std::vector<Span> areas =
            painted(AutoRanges::ranges(c_.setup->autoRanges, band.track, c_.f, false), band, false);
        // For a band of 100 with a strip of 20 this covers 1 to 79 and stops where the strip's
        // separator line begins. Without a strip it stops at the band's bottom line.
        const double yf = band.top + 1;
        const double hf = band.h - band.strip - 2;
        QPainterPath lighten;
        lighten.setFillRule(Qt::OddEvenFill);
        lighten.addRect(QRectF(0, yf, w_, hf));
        for (const Span& area : areas) {
            const double xa = x(area.from);
            const double xb = x(area.to);
            const double x1 = std::max(xa, -2.0);
            const double x2 = std::min(xb, w_ + 2);
            if (x2 <= x1) continue;
            const QRectF r(x1, yf, x2 - x1, hf);
            lighten.addRect(r);
            if (selectedArea(band, area.from, false)) {
                p_.strokePath(rectPath(r.adjusted(1, 1, -1, -1)), strokePen(at(Palette::text, 0.8), 2));
                continue;
            }
            // The edges are tested on the unclamped positions, so an end that lies outside the
            // view by more than a point draws no line.
            if (xa >= -1) p_.fillRect(QRectF(xa, yf, 1, hf), at(Palette::dim, 0.7));
            if (xb <= w_ + 1) p_.fillRect(QRectF(xb - 1, yf, 1, hf), at(Palette::dim, 0.7));
        }
        p_.fillPath(lighten, at(Palette::text, 0.07));
        return areas;
    }

    void automation(const LaneBand& band, const std::vector<Span>& areas) {
        const std::vector<FaderPoints::Corner> line = FaderPoints::line(*c_.pts, band.track, c_.f);
        if (line.empty()) return;
        const double tmin = line.front().t;
        const double tmax = line.back().t;
        std::vector<TimelineLists::Range> active;
        // Areas count only between the first and the last point: with points from 5 to 15, an area
        // from 0 to 20 becomes 5 to 15. A single point, or points within 0.01 s of each other,
        // leaves `active` empty, and no dot is then shown as live.
        if (tmax - tmin > 0.01) {
            std::vector<TimelineLists::Range> ranges;
            for (const Span& area : areas) ranges.push_back({area.from, area.to});
            active = TimelineLists::clipRanges(ranges, tmin, tmax);
        }
        // Drawn before the line and its dots so that the tinted box stays behind them.
        selectionSpan(band, line);
        const bool reads = c_.setup->reads(band.track);

        // Corners outside the view draw nothing of their own: keep the one before and the one after it.
        const auto firstIn = std::find_if(line.begin(), line.end(), [&](const auto& c) { return x(c.t) >= 0; });
        // The neighbours outside the view give the segments that cross its edges their true slope.
        // With a width of 800 and corners at -30, -10, 40, 900 and 1000, the path keeps -10, 40
        // and 900. When every corner lies to the left, `firstIn` is the end and the last corner is
        // kept, which is valid because the line is not empty.
        const auto from = firstIn == line.begin() ? firstIn : firstIn - 1;
        const auto afterIn = std::find_if(from, line.end(), [&](const auto& c) { return x(c.t) > w_; });
        const auto to = afterIn == line.end() ? afterIn : afterIn + 1;
        std::vector<QPointF> path;
        path.reserve(static_cast<std::size_t>(to - from) + 1);
        for (auto it = from; it != to; ++it) path.emplace_back(x(it->t), LaneGeometry::y(band, it->pos));
        // The last position holds after the last point, so the line runs flat to the right edge.
        if (x(line.back().t) <= w_) path.emplace_back(w_, LaneGeometry::y(band, line.back().pos));

        std::vector<LineLayer::Columns> columns;
        for (const TimelineLists::Range& range : active) columns.push_back({x(range.from), x(range.to)});
        // One path is stroked twice over the same columns with opposite flags: first thin, dashed
        // and faint, then wider and solid. The solid stroke is faint as well when the setup does
        // not read this strip.
        layer_.stroke(path, columns, false, at(Palette::green, 0.45), 1.5, {5, 4});
        layer_.stroke(path, columns, true, reads ? Palette::green : at(Palette::green, 0.3), 2);
        dots(band, line, active, reads);
    }

    void selectionSpan(const LaneBand& band, const std::vector<FaderPoints::Corner>& line) {
        // The count is for the whole selection, not for this strip. Two selected dots on different
        // strips therefore give each strip a box around its single dot, 12 wide.
        if (c_.dotsSel->size() < 2) return;
        std::optional<double> smin;
        std::optional<double> smax;
        for (const FaderPoints::Corner& corner : line) {
            if (!c_.dotsSel->contains(corner.id)) continue;
            // The corners are in time order, so the first match is the earliest and the last match
            // the latest. Dots at x = 100 and 180 give a box from 94 to 186.
            if (!smin) smin = corner.t;
            smax = corner.t;
        }
        if (!smin) return;
        const double xs = x(*smin);
        const QRectF b(xs - 6, band.top + 2, std::max(x(*smax) - xs + 12, 12.0), band.h - band.strip - 4);
        QPainterPath box;
        box.addRoundedRect(b, 4, 4);
        p_.fillPath(box, at(Palette::amber, 0.1));
        p_.strokePath(box, strokePen(at(Palette::amber, 0.55), 1, {4, 3}));
        QPainterPath bar;
        bar.addRoundedRect(QRectF(b.left() + 2, b.top() - 1.5, b.width() - 4, 3), 1.5, 1.5);
        p_.fillPath(bar, Palette::amber);
        const QRectF tab(b.center().x() - 13, b.top() - 5, 26, 10);
        QPainterPath tabPath;
        tabPath.addRoundedRect(tab, 3, 3);
        p_.fillPath(tabPath, Palette::amber);
        for (double gy : {tab.top() + 2, tab.top() + 4.5, tab.top() + 7}) {
            p_.fillRect(QRectF(tab.left() + 6, gy, 14, 1), at(Qt::black, 0.75));
        }
    }

    // One pre-drawn circle per size and colour, stamped at every point: thousands of dots cost
    // thousands of small copies rather than thousands of filled outlines.
    const QImage& sprite(double r, const QColor& colour) {
        // Comparing radii exactly works because callers pass the same few constants each time.
        // With so few sizes and colours, a plain search through the list is enough.
        for (const Sprite& s : sprites_) {
            if (s.r == r && s.colour == colour) return s.image;
        }
        const double ratio = p_.device() ? p_.device()->devicePixelRatioF() : 1.0;
        // The image is sized in device pixels with a 1-point margin for the soft edge. A radius of
        // 3.5 at a ratio of 2 gives 18 pixels, which is 9 points, with the circle from 1 to 8.
        const int side = static_cast<int>(std::ceil((2 * r + 2) * ratio));
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the image is moved into the list, as a
            // painter must not be active on an image that is moved away.
            QPainter dot(&image);
            dot.setRenderHint(QPainter::Antialiasing, true);
            dot.setPen(Qt::NoPen);
            dot.setBrush(colour);
            const double c = side / ratio / 2;
            dot.drawEllipse(QRectF(c - r, c - r, 2 * r, 2 * r));
        }
        sprites_.push_back({r, colour, std::move(image)});
        return sprites_.back().image;
    }

    void dots(const LaneBand& band, const std::vector<FaderPoints::Corner>& line,
              const std::vector<TimelineLists::Range>& active, bool reads) {
        // Dots shrink once the line has fewer than about 8 points of width for each one: at a
        // width of 800, 99 corners get 3.5 and 100 get 2.3. The whole line is counted, including
        // corners outside the view.
        const double plain = 8.0 * static_cast<double>(line.size()) < std::trunc(w_) ? 3.5 : 2.3;
        for (const FaderPoints::Corner& corner : line) {
            const bool selected = c_.dotsSel->contains(corner.id);
            const double r = selected ? 5.5 : plain;
            const double cx = x(corner.t);
            if (cx < -r || cx > w_ + r) continue;
            // The tolerance of 0.001 keeps a point that sits exactly on an area's end live in
            // spite of rounding.
            const bool live = reads && std::any_of(active.begin(), active.end(), [&](const TimelineLists::Range& s) {
                                  return corner.t >= s.from - 0.001 && corner.t <= s.to + 0.001;
                              });
            const QImage& image = sprite(r, selected ? Palette::red : live ? Palette::green : at(Palette::green, 0.35));
            // The image's width is in device pixels, so it is divided by the ratio to get the
            // offset in points that centres the dot.
            const double half = image.width() / image.devicePixelRatio() / 2;
            p_.drawImage(QPointF(cx - half, LaneGeometry::y(band, corner.pos) - half), image);
        }
    }

    // Unlike the freehand line, this one has no strip to compare with: whatever `recLine` holds is
    // drawn on this lane, in the order it is stored.
    void recording(const LaneBand& band) {
        if (c_.recLine->empty()) return;
        QPainterPath path;
        bool first = true;
        for (const TimelineState::PreviewPoint& point : *c_.recLine) {
            const QPointF spot(x(point.t), LaneGeometry::y(band, point.pos));
            if (first) path.moveTo(spot);
            else path.lineTo(spot);
            first = false;
        }
        p_.strokePath(path, strokePen(Palette::red, 2.5));
    }

    void freehand(const LaneBand& band) {
        if (c_.previewTrack != band.track || c_.preview.empty()) return;
        std::vector<LanesCanvas::Sample> samples = c_.preview;
        // The hand may move back and forth, so the samples are put in time order on a copy. The
        // stable sort keeps samples at the same time in the order they were drawn.
        std::stable_sort(samples.begin(), samples.end(), [](const auto& a, const auto& b) { return a.t < b.t; });
        QPainterPath path;
        path.moveTo(x(samples.front().t), LaneGeometry::y(band, samples.front().pos));
        for (std::size_t i = 1; i < samples.size(); ++i) path.lineTo(x(samples[i].t), LaneGeometry::y(band, samples[i].pos));
        p_.strokePath(path, strokePen(Palette::amber, 2.5));
    }

    struct Sprite {
        double r;
        QColor colour;
        QImage image;
    };

    QPainter& p_;
    // Borrowed for one pass. `paintLane` keeps the canvas alive until `draw` has returned.
    const LanesCanvas& c_;
    LineLayer layer_;
    std::deque<Sprite> sprites_;  // references to its entries stay valid
    double w_;
    double h_;
    double k_;
};

}  // namespace

void paintLane(QPainter& painter, QSizeF size, const LanesCanvas& canvas) {
    // The drawing reads the canvas's pointers, such as `sceneTimes` and `mutes`, without a null
    // test, so the filling has to come first. It is done on a copy because the caller's canvas is
    // const.
    LanesCanvas filled = canvas;
    filled.fillEmpty();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    LaneDrawing(painter, size, filled).draw();
    painter.restore();
}

}  // namespace tickwell
