#include "views/faders/FaderIcon.hpp"

#include <QPainter>
#include <QPainterPath>

#include "views/common/Fonts.hpp"

namespace tickwell {

void paintFaderSymbol(QPainter& painter, const QRectF& box, FaderSymbol symbol, qreal size, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r(box.center().x() - size / 2, box.center().y() - size / 2, size, size);
    QPen pen(color, std::max<qreal>(1.2, size / 9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (symbol) {
        case FaderSymbol::chevronUpDown: {
            const qreal w = size * 0.32;
            const qreal h = size * 0.2;
            const QPointF c = r.center();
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
    }
    painter.restore();
}

FaderIcon::FaderIcon(FaderSymbol symbol, qreal size, const QColor& color, QWidget* parent)
    : QWidget(parent), symbol_(symbol), size_(size), color_(color) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FaderIcon::setSymbol(FaderSymbol symbol, const QColor& color) {
    if (symbol == symbol_ && color == color_) return;
    symbol_ = symbol;
    color_ = color;
    update();
}

QSize FaderIcon::sizeHint() const {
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
    if (action) connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFaderSymbol(painter, rect(), symbol_, size_, color_);
}

}  // namespace tickwell
