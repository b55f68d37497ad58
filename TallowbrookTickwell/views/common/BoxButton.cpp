/*
 * Gives the framed button its colours; the enter and leave events record the pointer in hover_,
 * and face() turns that and the enabled state into a fill and text colour.
 */
#include "views/common/BoxButton.hpp"

#include "views/common/Palette.hpp"

namespace tickwell {

namespace {

constexpr int horizontalPadding = 8;

}  // namespace

BoxButton::BoxButton(const QString& title, std::function<void()> action, QWidget* parent)
    : FramedButton(title, horizontalPadding, std::move(action), parent) {}

FramedButton::Face BoxButton::face() const {
    // Tested before hover_, so a disabled button stays unlit under the pointer.
    if (!isEnabled()) return {Palette::control, Palette::grey};
    return {hover_ ? Palette::line : Palette::control, Palette::text};
}

void BoxButton::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    FramedButton::enterEvent(event);
}

void BoxButton::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    FramedButton::leaveEvent(event);
}

}  // namespace tickwell
