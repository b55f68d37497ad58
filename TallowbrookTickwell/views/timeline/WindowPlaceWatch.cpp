/*
 * Calls back on events that can shift a widget within its window, by filtering the events of the
 * widget and its ancestors up to the window. A new parent anywhere in that chain makes the chain
 * be collected again.
 */
#include "views/timeline/WindowPlaceWatch.hpp"

#include <QEvent>
#include <QWidget>

namespace tickwell {

WindowPlaceWatch::WindowPlaceWatch(QWidget& widget, std::function<void()> changed)
    : widget_(widget), changed_(std::move(changed)) {
    watchChain();
}

void WindowPlaceWatch::watchChain() {
    for (const QPointer<QWidget>& watched : chain_) {
        // A watched widget may have been deleted meanwhile; its QPointer is then null.
        if (watched) watched->removeEventFilter(this);
    }
    chain_.clear();
    for (QWidget* w = &widget_; w; w = w->parentWidget()) {
        w->installEventFilter(this);
        chain_.emplace_back(w);
        if (w->isWindow()) break;
    }
}

bool WindowPlaceWatch::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentChange:
        // The chain is renewed first, so the callback runs with the new ancestors already watched.
        watchChain();
        changed_();
        break;
    case QEvent::Move: changed_(); break;
    case QEvent::Resize:
    case QEvent::Show:
        if (watched == &widget_) changed_();
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tickwell
