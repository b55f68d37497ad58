/*
 * Draws a short text mark whose look follows its kind: a dashed badge for planned, plain amber
 * text for the other visible kinds. setMark() is where kind and text change, and it brings
 * visibility, layout and painting up to date together. sizeHint() and paintEvent() both take their
 * font from font(), so the space asked for fits the text drawn.
 */
#include "views/scenes/SceneMark.hpp"

#include <QPainter>
#include <QPainterPath>

#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"

namespace tickwell {

namespace {

constexpr int badgeHPadding = 3;
constexpr int badgeVPadding = 1;
constexpr int badgeTrail = 3;
constexpr int markTrail = 5;

}  // namespace

SceneMark::SceneMark(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Matches the initial kind: setMark() with none and an empty text returns early here and would
    // not hide the widget.
    hide();
}

void SceneMark::setMark(Kind kind, const QString& text) {
    if (kind == kind_ && text == text_) return;
    kind_ = kind;
    text_ = text;
    setVisible(kind != Kind::none);
    updateGeometry();
    update();
}

// Hides QWidget::font(), which is not virtual, so a call through a QWidget pointer still gets the
// widget's own font.
QFont SceneMark::font() const {
    switch (kind_) {
        case Kind::planned: return Fonts::text(9, QFont::DemiBold);
        case Kind::renumbered: return Fonts::mono(10, QFont::DemiBold);
        case Kind::added:
        case Kind::none: break;
    }
    return Fonts::text(10, QFont::DemiBold);
}

QSize SceneMark::sizeHint() const {
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(text_);
    // A text 20 wide and 12 high asks for 20 + 6 + 3 = 29 by 14; the last 3 are the empty gap
    // after the badge.
    if (kind_ == Kind::planned) return {width + 2 * badgeHPadding + badgeTrail, metrics.height() + 2 * badgeVPadding};
    return {width + markTrail, metrics.height()};
}

void SceneMark::paintEvent(QPaintEvent*) {
    if (kind_ == Kind::none) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    if (kind_ == Kind::planned) {
        const QFontMetrics metrics(painter.font());
        const QSizeF size(metrics.horizontalAdvance(text_) + 2 * badgeHPadding, metrics.height() + 2 * badgeVPadding);
        // The half-pixel inset keeps the one-pixel outline inside the badge: for a size 26 wide
        // the path runs from 0.5 to 25.5 and its stroke covers 0 to 26.
        const QRectF badge(QPointF(0.5, (height() - size.height()) / 2 + 0.5), size - QSizeF(1, 1));
        const QPainterPath outline = RoundedBox::path(badge, 3);
        painter.fillPath(outline, Palette::control);
        QPen pen(Palette::dim, 1);
        pen.setDashPattern({2, 2});
        painter.strokePath(outline, pen);
        painter.setPen(Palette::dim);
        painter.drawText(badge, Qt::AlignCenter, text_);
        return;
    }
    painter.setPen(Palette::amber);
    painter.drawText(QRectF(0, 0, width() - markTrail, height()), Qt::AlignVCenter | Qt::AlignRight, text_);
}

}  // namespace tickwell
