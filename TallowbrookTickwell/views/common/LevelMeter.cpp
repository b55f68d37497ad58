/*
 * Paints a level bar and its scale, with LevelTexts::fraction turning every level and mark into a
 * share of the width, so that bar, range, target and labels line up. setLevel stores the state
 * that the next paint reads.
 */
#include "views/common/LevelMeter.hpp"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "views/common/Fonts.hpp"
#include "views/common/LevelTexts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"

namespace tickwell {

namespace {

constexpr int spacing = 3;
constexpr int scaleHeight = 14;
constexpr qreal radius = 3;
constexpr qreal rangeOpacity = 0.55;
// Where the end labels stay from the edges.
constexpr qreal leadingInset = 10;
constexpr qreal trailingInset = 8;

}  // namespace

LevelMeter::LevelMeter(int barHeight, std::vector<double> marks, QWidget* parent)
    : QWidget(parent), barHeight_(barHeight), marks_(std::move(marks)), color_(Palette::grey) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LevelMeter::setLevel(double db, const QColor& color) {
    if (db == db_ && color == color_) return;
    db_ = db;
    color_ = color;
    // The labels below do not depend on the level, so only the bar is repainted.
    update(barRect().toAlignedRect());
}

QRectF LevelMeter::barRect() const { return QRectF(0, 0, width(), barHeight_); }

QSize LevelMeter::sizeHint() const { return {200, barHeight_ + spacing + scaleHeight}; }

QSize LevelMeter::minimumSizeHint() const { return {60, barHeight_ + spacing + scaleHeight}; }

void LevelMeter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF bar = barRect();
    const qreal w = bar.width();
    const qreal h = bar.height();

    painter.save();
    // The clip rounds the corners of the square fills; restore() lifts it before the labels, which
    // lie outside the bar.
    painter.setClipPath(RoundedBox::path(bar, radius));
    painter.fillRect(bar, Palette::control);
    QColor range = Palette::green;
    range.setAlphaF(rangeOpacity);
    painter.setPen(QPen(range, 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1-wide pen on whole pixels. At a width of 200 the fractions
    // 0.5 and 0.9 give an outline from 100.5 to 179.5.
    painter.drawRect(QRectF(LevelTexts::fraction(-30) * w + 0.5, 0.5, (LevelTexts::fraction(-6) - LevelTexts::fraction(-30)) * w - 1, h - 1));
    // Painted after the range and before the target, so the target line stays visible over the
    // level.
    painter.fillRect(QRectF(0, 0, LevelTexts::fraction(db_) * w, h), color_);
    painter.fillRect(QRectF(LevelTexts::fraction(-18) * w, 0, 1, h), Palette::text);
    painter.restore();

    painter.setFont(Fonts::mono(11));
    painter.setPen(Palette::dim);
    const qreal top = h + spacing;
    for (double mark : marks_) {
        const QString label = LevelTexts::scaleLabel(mark);
        // At a width of 200, mark -60 moves from 0 to 10 and mark 0 from 200 to 192. Nested min
        // and max stay defined on a very narrow widget, where std::clamp would get crossed bounds.
        const qreal x = std::min(std::max(LevelTexts::fraction(mark) * w, leadingInset), w - trailingInset);
        const qreal labelWidth = painter.fontMetrics().horizontalAdvance(label);
        painter.drawText(QRectF(x - labelWidth / 2 - 1, top, labelWidth + 2, scaleHeight), Qt::AlignCenter, label);
    }
}

}  // namespace tickwell
