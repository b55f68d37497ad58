/*
 * Shows a channel's sub-lanes as a scrolling list of tick rows in a small frameless window. The
 * constructor sets up the title and the empty list, and rebuild() fills it from
 * SendPickerRows::rows(). A click goes to SendPickerRows, which changes the model; the model's
 * showChanged signal then leads back to rebuild(), so a tick is never flipped here by hand.
 * showBeside() places the window and shows it, and hiding it clears the open picker in the view
 * state.
 */
#include "views/timeline/names/SendPickerPopup.hpp"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/LanguageFlag.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/common/PopoverCloser.hpp"
#include "views/common/Rule.hpp"
#include "views/common/TextColor.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/TimelineViewState.hpp"
#include "views/timeline/names/SendPickerRows.hpp"

namespace tickwell {

namespace {

// A tick box: an amber filled square with a check mark, or an empty dim square.
class CheckBox : public QWidget {
public:
    CheckBox(bool checked, int size) : checked_(checked) {
        setFixedSize(size, size);
        // Lets the mouse through to the LineButton the box sits in; without it the box would not
        // count as part of the button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset keeps the outline, 1.2 wide, inside the widget. At size 15 the box is 12 by 12
        // from (1.5, 1.5), so the check mark starts at (4.5, 7.74).
        const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        if (!checked_) {
            painter.setPen(QPen(Palette::dim, 1.2));
            painter.drawRoundedRect(box, 2.5, 2.5);
            return;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::amber);
        painter.drawRoundedRect(box, 2.5, 2.5);
        QPainterPath check;
        check.moveTo(box.left() + box.width() * 0.25, box.top() + box.height() * 0.52);
        check.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.7);
        check.lineTo(box.left() + box.width() * 0.76, box.top() + box.height() * 0.32);
        painter.strokePath(check, QPen(Palette::bg, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }

private:
    bool checked_;
};

// A small filled circle with a tooltip of its own. Unlike the tick box it does take the mouse, as
// the tooltip would not show otherwise; QWidget ignores presses by default, so a click on it still
// reaches the line.
class Dot : public QWidget {
public:
    Dot(const QColor& color, const QString& help) : color_(color) {
        setFixedSize(7, 7);
        setToolTip(help);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    QColor color_;
};

// A plain button whose whole row answers to clicks; what it shows is laid out inside it.
class LineButton : public QAbstractButton {
public:
    // `action` must hold something to call, as calling an empty std::function throws. The button
    // takes no keyboard focus, and its height is fixed to what the layout asks for.
    LineButton(std::function<void()> action, const QString& help) {
        setFocusPolicy(Qt::NoFocus);
        setToolTip(help);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row = new QHBoxLayout(this);
        connect(this, &QAbstractButton::clicked, this, [run = std::move(action)] { run(); });
    }
    QSize sizeHint() const override { return row->sizeHint(); }
    QSize minimumSizeHint() const override { return row->minimumSize(); }

    QHBoxLayout* row;

protected:
    // QAbstractButton leaves painting to its subclasses; here the child widgets draw all there is
    // to see.
    void paintEvent(QPaintEvent*) override {}
};

// The colour as a style rule: a palette set here is lost when the picker's style sheet polishes
// the label again once its row is put into the list.
QLabel* text(const QString& words, const QFont& font, const QColor& color = Palette::text) {
    QLabel* label = Labels::make(font);
    setStyledTextColor(*label, color);
    label->setText(words);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

// Closing deletes the picker, so it must be made with new, and pointers to it are stale once it
// has closed. The channel is copied, but the model is held by reference and must outlive the
// picker.
SendPickerPopup::SendPickerPopup(TimelineModel& model, const FaderTrack& channel, QWidget& window)
    : QFrame(&window, Qt::Tool | Qt::FramelessWindowHint), model_(model), channel_(channel) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The timeline's window keeps the keyboard while the picker is open, as under a popup.
    setAttribute(Qt::WA_ShowWithoutActivating);
    new PopoverCloser(*this);
    setObjectName(QStringLiteral("sendPicker"));
    setStyleSheet(QStringLiteral("#sendPicker { background: %1; border: 1px solid %2; }")
                      .arg(Palette::panel.name(), Palette::line.name()));
    setFixedWidth(pickerWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QLabel* title = text(QString::fromStdString(SendPickerRows::title(channel, model)),
                         Fonts::text(12, QFont::DemiBold), Palette::dim);
    title->setContentsMargins(12, 8, 12, 8);
    column->addWidget(title);
    column->addWidget(horizontalRule());

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("sendPickerList"));
    content->setStyleSheet(QStringLiteral("#sendPickerList { background: %1; }").arg(Palette::panel.name()));
    list_ = new QVBoxLayout(content);
    // The right margin keeps the rows clear of the scroll bar, which is always shown.
    list_->setContentsMargins(0, 0, 12, 0);
    list_->setSpacing(0);
    scroll->setWidget(content);
    column->addWidget(scroll);
    rebuild();
    // Comes after rebuild(), since the size hint counts the rows. A list 300 high gets 300, one
    // 600 high gets 420 and scrolls. Later rebuilds keep this height.
    scroll->setFixedHeight(std::min(maxListHeight, content->sizeHint().height()));

    // Having `this` as the context ends the connection when the picker is deleted. Changes in
    // other groups leave the list as it is.
    connect(&model, &TimelineModel::showChanged, this, [this](StateGroups groups) {
        if (groups & (StateGroup::automation | StateGroup::consoleValues)) rebuild();
    });
}

// Replaces the whole list instead of updating rows, so no widget has to be matched to its old
// entry.
void SendPickerPopup::rebuild() {
    while (QLayoutItem* item = list_->takeAt(0)) {
        // Deleted later, not at once: a rebuild can be set off by a click on one of these very
        // rows, whose button and handler are then still running. takeAt() hands over only the
        // layout item, so the item is deleted separately.
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    for (const SendPickerRows::Row& entry : SendPickerRows::rows(channel_, model_)) {
        // Copies for the click handlers, which live on after the loop's `entry` is gone.
        const FaderTrack track = entry.track;
        const bool mute = entry.kind == SendPickerRows::Row::Kind::mute;
        auto* line = new LineButton(
            [this, track, mute] {
                if (mute) {
                    SendPickerRows::toggleMuteRow(model_, track);
                } else {
                    SendPickerRows::toggleSendRow(model_, track);
                }
            },
            mute ? QString::fromStdString(SendPickerRows::muteRowHelp()) : QString());
        line->setObjectName(QString::fromStdString(entry.label));
        line->row->setSpacing(8);
        line->row->addWidget(new CheckBox(entry.shown, 15));
        const bool send = entry.kind == SendPickerRows::Row::Kind::send;
        line->row->addWidget(text(QString::fromStdString(entry.label), Fonts::text(13, send ? QFont::Normal : QFont::Medium)));
        if (mute) line->row->addWidget(text(localized(QStringLiteral("automation"), QStringLiteral("automaatika")), Fonts::text(11), Palette::dim));
        line->row->addStretch(1);
        line->row->addSpacing(4);
        if (entry.dot) {
            line->row->addWidget(mute ? new Dot(Palette::red, QString::fromStdString(SendPickerRows::mutesDotHelp()))
                                      : new Dot(Palette::green, QString::fromStdString(SendPickerRows::automationDotHelp())));
        }
        if (entry.kind == SendPickerRows::Row::Kind::pan) {
            line->row->setContentsMargins(12, 5, 12, 5);
            list_->addWidget(line);
            // The rule and its margins sit in a widget, not in a nested layout, because rebuild()
            // deletes only the widgets it finds directly in the list.
            auto* rule = new QWidget;
            auto* ruleBox = new QVBoxLayout(rule);
            ruleBox->setContentsMargins(0, 2, 0, 2);
            ruleBox->addWidget(horizontalRule());
            list_->addWidget(rule);
            continue;
        }
        // Only the mute row gets here: the pan row has been dealt with above, and sends go on to
        // get a second button.
        if (!send) {
            line->row->setContentsMargins(12, 5, 12, 5);
            list_->addWidget(line);
            continue;
        }
        line->row->setContentsMargins(12, 5, 0, 5);
        // A button of its own beside the send's, so the strip and the send row are ticked
        // separately. The handler is the same as the mute row's, since one list in the setup holds
        // the strips of channels and sends alike.
        auto* onOff = new LineButton([this, track] { SendPickerRows::toggleMuteRow(model_, track); },
                                     QString::fromStdString(SendPickerRows::onOffHelp()));
        onOff->setObjectName(QString::fromStdString(entry.label) + QStringLiteral(" ON/OFF"));
        // Overrides the expanding width of LineButton, so the send's line, added with stretch 1,
        // takes the rest and the ON/OFF boxes stay at the right edge.
        onOff->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        onOff->row->setSpacing(3);
        onOff->row->setContentsMargins(4, 5, 0, 5);
        onOff->row->addWidget(new CheckBox(entry.onOffShown, 12));
        onOff->row->addWidget(text(QStringLiteral("ON/OFF"), Fonts::text(10, QFont::Medium),
                                   entry.onOffChanges ? Palette::red : Palette::dim));
        // Wrapped in one widget so that rebuild() removes both buttons together.
        auto* pair = new QWidget;
        auto* both = new QHBoxLayout(pair);
        both->setContentsMargins(0, 0, 0, 0);
        both->setSpacing(4);
        both->addWidget(line, 1);
        both->addWidget(onOff);
        list_->addWidget(pair);
    }
}

void SendPickerPopup::showBeside(const QWidget& anchor) {
    // Must come first: the height is needed for centring and both sizes for keeping the window on
    // the screen.
    adjustSize();
    // With an anchor 40 by 20 and a picker 200 high this is (44, -90) from the anchor's corner,
    // which puts both centres at the same height.
    const QPoint corner = anchor.mapToGlobal(QPoint(anchor.width() + 4, anchor.height() / 2 - height() / 2));
    QPoint at = corner;
    if (const QScreen* screen = anchor.screen()) {
        const QRect area = screen->availableGeometry();
        // On a screen area from 0 to 1919 a picker 300 wide goes no further right than 1619. The
        // inner max covers an area smaller than the picker: std::clamp needs a lower bound not
        // above the upper one, and the picker then starts at the left or top edge.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(at);
    show();
}

void SendPickerPopup::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    // Clears the entry only while it still names this channel. If another channel's picker has
    // been put there before this one hides, that entry must stay.
    if (model_.state().popovers.sendPicker == channel_) {
        model_.state().popovers.sendPicker.reset();
        model_.touched(TimelineViewModel::Change::popovers);
    }
}

}  // namespace tickwell
