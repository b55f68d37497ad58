#pragma once

#include <QFrame>
#include <QPointer>
#include <chrono>

namespace tickwell {

class UserDefaults;

// The LV1 setup help in a popup under an anchor (the "LV1 setup" button). Opening builds the
// help anew, so its addresses are current; a click outside closes it, as does closing it here
// or destroying this object. The popup stays on the anchor's screen whichever page it shows:
// moved aside or above the anchor where it does not fit below, and scrolled where the screen is
// smaller than the help. Every close records the moment in lastClosed(), so that the click
// on the anchor that closed it does not open it again, and reports `closed` on the next turn of
// the event loop. Main thread.
class LV1SetupPopover : public QObject {
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;
    // A press of the anchor this soon after a close is the click that closed the popup.
    static constexpr auto reopenGuard = std::chrono::milliseconds(500);

    LV1SetupPopover(QWidget& anchor, UserDefaults& settings);
    ~LV1SetupPopover() override;

    // Opens the popup when the anchor is on screen and none is open; closes it.
    void setShown(bool shown);
    bool isOpen() const { return popup_ != nullptr; }
    QFrame* popup() const { return popup_; }

    // When a popup last closed, for the whole process; the distant past before the first.
    static Clock::time_point lastClosed();
    // Whether a press at `now` may toggle the popup: more than the guard after `closed`.
    static bool mayToggle(Clock::time_point now, Clock::time_point closed);
    // Where a popup of `size` stands for an anchor at `anchor` on a screen's free `space`: under
    // the anchor from its left edge, else above it, else as low as it fits; moved left as far as
    // needed; never larger than `space`.
    static QRect placement(QSize size, const QRect& anchor, const QRect& space);

Q_SIGNALS:
    void closed();

private:
    // Places and sizes the popup for the page it shows.
    void fit();
    void popupClosed();

    QWidget& anchor_;
    UserDefaults& settings_;
    QPointer<QFrame> popup_;
};

}  // namespace tickwell
