/*
 * Shows the name of one track and, on each click, builds a new popup with a FaderChoiceList in it.
 * A choice closes the popup and then reaches the owner through a queued call. The button doesn't
 * take over the chosen track by itself: it shows another one only once setTrack() is called. The
 * popup deletes itself on closing, so it and its list are held by pointers that turn null by then.
 */
#include "views/faders/FaderChoiceButton.hpp"

#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "app/controller/FaderAutomation.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"
#include "views/faders/FaderChoiceList.hpp"
#include "views/faders/FaderIcon.hpp"

namespace tickwell {

namespace {

constexpr int horizontalPadding = 7;
constexpr int verticalPadding = 4;
constexpr int spacing = 6;
constexpr int minimumGap = 4;
constexpr qreal symbolSize = 10;
constexpr qreal radius = 5;

}  // namespace

FaderChoiceButton::FaderChoiceButton(FaderAutomation& faders, FaderTrack track, Choose choose, QWidget* parent)
    : QAbstractButton(parent), faders_(faders), track_(track), choose_(std::move(choose)) {
    setFont(Fonts::text(13));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &FaderChoiceButton::openList);
    // The name is looked up at each paint, so a repaint is all that new console values need.
    connect(&faders_, &FaderAutomation::changed, this, [this](StateGroups groups) {
        if (groups.testFlag(StateGroup::consoleValues)) update();
    });
}

// The same track again causes no repaint. `choose_` isn't called from here, so an owner may call
// this from its own handler.
void FaderChoiceButton::setTrack(const FaderTrack& track) {
    if (track == track_) return;
    track_ = track;
    update();
}

FaderChoiceList* FaderChoiceButton::list() const { return list_; }

QString FaderChoiceButton::label() const { return QString::fromStdString(faders_.trackLabel(track_)); }

void FaderChoiceButton::openList() {
    // At most one popup per button: one still open is closed before the next is built.
    if (popup_) popup_->close();
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setObjectName(QStringLiteral("faderChoicePopup"));
    popup->setStyleSheet(QStringLiteral("#faderChoicePopup { background: %1; border: 1px solid %2; }")
                             .arg(Palette::panel.name(), Palette::line.name()));
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(1, 1, 1, 1);
    // Tells the handler below whether the button still exists. It is checked once after closing
    // and again when the queued call runs, as the button may go away in between.
    QPointer<FaderChoiceButton> self(this);
    list_ = new FaderChoiceList(faders_, track_, true, {}, {}, [self, popup](const FaderTrack& chosen) {
        popup->close();
        // The owner may rebuild what holds this button: it hears of the choice after the click.
        if (!self) return;
        QMetaObject::invokeMethod(
            self.data(), [self, chosen] { if (self && self->choose_) self->choose_(chosen); }, Qt::QueuedConnection);
    });
    layout->addWidget(list_);
    popup_ = popup;
    // Sized before it is placed, because the clamping below needs its final width.
    popup->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height() + 2));
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Shifts the popup left where it would pass the screen's right edge: on an area from 0 to
        // 1919, a popup 262 wide wanted at 1800 goes to 1919 - 262 = 1657. The inner max keeps the
        // upper bound from falling below the lower one, which std::clamp requires, when the popup
        // is wider than the area.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - popup->width())));
    }
    popup->move(at);
    popup->show();
    // After showing, so that typing goes straight into the search.
    list_->search().setFocus(Qt::PopupFocusReason);
}

// Room for the whole name: a label of 80 px gives 80 + 6 + 4 + 10 + 14 = 114.
QSize FaderChoiceButton::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(label()) + spacing + minimumGap + static_cast<int>(symbolSize) + 2 * horizontalPadding,
            metrics.height() + 2 * verticalPadding};
}

// 10 + 14 + 40 = 64 px, of which 30 are left for the name; paintEvent() shortens it with an
// ellipsis.
QSize FaderChoiceButton::minimumSizeHint() const {
    return {static_cast<int>(symbolSize) + 2 * horizontalPadding + 40, sizeHint().height()};
}

void FaderChoiceButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    RoundedBox::paint(painter, rect(), radius, Palette::control);
    const QRect inner = rect().adjusted(horizontalPadding, 0, -horizontalPadding, 0);
    const QRectF symbol(inner.right() - symbolSize, inner.top(), symbolSize, inner.height());
    paintFaderSymbol(painter, symbol, FaderSymbol::chevronUpDown, symbolSize, Palette::dim);
    const QRect text = inner.adjusted(0, 0, -static_cast<int>(symbolSize) - spacing - minimumGap, 0);
    painter.setPen(Palette::text);
    painter.setFont(font());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(label(), Qt::ElideRight, text.width()));
}

}  // namespace tickwell
