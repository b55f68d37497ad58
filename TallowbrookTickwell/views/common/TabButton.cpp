/*
 * Keeps the selected state of a tab and derives its font and colours from it. `setOn()` changes
 * the font at once, while `face()` picks the colours from `on_` whenever it is asked.
 */
#include "views/common/TabButton.hpp"

#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"

namespace tickwell {

namespace {

constexpr int horizontalPadding = 9;

QFont titleFont(bool on) { return Fonts::text(13, on ? QFont::DemiBold : QFont::Normal); }

}  // namespace

TabButton::TabButton(const QString& title, bool on, std::function<void()> action, QWidget* parent)
    : FramedButton(title, horizontalPadding, std::move(action), parent), on_(on) {
    setFont(titleFont(on));
}

void TabButton::setOn(bool on) {
    if (on == on_) return;
    on_ = on;
    // Semibold text is wider: the button grows with it.
    setFont(titleFont(on));
    // The layout must ask for the size again; `update()` alone would only repaint.
    updateGeometry();
    update();
}

FramedButton::Face TabButton::face() const {
    return on_ ? Face{Palette::text, Palette::bg} : Face{Palette::control, Palette::text};
}

}  // namespace tickwell
