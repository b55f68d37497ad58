/*
 * Drops input events bound for one widget and its descendants by means of an event filter on the
 * application, which setHeld() installs and removes. Returning true from eventFilter() swallows an
 * event, and false lets it go on.
 */
#include "views/window/InputHold.hpp"

#include <QApplication>
#include <QEvent>

namespace tickwell {

namespace {

// What the engineer does, as opposed to what the window system does to the window.
bool isInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::NativeGesture:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

}  // namespace

InputHold::InputHold(QWidget& held, QObject* parent) : QObject(parent), widget_(&held) {}

InputHold::~InputHold() { setHeld(false); }

void InputHold::setHeld(bool held) {
    // Installing a filter again would move it ahead of those added since, so a repeated call does
    // nothing.
    if (held == held_) return;
    held_ = held;
    if (held) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

bool InputHold::eventFilter(QObject* watched, QEvent* event) {
    // widget_ becomes null when the held widget is destroyed, and nothing is dropped from then on.
    if (!isInput(event->type()) || !watched->isWidgetType() || widget_ == nullptr) return false;
    auto* target = static_cast<QWidget*>(watched);
    return target == widget_ || widget_->isAncestorOf(target);
}

}  // namespace tickwell
