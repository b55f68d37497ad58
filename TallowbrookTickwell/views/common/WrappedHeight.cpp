/*
 * Raises a widget's minimum height to what its layout needs at the current width, and has that
 * minimum asked for again when the width changes.
 */
#include "views/common/WrappedHeight.hpp"

#include <QLayout>
#include <QResizeEvent>
#include <QWidget>
#include <algorithm>

namespace tickwell::WrappedHeight {

QSize minimumSize(const QWidget& widget, QSize base) {
    const QLayout* layout = widget.layout();
    if (layout == nullptr || widget.width() <= 0 || !layout->hasHeightForWidth()) return base;
    // Only ever raises: base 40 with 58 needed gives 58, with 30 needed stays 40.
    base.setHeight(std::max(base.height(), layout->minimumHeightForWidth(widget.width())));
    return base;
}

void resized(QWidget& widget, const QResizeEvent& event) {
    if (event.size().width() != event.oldSize().width() && widget.layout() != nullptr && widget.layout()->hasHeightForWidth()) {
        widget.updateGeometry();
    }
}

}  // namespace tickwell::WrappedHeight
