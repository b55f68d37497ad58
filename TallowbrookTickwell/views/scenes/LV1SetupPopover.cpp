#include "views/scenes/LV1SetupPopover.hpp"

#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"
#include "views/scenes/LV1SetupHelp.hpp"

namespace tickwell {

namespace {

constexpr qreal radius = 10;

// Main thread only, like every popup.
LV1SetupPopover::Clock::time_point closedAt = LV1SetupPopover::Clock::time_point::min();

// The popup window: the help on the panel colour with a rounded outline; tells its owner when
// it is hidden, whatever hid it.
class SetupPopup : public QFrame {
public:
    SetupPopup(QWidget* help, std::function<void()> onHide) : QFrame(nullptr, Qt::Popup), onHide_(std::move(onHide)) {
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_TranslucentBackground);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(help);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        RoundedBox::paint(painter, rect(), radius, Palette::panel);
    }
    void hideEvent(QHideEvent* event) override {
        QFrame::hideEvent(event);
        if (onHide_) std::exchange(onHide_, nullptr)();
        // Hidden by a click outside: nothing will show it again.
        close();
    }

private:
    std::function<void()> onHide_;
};

}  // namespace

LV1SetupPopover::LV1SetupPopover(QWidget& anchor, UserDefaults& settings)
    : QObject(&anchor), anchor_(anchor), settings_(settings) {}

LV1SetupPopover::~LV1SetupPopover() {
    if (popup_) popup_->close();
}

void LV1SetupPopover::setShown(bool shown) {
    if (!shown) {
        if (popup_) popup_->close();
        return;
    }
    if (popup_ || !anchor_.isVisible()) return;
    auto* popup = new SetupPopup(new LV1SetupHelp(settings_, LV1SetupHelp::localIPAddresses()), [this] { popupClosed(); });
    popup_ = popup;
    popup->adjustSize();
    // Under the anchor's lower edge, kept on the anchor's screen.
    QPoint at = anchor_.mapToGlobal(QPoint(0, anchor_.height()));
    if (const QScreen* screen = anchor_.screen()) {
        const QRect space = screen->availableGeometry();
        at.setX(std::clamp(at.x(), space.left(), std::max(space.left(), space.right() - popup->width())));
    }
    popup->move(at);
    popup->show();
}

void LV1SetupPopover::popupClosed() {
    popup_ = nullptr;
    closedAt = Clock::now();
    // Not from inside the popup's own hide.
    QTimer::singleShot(0, this, &LV1SetupPopover::closed);
}

LV1SetupPopover::Clock::time_point LV1SetupPopover::lastClosed() { return closedAt; }

bool LV1SetupPopover::mayToggle(Clock::time_point now, Clock::time_point closed) {
    return closed == Clock::time_point::min() || now - closed > reopenGuard;
}

}  // namespace tickwell
