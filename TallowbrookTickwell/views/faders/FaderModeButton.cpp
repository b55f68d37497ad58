/*
 * Paints a two-state button whose state is set from outside. A click runs the action but leaves
 * on_ alone, so the owner has to call setOn for the new state to show.
 */
#include "views/faders/FaderModeButton.hpp"

#include <QPainter>

#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"

namespace tickwell {

namespace {

constexpr int horizontalPadding = 16;
constexpr int verticalPadding = 7;
constexpr int leastWidth = 96;
constexpr qreal radius = 7;

QFont titleFont(bool on) { return Fonts::text(14, on ? QFont::DemiBold : QFont::Normal); }

}  // namespace

FaderModeButton::FaderModeButton(const QString& title, bool on, const QColor& color, bool enabled,
                                 std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), on_(on), color_(color) {
    setText(title);
    setFont(titleFont(on));
    setEnabled(enabled);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (action) connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void FaderModeButton::setOn(bool on) {
    if (on == on_) return;
    on_ = on;
    setFont(titleFont(on));
    updateGeometry();
    update();
}

QSize FaderModeButton::sizeHint() const {
    // Measured in the bolder font of the on state whatever the state is, so the button keeps its
    // width when switched. A title 50 wide gives 82 and is raised to 96; one 80 wide gives 112.
    const QFontMetrics metrics(titleFont(true));
    return {std::max(leastWidth, metrics.horizontalAdvance(text()) + 2 * horizontalPadding),
            metrics.height() + 2 * verticalPadding};
}

void FaderModeButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a point inward puts the 1 wide outline fully inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath path = RoundedBox::path(box, radius);
    painter.fillPath(path, on_ ? color_ : Palette::control);
    painter.setPen(QPen(on_ ? color_ : Palette::line, 1));
    painter.drawPath(path);
    // On is tested first, so a disabled button that is on keeps its on colours.
    painter.setPen(on_ ? Palette::bg : (isEnabled() ? Palette::text : Palette::grey));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

}  // namespace tickwell
