/*
 * Paints two small building blocks with no state beyond their constructor arguments: a filled area
 * with optional edge rules, and a fixed square drawn by a callback.
 */
#include "views/timeline/FilledCell.hpp"

#include <QPainter>

#include "views/common/Palette.hpp"

namespace tickwell {

FilledCell::FilledCell(QColor fill, bool ruleAbove, bool ruleBelow, QWidget* parent)
    : QWidget(parent), fill_(fill), ruleAbove_(ruleAbove), ruleBelow_(ruleBelow) {}

void FilledCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), fill_);
    if (ruleAbove_) painter.fillRect(0, 0, width(), 1, Palette::line);
    if (ruleBelow_) painter.fillRect(0, height() - 1, width(), 1, Palette::line);
}

SymbolView::SymbolView(int size, Paint paint, QWidget* parent) : QWidget(parent), paint_(std::move(paint)) {
    setFixedSize(size, size);
    // Presses go through the symbol to the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // `paint_` must hold a function: calling an empty std::function throws.
    paint_(painter, QRectF(rect()));
}

}  // namespace tickwell
