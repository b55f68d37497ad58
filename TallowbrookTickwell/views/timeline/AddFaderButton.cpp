/*
 * Draws a small button and runs the picker it opens. A click builds the list from the model, puts
 * it in the popover and sets the addOpenBottom flag in the model's state. Choosing a strip adds
 * its lane and closes the popover, and the callback given to the popover clears the flag. Both
 * changes of the flag are passed to the model through touched.
 */
#include "views/timeline/AddFaderButton.hpp"

#include <QFontMetrics>
#include <QFrame>
#include <QPainter>
#include <QPainterPath>

#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/faders/FaderChoiceList.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/TimelineSymbols.hpp"
#include "views/timeline/TimelineTexts.hpp"

namespace tickwell {

namespace {
constexpr int padding = 10;
constexpr int symbol = 10;
constexpr int gap = 4;
}  // namespace

AddFaderButton::AddFaderButton(TimelineModel& model, QWidget* parent) : QAbstractButton(parent), model_(model) {
    setFocusPolicy(Qt::NoFocus);
    setToolTip(TimelineTexts::addFaderHelp());
    setText(TimelineTexts::addFader());
    // The size is fixed from the text here, so the text must be set first; a later setText would
    // leave the old width.
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, &AddFaderButton::openPicker);
}

QSize AddFaderButton::sizeHint() const {
    const QFontMetrics metrics(Fonts::text(12, QFont::Medium));
    // A text 60 wide gives 10 + 10 + 4 + 60 + 10 = 94.
    return {padding + symbol + gap + metrics.horizontalAdvance(text()) + padding, 24};
}

FaderChoiceList* AddFaderButton::makePicker(TimelineModel& model, std::function<void(const FaderTrack&)> choose) {
    FaderChoiceList* list = model.lanePicker(std::move(choose));
    list->setFixedWidth(320);
    return list;
}

void AddFaderButton::openPicker() {
    FaderChoiceList* list = makePicker(model_, [this](const FaderTrack& track) {
        model_.addLane(track);
        popover_.close();
    });
    model_.state().popovers.addOpenBottom = true;
    popover_.open(this, list, TimelinePopover::Edge::trailing, [this] {
        model_.state().popovers.addOpenBottom = false;
        model_.touched(TimelineViewModel::Change::popovers);
    });
    model_.touched(TimelineViewModel::Change::popovers);
}

FaderChoiceList* AddFaderButton::picker() const {
    // Searched for in the popover's frame on each call, so no stored pointer can outlive the list.
    return popover_.frame() ? popover_.frame()->findChild<FaderChoiceList*>() : nullptr;
}

void AddFaderButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath face;
    // Half a pixel inward puts the outline, 1 wide, wholly inside the widget and its straight
    // sides on whole pixels.
    face.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.fillPath(face, Palette::control);
    painter.setPen(QPen(Palette::line, 1));
    painter.drawPath(face);
    TimelineSymbols::plus(painter, QRectF(padding, 0, symbol, height()), symbol * 0.8, Palette::text);
    painter.setFont(Fonts::text(12, QFont::Medium));
    painter.setPen(Palette::text);
    painter.drawText(QRect(padding + symbol + gap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace tickwell
