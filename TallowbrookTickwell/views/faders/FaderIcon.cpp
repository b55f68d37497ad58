/*
 * Draws small symbols from lines and shapes scaled by one size value, and wraps them in a passive
 * widget and a clickable button. paintFaderSymbol does the drawing for both: it works in a square
 * of that size centred in the given box, so the widget's own rectangle only decides the position.
 * The widgets keep symbol, size and colour and hand them over in paintEvent.
 */
#include "views/faders/FaderIcon.hpp"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <iterator>
#include <numbers>

#include "views/common/Fonts.hpp"

namespace tickwell {

void paintFaderSymbol(QPainter& painter, const QRectF& box, FaderSymbol symbol, qreal size, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r(box.center().x() - size / 2, box.center().y() - size / 2, size, size);
    // A ninth of the size, but at least 1.2: size 18 gives a pen of 2, size 9 would give 1 and
    // gets 1.2.
    QPen pen(color, std::max<qreal>(1.2, size / 9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (symbol) {
        case FaderSymbol::chevronUpDown: {
            const qreal w = size * 0.32;
            const qreal h = size * 0.2;
            const QPointF c = r.center();
            // The arms start 0.12 of the size from the centre and peak at 0.32; at size 10 that is
            // 1.2 and 3.2 above it, and the second line mirrors this below.
            painter.drawPolyline(QPolygonF{{c.x() - w, c.y() - size * 0.12}, {c.x(), c.y() - size * 0.12 - h}, {c.x() + w, c.y() - size * 0.12}});
            painter.drawPolyline(QPolygonF{{c.x() - w, c.y() + size * 0.12}, {c.x(), c.y() + size * 0.12 + h}, {c.x() + w, c.y() + size * 0.12}});
            break;
        }
        case FaderSymbol::xmark: {
            const QRectF x = r.adjusted(size * 0.2, size * 0.2, -size * 0.2, -size * 0.2);
            painter.drawLine(x.topLeft(), x.bottomRight());
            painter.drawLine(x.topRight(), x.bottomLeft());
            break;
        }
        case FaderSymbol::letterASquare: {
            // The outline's pen reaches half its width beyond the frame, so the inset of 1 holds
            // pens up to 2 wide, which means sizes up to 18.
            const QRectF frame = r.adjusted(1, 1, -1, -1);
            painter.drawRoundedRect(frame, size * 0.2, size * 0.2);
            QFont font = Fonts::text(static_cast<int>(size * 0.7), QFont::DemiBold);
            painter.setFont(font);
            painter.drawText(frame, Qt::AlignCenter, QStringLiteral("a"));
            break;
        }
        case FaderSymbol::checkedSquare: {
            const QRectF frame = r.adjusted(1, 1, -1, -1);
            QPainterPath path;
            path.addRoundedRect(frame, size * 0.2, size * 0.2);
            painter.fillPath(path, color);
            QPen tick(Qt::black, std::max<qreal>(1.5, size / 7), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            painter.setPen(tick);
            painter.drawPolyline(QPolygonF{{frame.left() + frame.width() * 0.25, frame.center().y()},
                                           {frame.left() + frame.width() * 0.43, frame.bottom() - frame.height() * 0.27},
                                           {frame.right() - frame.width() * 0.22, frame.top() + frame.height() * 0.27}});
            break;
        }
        case FaderSymbol::square: painter.drawRoundedRect(r.adjusted(1, 1, -1, -1), size * 0.2, size * 0.2); break;
        case FaderSymbol::pencil: {
            // A slanted shaft from the top right down to a point at the bottom left.
            const qreal w = size * 0.16;
            const QPointF tip(r.left() + size * 0.12, r.bottom() - size * 0.12);
            const QPointF end(r.right() - size * 0.12, r.top() + size * 0.12);
            // Unit vector from tip to end; the division needs a size above zero, as both points
            // coincide at zero. `across` is the same direction turned by a right angle and scaled
            // to w, so the shaft is 2 * w wide.
            const QPointF along = (end - tip) / std::hypot(end.x() - tip.x(), end.y() - tip.y());
            const QPointF across(-along.y() * w, along.x() * w);
            const QPointF shoulder = tip + along * size * 0.25;
            painter.drawPolygon(QPolygonF{tip, shoulder + across, end + across, end - across, shoulder - across});
            painter.drawLine(shoulder + across, shoulder - across);
            break;
        }
        case FaderSymbol::gear: {
            const QPointF c = r.center();
            QPainterPath teeth;
            constexpr int count = 8;
            for (int i = 0; i < count; ++i) {
                const qreal angle = i * 2 * std::numbers::pi / count;
                const QPointF in(c.x() + std::cos(angle) * size * 0.3, c.y() + std::sin(angle) * size * 0.3);
                const QPointF out(c.x() + std::cos(angle) * size * 0.47, c.y() + std::sin(angle) * size * 0.47);
                teeth.moveTo(in);
                teeth.lineTo(out);
            }
            // Flat caps end the teeth exactly at 0.47 of the size. The thick pen serves the teeth
            // alone, so the normal pen comes back before the two circles, the outer of which runs
            // over the roots of the teeth.
            painter.setPen(QPen(color, size * 0.14, Qt::SolidLine, Qt::FlatCap));
            painter.drawPath(teeth);
            painter.setPen(pen);
            painter.drawEllipse(c, size * 0.3, size * 0.3);
            painter.drawEllipse(c, size * 0.1, size * 0.1);
            break;
        }
        case FaderSymbol::waveform: {
            static constexpr qreal heights[] = {0.3, 0.6, 0.9, 0.5, 0.75, 0.35, 0.2};
            const qreal step = size / std::size(heights);
            for (std::size_t i = 0; i < std::size(heights); ++i) {
                // The half step centres each bar in its slot: at size 14 a slot is 2 wide and the
                // bars stand at 1, 3, 5 and on to 13.
                const qreal x = r.left() + step * (static_cast<qreal>(i) + 0.5);
                const qreal h = heights[i] * size / 2;
                painter.drawLine(QPointF(x, r.center().y() - h), QPointF(x, r.center().y() + h));
            }
            break;
        }
        case FaderSymbol::playTriangle: {
            QPainterPath path;
            path.moveTo(r.left() + size * 0.15, r.top() + size * 0.1);
            path.lineTo(r.right() - size * 0.1, r.center().y());
            path.lineTo(r.left() + size * 0.15, r.bottom() - size * 0.1);
            path.closeSubpath();
            painter.fillPath(path, color);
            break;
        }
    }
    // Every case leaves the switch by break, so the caller's pen, brush, font and render hints
    // come back here.
    painter.restore();
}

FaderIcon::FaderIcon(FaderSymbol symbol, qreal size, const QColor& color, QWidget* parent)
    : QWidget(parent), symbol_(symbol), size_(size), color_(color) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Clicks pass through to the widget below, so an icon can lie on something clickable.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FaderIcon::setSymbol(FaderSymbol symbol, const QColor& color) {
    if (symbol == symbol_ && color == color_) return;
    symbol_ = symbol;
    color_ = color;
    update();
}

QSize FaderIcon::sizeHint() const {
    // Rounds up and leaves one point of room on each side for strokes: size 11.5 becomes 12 and
    // gives a side of 14.
    const int side = static_cast<int>(std::ceil(size_)) + 2;
    return {side, side};
}

void FaderIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFaderSymbol(painter, rect(), symbol_, size_, color_);
}

SymbolButton::SymbolButton(FaderSymbol symbol, qreal size, const QColor& color, QSize frame, std::function<void()> action,
                           QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), size_(size), color_(color), frame_(frame) {
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(frame);
    setCursor(Qt::ArrowCursor);
    // An empty action would throw when called, so it is not connected; clicked is still emitted
    // for other listeners.
    if (action) connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFaderSymbol(painter, rect(), symbol_, size_, color_);
}

}  // namespace tickwell
