/*
 * Builds a popup frame around the content, sizes it, then places and shows it; the size has to
 * come first, since the position depends on the frame's width.
 */
#include "views/timeline/Popover.hpp"

#include <QFrame>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "views/common/Palette.hpp"

namespace tickwell {

QFrame* openPopover(QWidget& anchor, QWidget* content, int padding) {
    auto* popup = new QFrame(&anchor, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setObjectName(QStringLiteral("timelinePopover"));
    popup->setStyleSheet(QStringLiteral("#timelinePopover { background: %1; border: 1px solid %2; }")
                             .arg(Palette::panel.name(), Palette::line.name()));
    auto* layout = new QVBoxLayout(popup);
    // The 1-point outline lies within the padding.
    const int inside = std::max(padding - 1, 0);
    layout->setContentsMargins(inside, inside, inside, inside);
    layout->addWidget(content);
    popup->adjustSize();
    // Centred under the anchor with a gap of 2: a frame 160 wide under an anchor 100 wide starts
    // 30 to the left of it.
    QPoint at = anchor.mapToGlobal(QPoint(anchor.width() / 2 - popup->width() / 2, anchor.height() + 2));
    if (const QScreen* screen = anchor.screen()) {
        const QRect area = screen->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // doesn't allow; a frame wider than the screen starts at its left edge.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - popup->width())));
    }
    popup->move(at);
    popup->show();
    return popup;
}

}  // namespace tickwell
