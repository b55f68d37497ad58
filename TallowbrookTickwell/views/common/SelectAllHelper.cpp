/*
 * Routes focus-in events of line edits to one shared helper, which selects the text at once on the
 * next event-loop turn or first waits for the left button's release. A small event filter owned by
 * each field reports the focus; the helper's own filter on the application sees the release. The
 * two meet in `pending_`, set at the press and cleared by the release.
 */
#include "views/common/SelectAllHelper.hpp"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

namespace tickwell {

namespace {

class SelectAllOnFocus final : public QObject {
public:
    explicit SelectAllOnFocus(QLineEdit& field) : QObject(&field) { field.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) SelectAllHelper::shared().focusGained(*static_cast<QFocusEvent*>(event));
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

SelectAllHelper& SelectAllHelper::shared() {
    static SelectAllHelper helper;
    return helper;
}

void SelectAllHelper::selectAllSoon(bool buttonDown) {
    // A release awaited under an earlier application can't arrive any more, so `pending_` starts
    // afresh with the new one.
    if (watched_ != QCoreApplication::instance()) {
        watched_ = QCoreApplication::instance();
        if (watched_) watched_->installEventFilter(this);
        pending_ = false;
    }
    if (buttonDown) {
        pending_ = true;
        return;
    }
    selectAllLater();
}

void SelectAllHelper::focusGained(const QFocusEvent& event) {
    if (event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason) return;
    // The button state is checked too, since focus may move for another reason while the button is
    // held.
    selectAllSoon(event.reason() == Qt::MouseFocusReason || QGuiApplication::mouseButtons().testFlag(Qt::LeftButton));
}

bool SelectAllHelper::eventFilter(QObject* watched, QEvent* event) {
    // Every event passes on unchanged.
    if (pending_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        pending_ = false;
        selectAllLater();
    }
    return QObject::eventFilter(watched, event);
}

// The focused field is looked up when the timer fires, not when it is set: if focus has moved on
// to a widget that isn't a line edit, nothing is selected.
void SelectAllHelper::selectAllLater() {
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) field->selectAll();
    });
}

void selectAllOnFocus(QLineEdit& field) { new SelectAllOnFocus(field); }

}  // namespace tickwell
