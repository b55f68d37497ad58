/*
 * Provides the rounded panel with a title above a content widget, which the cards of the Clock tab
 * build on. A derived card passes the content in and may fill it afterwards.
 */
#include "views/common/Card.hpp"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"
#include "views/common/TextColor.hpp"
#include "views/common/WrappedHeight.hpp"

namespace tickwell {

namespace {

constexpr int padding = 14;
constexpr int spacing = 10;
constexpr qreal radius = 10;
constexpr qreal titleLetterSpacing = 0.7;

}  // namespace

Card::Card(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent), titleLabel_(new QLabel(this)), content_(content) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    QFont titleFont = Fonts::text(11, QFont::DemiBold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, titleLetterSpacing);
    titleLabel_->setFont(titleFont);
    setTextColor(*titleLabel_, Palette::dim);
    // Needs titleLabel_, which the initializer list has already created.
    setTitle(title);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(spacing);
    stack->addWidget(titleLabel_);
    // Without an alignment, content that cannot widen keeps its own width at the leading edge.
    stack->addWidget(content);
    // The stretch takes up spare height, keeping title and content at the top of a tall card.
    stack->addStretch();
}

void Card::setTitle(const QString& title) {
    // The title is kept as given, while the label shows it in capitals.
    title_ = title;
    titleLabel_->setText(title.toUpper());
}

// Content may hold wrapped text whose height changes with the width, so the minimum goes through
// WrappedHeight, as does each resize.
QSize Card::minimumSizeHint() const { return WrappedHeight::minimumSize(*this, QWidget::minimumSizeHint()); }

void Card::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    WrappedHeight::resized(*this, *event);
}

void Card::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    RoundedBox::paint(painter, rect(), radius, Palette::panel);
}

}  // namespace tickwell
