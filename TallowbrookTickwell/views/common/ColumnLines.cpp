/*
 * Draws one full-height line for each position that a callback returns for the current width.
 */
#include "views/common/ColumnLines.hpp"

#include <QPainter>

#include "views/common/Palette.hpp"

namespace tickwell {

ColumnLines::ColumnLines(Positions xs, QWidget* parent) : QWidget(parent), xs_(std::move(xs)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ColumnLines::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Asked on every paint and never cached; `xs_` must hold a callable.
    for (qreal x : xs_(width())) painter.fillRect(QRectF(x, 0, 1, height()), Palette::line);
}

}  // namespace tickwell
