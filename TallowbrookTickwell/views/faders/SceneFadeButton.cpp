/*
 * Draws a compact toolbar button whose look and width depend on one flag. Changing the flag swaps
 * the title, asks the layout for a new size and repaints; size hint and painting use the same
 * padding and dot measures, so they have to change together.
 */
#include "views/faders/SceneFadeButton.hpp"

#include <QPainter>

#include "platform/LanguageFlag.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"

namespace tickwell {

namespace {

constexpr int horizontalPadding = 8;
constexpr int verticalPadding = 5;
constexpr int dotSize = 9;
constexpr int spacing = 6;
constexpr qreal radius = 6;

}  // namespace

SceneFadeButton::SceneFadeButton(QWidget* parent) : QAbstractButton(parent) {
    setFont(Fonts::text(13));
    // A click leaves the keyboard focus where it was, for instance in a field being edited.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(localized(QStringLiteral("Faders move to the next scene over a set time (LV1 has no scene fade)."),
                         QStringLiteral("Faderid liiguvad järgmise stseeni tasemele määratud ajaga (LV1-l stseeni fade'i pole).")));
    // The flag is already false, but the empty text differs from the title, so this call gets past
    // the early return and sets the first title.
    setFadeOn(false);
}

void SceneFadeButton::setFadeOn(bool on) {
    const QString title = on ? localized(QStringLiteral("Scene fade on"), QStringLiteral("Stseeni fade sees"))
                             : localized(QStringLiteral("Scene fade\u2026"), QStringLiteral("Stseeni fade\u2026"));
    // The title is compared as well as the flag, so a call with the same flag after a language
    // switch still renews the text.
    if (on == on_ && title == text()) return;
    on_ = on;
    setText(title);
    updateGeometry();
    update();
}

QSize SceneFadeButton::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const int dot = on_ ? dotSize + spacing : 0;
    // For a text 80 wide the button is 16 + 80 = 96 wide when off and 16 + 15 + 80 = 111 when on,
    // the 15 being the dot and its gap.
    return {2 * horizontalPadding + dot + metrics.horizontalAdvance(text()), metrics.height() + 2 * verticalPadding};
}

void SceneFadeButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the outline, one pixel wide, on whole pixels and keeps it inside
    // the widget.
    const QPainterPath path = RoundedBox::path(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius);
    painter.fillPath(path, Palette::control);
    painter.setPen(QPen(on_ ? Palette::amber : Palette::line, 1));
    painter.drawPath(path);
    QRect content = rect().adjusted(horizontalPadding, 0, -horizontalPadding, 0);
    if (on_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::amber);
        painter.drawEllipse(QRectF(content.left(), (height() - dotSize) / 2.0, dotSize, dotSize));
        // Moves the text by the same dot and gap that `sizeHint` adds.
        content.setLeft(content.left() + dotSize + spacing);
    }
    painter.setPen(Palette::text);
    painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

}  // namespace tickwell
