/*
 * Paints a chevron and runs the given action on each click. The open state is fixed at
 * construction and a click does not change it, so showing the other direction takes a new button.
 * A disabled button paints nothing but keeps its fixed size.
 */
#include "views/timeline/names/FoldButton.hpp"

#include <QPainter>
#include <QPainterPath>

#include "views/common/Palette.hpp"
#include "views/timeline/names/SendPickerRows.hpp"

namespace tickwell {

FoldButton::FoldButton(bool open, bool enabled, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), open_(open) {
    setToolTip(QString::fromStdString(SendPickerRows::foldHelp()));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setEnabled(enabled);
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [run = std::move(action)] {
        if (run) run();
    });
}

void FoldButton::paintEvent(QPaintEvent*) {
    if (!isEnabled()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A bold chevron about 8 points across, centred.
    const QPointF c = QRectF(rect()).center();
    QPainterPath chevron;
    if (open_) {
        // In a button of 12 by 18 the centre is (6, 9), so the open chevron runs from (2, 7) down
        // to (6, 11) and up to (10, 7).
        chevron.moveTo(c.x() - 4, c.y() - 2);
        chevron.lineTo(c.x(), c.y() + 2);
        chevron.lineTo(c.x() + 4, c.y() - 2);
    } else {
        chevron.moveTo(c.x() - 2, c.y() - 4);
        chevron.lineTo(c.x() + 2, c.y());
        chevron.lineTo(c.x() - 2, c.y() + 4);
    }
    painter.strokePath(chevron, QPen(Palette::amber, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

}  // namespace tickwell
