#pragma once

#include <QSize>

class QResizeEvent;
class QWidget;

// Panels that hold wrapping texts: their minimum height follows the lines the texts take at the
// panel's width, and they do not ask the layouts above for a height for their width (which would
// make those layouts treat every preferred height as the least they may give, so that a tight
// window squeezes every panel below its content).
namespace tickwell::WrappedHeight {

// `base` (the widget's own minimum) with the height its layout needs at its width.
QSize minimumSize(const QWidget& widget, QSize base);

// Call from the widget's resize event: a new width asks the layouts above for the minimum again.
void resized(QWidget& widget, const QResizeEvent& event);

}  // namespace tickwell::WrappedHeight
