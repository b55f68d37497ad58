/*
 * Draws the cell in one of two forms chosen by Look::menu: plain dim text, or a box with chevrons,
 * an optional duplicate count and the name. setLook() stores what to show and asks for a repaint,
 * and paintEvent() draws from that stored look. The boxed form is laid out from the right, so the
 * name gets whatever width remains.
 */
#include "views/scenes/LV1SceneButton.hpp"

#include <QPainter>
#include <QPainterPath>

#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"
#include "views/scenes/SceneSymbols.hpp"

namespace tickwell {

namespace {

constexpr int padding = 7;
constexpr int gap = 4;
constexpr int symbolWidth = 9;
constexpr qreal radius = 5;
constexpr int cellHeight = 24;

}  // namespace

LV1SceneButton::LV1SceneButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    // Ignored leaves the width to the surrounding layout, so a long name is cut with an ellipsis
    // instead of widening the cell.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void LV1SceneButton::setLook(const Look& look) {
    if (look == look_) return;
    look_ = look;
    update();
}

QSize LV1SceneButton::sizeHint() const { return {100, std::max(cellHeight, fontMetrics().height() + 2 * 4)}; }

QSize LV1SceneButton::minimumSizeHint() const { return {0, cellHeight}; }

void LV1SceneButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF text = QRectF(rect()).adjusted(padding, 0, -padding, 0);
    if (!look_.menu) {
        painter.setFont(Fonts::text(13));
        painter.setPen(Palette::dim);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(look_.name, Qt::ElideRight, static_cast<int>(text.width())));
        return;
    }
    // Half a pixel inwards, the 1-pixel outline runs along pixel centres and is not cut off at the
    // widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath outline = RoundedBox::path(box, radius);
    painter.fillPath(outline, Palette::control);
    QPen pen(look_.outline, 1);
    if (look_.dashed) pen.setDashPattern({3, 3});
    painter.strokePath(outline, pen);

    const QRectF symbol(text.right() - symbolWidth, text.top(), symbolWidth, text.height());
    paintSceneSymbol(painter, symbol, SceneSymbol::chevronUpDown, 9, isEnabled() ? Palette::dim : Palette::grey);
    // In a cell 120 wide the text area runs from 7 to 113 and the symbol takes 104 to 113, which
    // leaves 100 as the right edge here; a count 16 wide then moves it to 80.
    text.setRight(symbol.left() - gap);
    if (look_.duplicates >= 2) {
        painter.setFont(Fonts::text(10, QFont::DemiBold));
        const QString count = QString::number(look_.duplicates) + QString::fromUtf8("×");
        const int width = painter.fontMetrics().horizontalAdvance(count);
        painter.setPen(Palette::amber);
        painter.drawText(QRectF(text.right() - width, text.top(), width, text.height()), Qt::AlignVCenter | Qt::AlignRight, count);
        text.setRight(text.right() - width - gap);
    }
    painter.setFont(Fonts::text(13, QFont::Medium));
    painter.setPen(isEnabled() ? look_.ink : Palette::grey);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(look_.name, Qt::ElideRight, static_cast<int>(text.width())));
}

}  // namespace tickwell
