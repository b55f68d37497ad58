/*
 * Gives the banners a common frame: panel background, coloured outline, an item row and a button
 * at the end. Derived classes fill the part in front of the button through row().
 */
#include "views/scenes/Banner.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "views/common/BoxButton.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"

namespace tickwell {

namespace {

constexpr int padding = 10;
constexpr qreal radius = 10;

}  // namespace

Banner::Banner(const QColor& border, std::function<void()> action, QWidget* parent)
    : QWidget(parent), border_(border), row_(new QHBoxLayout), button_(new BoxButton({}, std::move(action))) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* frame = new QHBoxLayout(this);
    frame->setContentsMargins(padding, padding, padding, padding);
    frame->setSpacing(10);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(10);
    // The row gets all the spare width, which keeps the button at the far end however few items
    // there are.
    frame->addLayout(row_, 1);
    frame->addWidget(button_, 0, Qt::AlignVCenter);
}

QLabel* Banner::warningSign() {
    QLabel* sign = Labels::make(Fonts::text(13), Palette::amber);
    sign->setText(QStringLiteral("⚠"));
    return sign;
}

void Banner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Palette::panel);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border_, 1));
    // A pen of width 1 centred at 0.5 covers 0 to 1, so the edge is not cut off.
    painter.drawPath(RoundedBox::path(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius));
}

}  // namespace tickwell
