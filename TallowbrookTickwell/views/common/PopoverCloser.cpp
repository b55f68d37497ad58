#include "views/common/PopoverCloser.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tickwell {

PopoverCloser::PopoverCloser(QWidget& popover) : QObject(&popover), popover_(popover) {
    popover.installEventFilter(this);
    if (popover.isVisible()) watchProgram(true);
}

void PopoverCloser::watchProgram(bool watch) {
    if (watch) {
        QCoreApplication::instance()->installEventFilter(this);
    } else {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

bool PopoverCloser::holds(const QObject* watched) const {
    // Across windows: a picker's list is a window of its own whose parent is the picker.
    for (const auto* widget = qobject_cast<const QWidget*>(watched); widget != nullptr; widget = widget->parentWidget()) {
        if (widget == &popover_) return true;
    }
    return false;
}

bool PopoverCloser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &popover_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        watchProgram(event->type() == QEvent::Show);
        return false;
    }
    // A question being answered, or a popup that takes this press or key to close itself first.
    if (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (watched->isWidgetType() && !holds(watched)) popover_.close();
        return false;
    case QEvent::KeyPress:
        if (static_cast<const QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
        popover_.close();
        return true;
    case QEvent::ApplicationDeactivate: popover_.close(); return false;
    default: return false;
    }
}

}  // namespace tickwell
