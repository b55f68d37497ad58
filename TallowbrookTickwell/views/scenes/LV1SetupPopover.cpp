/*
 * Shows the setup help in a popup window and keeps it placed by its anchor. setShown(true) builds
 * the help and the popup, fit() sizes and places them, and the help's sizeChanged runs fit()
 * again. When the popup is hidden, its hideEvent leads to popupClosed(), which clears popup_,
 * stamps closedAt and queues the closed signal. closedAt is shared by the whole process, so a
 * close at one anchor also holds back a press on another.
 */
#include "views/scenes/LV1SetupPopover.hpp"

#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"
#include "views/scenes/LV1SetupHelp.hpp"

namespace tickwell {

namespace {

constexpr qreal radius = 10;

// Main thread only, like every popup.
LV1SetupPopover::Clock::time_point closedAt = LV1SetupPopover::Clock::time_point::min();

// The popup window: the help on the panel colour with a rounded outline, scrolled where the
// popup is smaller; tells its owner when it is hidden, whatever hid it.
class SetupPopup : public QFrame {
public:
    SetupPopup(LV1SetupHelp* help, std::function<void()> onHide)
        : QFrame(nullptr, Qt::Popup), help_(help), scroller_(new QScrollArea), onHide_(std::move(onHide)) {
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_TranslucentBackground);
        scroller_->setFrameShape(QFrame::NoFrame);
        scroller_->setWidgetResizable(true);
        scroller_->viewport()->setAutoFillBackground(false);
        scroller_->setWidget(help);
        help->setAutoFillBackground(false);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(scroller_);
    }

    LV1SetupHelp& help() { return *help_; }
    int scrollBarWidth() const { return scroller_->verticalScrollBar()->sizeHint().width(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        RoundedBox::paint(painter, rect(), radius, Palette::panel);
    }
    void hideEvent(QHideEvent* event) override {
        QFrame::hideEvent(event);
        // The callback is emptied before it runs, so neither the close() below nor a later hide
        // can report the same popup twice.
        if (onHide_) std::exchange(onHide_, nullptr)();
        // Hidden by a click outside: nothing will show it again.
        close();
    }

private:
    LV1SetupHelp* help_;
    QScrollArea* scroller_;
    std::function<void()> onHide_;
};

}  // namespace

LV1SetupPopover::LV1SetupPopover(QWidget& anchor, UserDefaults& settings)
    : QObject(&anchor), anchor_(anchor), settings_(settings) {}

LV1SetupPopover::~LV1SetupPopover() {
    // The popup has no parent and its callback points at this object, so it has to be closed while
    // this object still exists; closing also uses up the callback.
    if (popup_) popup_->close();
}

void LV1SetupPopover::setShown(bool shown) {
    if (!shown) {
        if (popup_) popup_->close();
        return;
    }
    if (popup_ || !anchor_.isVisible()) return;
    auto* help = new LV1SetupHelp(settings_, LV1SetupHelp::localIPAddresses());
    popup_ = new SetupPopup(help, [this] { popupClosed(); });
    connect(help, &LV1SetupHelp::sizeChanged, this, &LV1SetupPopover::fit);
    fit();
    popup_->show();
}

void LV1SetupPopover::fit() {
    auto& popup = static_cast<SetupPopup&>(*popup_);
    const QRect space = anchor_.screen()->availableGeometry();
    QSize size = popup.help().sizeHint();
    // Cut short, the help scrolls, with its bar beside the text rather than over it.
    if (size.height() > space.height()) size.rwidth() += popup.scrollBarWidth();
    popup.setGeometry(placement(size, QRect(anchor_.mapToGlobal(QPoint(0, 0)), anchor_.size()), space));
}

QRect LV1SetupPopover::placement(QSize size, const QRect& anchor, const QRect& space) {
    size = size.boundedTo(space.size());
    // std::clamp needs a lower bound that is not above the upper one, which bounding the size to
    // the space ensures. QRect::right() and bottom() name the last pixel inside, hence the + 1.
    const int x = std::clamp(anchor.left(), space.left(), space.right() + 1 - size.width());
    const int below = anchor.bottom() + 1;
    const int above = anchor.top() - size.height();
    int y = std::min(below, space.bottom() + 1 - size.height());
    // In a space of rows 0 to 1079, a help 400 high with its anchor on rows 900 to 923 does not
    // fit below (924 + 400 > 1080) and goes above, to 500. One 800 high at rows 500 to 523 fits
    // neither way and stays at 1080 - 800 = 280.
    if (below + size.height() > space.bottom() + 1 && above >= space.top()) y = above;
    return {QPoint(x, y), size};
}

void LV1SetupPopover::popupClosed() {
    popup_ = nullptr;
    closedAt = Clock::now();
    // Not from inside the popup's own hide.
    QTimer::singleShot(0, this, &LV1SetupPopover::closed);
}

LV1SetupPopover::Clock::time_point LV1SetupPopover::lastClosed() { return closedAt; }

bool LV1SetupPopover::mayToggle(Clock::time_point now, Clock::time_point closed) {
    // The value from before the first close is tested on its own, since subtracting
    // time_point::min() would overflow. A press exactly 500 ms after a close is still refused.
    return closed == Clock::time_point::min() || now - closed > reopenGuard;
}

}  // namespace tickwell
