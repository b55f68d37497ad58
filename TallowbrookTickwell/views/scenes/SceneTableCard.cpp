#include "views/scenes/SceneTableCard.hpp"

#include <QPainter>
#include <QRegion>

#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"

namespace tickwell {

namespace {

constexpr qreal radius = 10;

}  // namespace

SceneTableCard::SceneTableCard(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void SceneTableCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    RoundedBox::paint(painter, rect(), radius, Palette::panel);
}

void SceneTableCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The table's rows stay inside the rounded corners.
    setMask(QRegion(RoundedBox::path(QRectF(rect()), radius).toFillPolygon().toPolygon()));
}

}  // namespace tickwell
