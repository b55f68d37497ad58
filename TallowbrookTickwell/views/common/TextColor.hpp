#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>

namespace tickwell {

// Draws a label's (or any plain widget's) text in `color` instead of the inherited one.
inline void setTextColor(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget.setPalette(palette);
}

// The same for a colour that changes while the widget lives, or for a widget that is put under a
// style sheet of its parents: as a style rule of its own, because a palette is lost when a style
// sheet polishes the widget again (as it does when the widget's tree is put into another parent).
inline void setStyledTextColor(QWidget& widget, const QColor& color) {
    const QString rule = QStringLiteral("color: %1").arg(color.name());
    if (widget.styleSheet() != rule) widget.setStyleSheet(rule);
}

}  // namespace tickwell
