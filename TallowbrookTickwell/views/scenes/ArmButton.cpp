/*
 * Draws the arm toggle itself and reports clicks, but never changes the armed state on its own. A
 * click hands the opposite of armed_ to the callback, and the face follows only when the owner
 * calls setState. The two flags kept there, with the hover flag, decide font, colours, opacity and
 * whether the button is enabled.
 */
#include "views/scenes/ArmButton.hpp"

#include <QPainter>

#include "platform/LanguageFlag.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"

namespace tickwell {

namespace {

constexpr int minHeight = 46;
constexpr qreal radius = 7;
constexpr qreal fadedOpacity = 0.45;

}  // namespace

ArmButton::ArmButton(std::function<void(bool)> setArmed, QWidget* parent) : QAbstractButton(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    setEnabled(false);
    connect(this, &QAbstractButton::clicked, this, [this, setArmed = std::move(setArmed)] { setArmed(!armed_); });
}

void ArmButton::setState(bool armed, bool canArm) {
    const QString title = armed ? localized(QStringLiteral("ARMED"), QStringLiteral("VALVES"))
                                : localized(QStringLiteral("Not armed"), QStringLiteral("Pole valves"));
    // The title is compared too, because a language change alters it while both flags stay the
    // same.
    if (armed == armed_ && canArm == canArm_ && title == text()) return;
    armed_ = armed;
    canArm_ = canArm;
    setText(title);
    // armed true with canArm false still gives an enabled button, so the table can be disarmed.
    setEnabled(canArm || armed);
    // Otherwise the face could light up when enabled again, although the pointer had not entered
    // it anew.
    if (!isEnabled()) hover_ = false;
    update();
}

qreal ArmButton::opacity() const { return canArm_ || armed_ ? 1.0 : fadedOpacity; }

QFont ArmButton::faceFont() const {
    QFont font = Fonts::text(17, armed_ ? QFont::Bold : QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, armed_ ? 1 : 0);
    return font;
}

// Measures with the font that paintEvent draws with; armed text is bolder and more widely spaced,
// so it needs its own width.
QSize ArmButton::sizeHint() const {
    const QFontMetrics metrics(faceFont());
    return {metrics.horizontalAdvance(text()) + 24, std::max(minHeight, metrics.height())};
}

QSize ArmButton::minimumSizeHint() const { return sizeHint(); }

void ArmButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    const QColor fill = armed_ ? Palette::red : hover_ ? Palette::line : Palette::control;
    // The half-pixel inset puts the 1-wide outline fully inside the widget, on whole pixels.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath outline = RoundedBox::path(box, radius);
    painter.fillPath(outline, fill);
    painter.setPen(QPen(armed_ ? Palette::red : Palette::grey, 1));
    painter.drawPath(outline);
    painter.setFont(faceFont());
    painter.setPen(armed_ ? Palette::bg : Palette::text);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void ArmButton::enterEvent(QEnterEvent* event) {
    hover_ = isEnabled();
    update();
    QAbstractButton::enterEvent(event);
}

void ArmButton::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace tickwell
