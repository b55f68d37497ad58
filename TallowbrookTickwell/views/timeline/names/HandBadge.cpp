/*
 * Paints a filled badge around its own text and runs the given action on each click. Measuring and
 * painting share badgeFont, so the width fits the text that is drawn.
 */
#include "views/timeline/names/HandBadge.hpp"

#include <QFontMetrics>
#include <QPainter>

#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"
#include "views/timeline/names/RowButtons.hpp"

namespace tickwell {

namespace {

constexpr int padding = 4;
constexpr int badgeHeight = 16;

QFont badgeFont() { return Fonts::text(9, QFont::Bold); }

}  // namespace

HandBadge::HandBadge(std::function<void()> action, QWidget* parent) : QAbstractButton(parent) {
    setText(QString::fromStdString(RowButtons::handText()));
    setToolTip(QString::fromStdString(RowButtons::handHelp()));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    // The text must be set before this, since sizeHint measures it and the size is fixed only
    // once.
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [run = std::move(action)] {
        if (run) run();
    });
}

QSize HandBadge::sizeHint() const {
    // A text 24 points wide gives a badge 32 wide, with 4 points free on either side.
    return {QFontMetrics(badgeFont()).horizontalAdvance(text()) + 2 * padding, badgeHeight};
}

void HandBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(RoundedBox::path(QRectF(rect()), 3), Palette::amber);
    painter.setFont(badgeFont());
    painter.setPen(Palette::bg);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace tickwell
