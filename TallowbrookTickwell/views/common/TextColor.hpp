#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace tickwell {

// Draws a label's (or any plain widget's) text in `color` instead of the inherited one.
inline void setTextColor(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget.setPalette(palette);
}

}  // namespace tickwell
