#pragma once

#include <QFrame>
#include <functional>

class QLineEdit;

namespace tickwell {

// The start-time editor of an audio file on a lane, popped out beside the lane's row: "Start", a
// time-code field and OK. Return in the field and OK both ask to commit; the owner decides
// whether the text is good (and closes the popup) or beeps and keeps it open. A click outside
// closes it; every close, whatever caused it, is reported once. Main thread.
class WaveStartPopup : public QFrame {
    Q_OBJECT

public:
    struct Handlers {
        std::function<void(const QString&)> edited;  // each change of the field's text
        std::function<void()> commit;
        std::function<void()> closed;
    };

    WaveStartPopup(const QString& text, Handlers handlers);

    // Beside the row's trailing edge, vertically centred on it, kept on the row's screen.
    void showBeside(const QWidget& row);
    QLineEdit* field() const { return field_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLineEdit* field_ = nullptr;
    Handlers handlers_;
};

}  // namespace tickwell
