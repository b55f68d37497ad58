/*
 * A small popup around one text field that reports to its owner and never judges the text. Typing
 * goes to `edited`, Return and the button to `commit`, and hiding to `closed`. It deletes itself
 * on closing, so an owner has to hold it through a pointer that notices, as TimelineMenus does
 * with QPointer.
 */
#include "views/timeline/menus/WaveStartPopup.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <utility>

#include "platform/LanguageFlag.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"

namespace tickwell {

namespace {

constexpr int inset = 10;
constexpr int spacing = 8;
constexpr int fieldWidth = 120;
constexpr qreal radius = 8;

}  // namespace

WaveStartPopup::WaveStartPopup(const QString& text, Handlers handlers)
    : QFrame(nullptr, Qt::Popup), handlers_(std::move(handlers)) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Leaves the corners outside the rounded box see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(inset, inset, inset, inset);
    row->setSpacing(spacing);

    auto* label = new QLabel(localized(QStringLiteral("Start"), QStringLiteral("Algus")));
    label->setFont(Fonts::text(12));
    QPalette dim = label->palette();
    dim.setColor(QPalette::WindowText, Palette::dim);
    label->setPalette(dim);
    row->addWidget(label, 0, Qt::AlignVCenter);

    // The text is set before textChanged is connected, so the initial value is not reported as an
    // edit.
    field_ = new QLineEdit(text);
    field_->setPlaceholderText(QStringLiteral("01:00:00:00"));
    field_->setFont(Fonts::mono(13));
    field_->setFixedWidth(fieldWidth);
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& changed) {
        if (handlers_.edited) handlers_.edited(changed);
    });
    connect(field_, &QLineEdit::returnPressed, this, [this] {
        if (handlers_.commit) handlers_.commit();
    });
    row->addWidget(field_, 0, Qt::AlignVCenter);

    row->addWidget(new BoxButton(QStringLiteral("OK"),
                                 [this] {
                                     if (handlers_.commit) handlers_.commit();
                                 }),
                   0, Qt::AlignVCenter);
}

void WaveStartPopup::showBeside(const QWidget& row) {
    // The size must be settled before the first show, because the centring and the limits below
    // use it.
    adjustSize();
    // A row 60 high and a popup 44 high put the top 8 below the row's top; a popup taller than the
    // row starts above it.
    QPoint at = row.mapToGlobal(QPoint(row.width(), (row.height() - height()) / 2));
    if (const QScreen* screen = row.screen()) {
        const QRect space = screen->availableGeometry();
        // The inner max keeps the upper limit from falling below the lower one, which std::clamp
        // does not allow. A popup wider than the screen then starts at its left edge.
        at.setX(std::clamp(at.x(), space.left(), std::max(space.left(), space.right() - width())));
        at.setY(std::clamp(at.y(), space.top(), std::max(space.top(), space.bottom() - height())));
    }
    move(at);
    show();
    field_->setFocus();
}

void WaveStartPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    RoundedBox::paint(painter, rect(), radius, Palette::panel);
}

void WaveStartPopup::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    // The handler is emptied before it runs, so a further hide during or after the call finds
    // nothing to report.
    if (handlers_.closed) std::exchange(handlers_.closed, nullptr)();
    // Deletion is tied to closing, not to hiding, so a popup that was merely hidden is closed
    // here.
    close();
}

}  // namespace tickwell
