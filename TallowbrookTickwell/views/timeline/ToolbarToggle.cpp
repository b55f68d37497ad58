/*
 * Draws a toolbar button whose look follows one flag set from outside, not Qt's own checked state.
 * A press emits `clicked`, which runs the given action; the face changes only when `setOn` is
 * called. The size hint and the painting use the same metrics, font and mark width, so a change to
 * one must be made in the other or the text no longer fits.
 */
#include "views/timeline/ToolbarToggle.hpp"

#include <QPainter>

#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"
#include "views/faders/FaderIcon.hpp"

namespace tickwell {

namespace {

constexpr int horizontalPadding = 9;
constexpr int verticalPadding = 5;
constexpr int spacing = 5;
constexpr qreal radius = 6;
constexpr qreal symbolSize = 13;
constexpr qreal dotSize = 8;

}  // namespace

ToolbarToggle::ToolbarToggle(Mark mark, const QString& title, const QColor& onColour, std::function<void()> action,
                             QWidget* parent)
    : QAbstractButton(parent), mark_(mark), onColour_(onColour) {
    setText(title);
    // The button takes no focus by click or Tab, so pressing it leaves keyboard focus where it
    // was.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // An empty `std::function` throws when called, so without an action nothing is connected.
    if (action) connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void ToolbarToggle::setOn(bool on) {
    if (on == on_) return;
    on_ = on;
    // Semibold is wider: the row lays out again.
    updateGeometry();
    update();
}

QColor ToolbarToggle::fill() const { return on_ ? onColour_ : Palette::control; }

QColor ToolbarToggle::ink() const {
    if (!on_) return Palette::text;
    return recorder() ? QColor(Qt::white) : Palette::bg;
}

QFont ToolbarToggle::labelFont() const { return Fonts::text(13, on_ ? QFont::DemiBold : QFont::Normal); }

QSize ToolbarToggle::sizeHint() const {
    const QFontMetrics metrics(labelFont());
    // A recorder asks for 8 + 5 + 18 = 31 pixels beyond its text, a tool for 13 + 5 + 18 = 36.
    const qreal markWidth = recorder() ? dotSize : symbolSize;
    return {static_cast<int>(markWidth) + spacing + metrics.horizontalAdvance(text()) + 2 * horizontalPadding,
            metrics.height() + 2 * verticalPadding};
}

void ToolbarToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF box = rect();
    // A one-pixel pen is centred on its path, so the half-pixel inset makes the outline cover
    // whole pixels inside the widget.
    const QPainterPath outline = RoundedBox::path(box.adjusted(0.5, 0.5, -0.5, -0.5), radius);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(RoundedBox::path(box, radius));
    painter.fillPath(outline, fill());
    painter.setPen(QPen(on_ ? onColour_ : Palette::line, 1));
    painter.drawPath(outline);

    const QRectF inner = box.adjusted(horizontalPadding, 0, -horizontalPadding, 0);
    const qreal markWidth = recorder() ? dotSize : symbolSize;
    const QRectF markBox(inner.left(), inner.top(), markWidth, inner.height());
    switch (mark_) {
        case Mark::pencil: paintFaderSymbol(painter, markBox, FaderSymbol::pencil, symbolSize, ink()); break;
        case Mark::areaSquare: paintFaderSymbol(painter, markBox, FaderSymbol::letterASquare, symbolSize, ink()); break;
        case Mark::recordDot: {
            painter.setPen(Qt::NoPen);
            painter.setBrush(on_ ? QColor(Qt::white) : Palette::red);
            painter.drawEllipse(QRectF(markBox.left(), markBox.center().y() - dotSize / 2, dotSize, dotSize));
            break;
        }
    }
    painter.setFont(labelFont());
    painter.setPen(ink());
    // For a recorder the text starts at 9 + 8 + 5 = 22, which leaves just the advance counted in
    // `sizeHint`.
    painter.drawText(inner.adjusted(markWidth + spacing, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     text());
}

}  // namespace tickwell
