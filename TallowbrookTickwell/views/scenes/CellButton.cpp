/*
 * A button that leaves its whole look to a paint function handed over at construction and called
 * on every repaint with the current enabled state.
 */
#include "views/scenes/CellButton.hpp"

#include <QPainter>

#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"

namespace tickwell {

namespace {

constexpr qreal boxRadius = 5;

}  // namespace

CellButton::CellButton(QSize size, Paint paint, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), paint_(std::move(paint)) {
    setFixedSize(size);
    setFocusPolicy(Qt::NoFocus);
    // An empty action connects nothing, since calling it would throw.
    if (action) connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

CellButton::Paint CellButton::boxLabel(const QString& text) {
    // The text is captured by value because the returned function outlives this call.
    return [text](QPainter& painter, const QRect& box, bool enabled) {
        RoundedBox::paint(painter, box, boxRadius, Palette::control);
        painter.setFont(Fonts::text(13, QFont::DemiBold));
        painter.setPen(enabled ? Palette::text : Palette::grey);
        painter.drawText(box, Qt::AlignCenter, text);
    };
}

void CellButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Called without a test, so paint_ must not be empty.
    paint_(painter, rect(), isEnabled());
}

}  // namespace tickwell
