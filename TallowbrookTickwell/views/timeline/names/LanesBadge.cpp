/*
 * Draws a small clickable badge whose text, colours and corner dot come from a look fixed at
 * construction. The size is measured once from the text, with a margin kept for the dot, and
 * painting places the box inside that margin.
 */
#include "views/timeline/names/LanesBadge.hpp"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"

namespace tickwell {

namespace {

constexpr int padding = 4;
constexpr int minWidth = 20;
constexpr int badgeHeight = 18;
constexpr int dot = 7;

QFont badgeFont() { return Fonts::text(11, QFont::DemiBold); }

}  // namespace

LanesBadge::LanesBadge(const RemovedLanes::Badge& look, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), look_(look) {
    // Must come before setFixedSize, because sizeHint measures text().
    setText(QString::fromStdString(look.text));
    setToolTip(QString::fromStdString(look.help));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [run = std::move(action)] {
        if (run) run();
    });
}

QSize LanesBadge::sizeHint() const {
    // A text 30 wide gives 30 + 8 = 38, and 41 with the dot's margin; a text narrower than 12
    // falls back to minWidth.
    const int width = std::max(minWidth, QFontMetrics(badgeFont()).horizontalAdvance(text()) + 2 * padding);
    // Room for the dot above and (to stay centred in the row) below, and on the trailing side.
    return {width + dotReach, badgeHeight + 2 * dotReach};
}

QRect LanesBadge::badgeRect() const { return {0, dotReach, width() - dotReach, badgeHeight}; }

void LanesBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-pixel outline on whole pixels, so it stays sharp.
    const QRectF box = QRectF(badgeRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath path = RoundedBox::path(box, 4);
    QColor calm = Palette::bg;
    calm.setAlphaF(0.5);
    painter.fillPath(path, look_.removed ? Palette::amber : calm);
    painter.strokePath(path, QPen(look_.removed ? Palette::amber : Palette::line, 1));
    painter.setFont(badgeFont());
    painter.setPen(look_.removed ? Palette::bg : Palette::dim);
    painter.drawText(badgeRect(), Qt::AlignCenter, text());
    if (look_.folded) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::green);
        // QRect::right() is one less than the true edge, hence the + 1. In a widget 41 wide the
        // badge ends at 38, so the dot runs from 34 to 41, flush with the widget's edge.
        painter.drawEllipse(QRectF(badgeRect().right() + 1 - dot + dotReach, 0, dot, dot));
    }
}

}  // namespace tickwell
