/*
 * Draws a one-letter switch whose fill, outline and letter colour follow a state fixed at
 * construction. A click only runs the callback: the look stays as it is until the owner makes a
 * new button with the new state.
 */
#include "views/timeline/names/RWButton.hpp"

#include <QPainter>

#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"

namespace tickwell {

RWButton::RWButton(const QString& letter, bool on, const QColor& color, const QString& help,
                   std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), on_(on), color_(color) {
    setText(letter);
    setToolTip(help);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [run = std::move(action)] {
        if (run) run();
    });
}

void RWButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves a 19 by 17 path in the 20 by 18 widget, so the 1-pixel outline is neither
    // blurred nor clipped.
    const QPainterPath box = RoundedBox::path(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4);
    QColor off = Palette::bg;
    off.setAlphaF(0.5);
    painter.fillPath(box, on_ ? color_ : off);
    painter.strokePath(box, QPen(on_ ? color_ : Palette::line, 1));
    painter.setFont(Fonts::text(11, QFont::Bold));
    // On the filled box the letter takes the background colour to stand out from the fill.
    painter.setPen(on_ ? Palette::bg : Palette::dim);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace tickwell
