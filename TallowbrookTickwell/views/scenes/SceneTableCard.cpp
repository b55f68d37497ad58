/*
 * Wraps the scene table in a panel-coloured box and masks it to the same rounded shape, with one
 * radius for both.
 */
#include "views/scenes/SceneTableCard.hpp"

#include <QPainter>
#include <QRegion>
#include <QVBoxLayout>

#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"
#include "views/scenes/SceneTable.hpp"

namespace tickwell {

namespace {

constexpr qreal radius = 10;

}  // namespace

SceneTableCard::SceneTableCard(SceneTable::Areas areas, QWidget* parent)
    : QWidget(parent), table_(new SceneTable(areas)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(table_);
}

void SceneTableCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    RoundedBox::paint(painter, rect(), radius, Palette::panel);
}

void SceneTableCard::resizeEvent(QResizeEvent* event) {
    // The mask is made anew for each size, since the one for a smaller card would cut off the
    // space gained.
    QWidget::resizeEvent(event);
    // The table's rows stay inside the rounded corners.
    setMask(QRegion(RoundedBox::path(QRectF(rect()), radius).toFillPolygon().toPolygon()));
}

}  // namespace tickwell
