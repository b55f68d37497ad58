#include "views/window/WarnBar.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/TextColor.hpp"

namespace tickwell {

namespace {

constexpr int spacing = 10;
constexpr int horizontalPadding = 16;
constexpr int verticalPadding = 8;
constexpr int ruleHeight = 1;

}  // namespace

WarnBar::WarnBar(const QString& text, const QColor& color, QWidget* trailing, QWidget* parent)
    : QWidget(parent), color_(color), sign_(new QLabel(QStringLiteral("\u26A0"), this)), text_(new QLabel(text, this)), trailing_(trailing) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setTextColor(*sign_, color_);
    text_->setFont(Fonts::text(13));
    text_->setWordWrap(true);

    auto* stack = new QHBoxLayout(this);
    stack->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    stack->setSpacing(spacing);
    stack->addWidget(sign_, 0, Qt::AlignVCenter);
    // The message takes the width left over (the spacer's place), so that it wraps only when
    // it does not fit; a wrapping label's own width hint would break it early.
    stack->addWidget(text_, 1, Qt::AlignVCenter);
    if (trailing != nullptr) stack->addWidget(trailing, 0, Qt::AlignVCenter);
}

QString WarnBar::text() const { return text_->text(); }

void WarnBar::setText(const QString& text) {
    if (text_->text() != text) text_->setText(text);
}

void WarnBar::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    setTextColor(*sign_, color_);
    update();
}

void WarnBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Palette::panel);
    painter.fillRect(QRect(0, height() - ruleHeight, width(), ruleHeight), color_);
}

}  // namespace tickwell
