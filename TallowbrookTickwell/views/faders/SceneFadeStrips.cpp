/*
 * Paints a list of strips as rows in one widget and maps mouse positions back to them. setRows()
 * replaces the rows and fixes the widget's height from their number; painting and tooltips then
 * take their rectangles from the same helpers, so a tip appears where its mark is drawn. A click
 * changes nothing here: it hands the row's track and present state to the toggle callback, and the
 * new look comes with the next setRows().
 */
#include "views/faders/SceneFadeStrips.hpp"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "platform/LanguageFlag.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/faders/FaderIcon.hpp"

namespace tickwell {

namespace {

constexpr int sidePadding = 6;
constexpr int verticalPadding = 3;
constexpr int spacing = 8;
// Width left free at the right edge. Rows are painted without it, but a click there still counts,
// since rowAt() looks at y alone.
constexpr int rightFree = 12;
constexpr qreal symbolSize = 14;
constexpr int dotSize = 6;

QFont labelFont() { return Fonts::text(13); }
QFont safeFont() { return Fonts::text(10, QFont::Bold); }

}  // namespace

SceneFadeStrips::SceneFadeStrips(Toggle toggle, QWidget* parent) : QWidget(parent), toggle_(std::move(toggle)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int SceneFadeStrips::rowHeight() const {
    // The taller of label and symbol sets the height, so neither is cut: a font 17 high gives 17 +
    // 2 * 3 = 23.
    return std::max(QFontMetrics(labelFont()).height(), static_cast<int>(symbolSize)) + 2 * verticalPadding;
}

void SceneFadeStrips::setRows(std::vector<Row> rows) {
    // Equal rows return early, so a refresh that changes nothing causes no resize or repaint.
    if (rows == rows_) return;
    rows_ = std::move(rows);
    setFixedHeight(static_cast<int>(rows_.size()) * rowHeight());
    update();
}

QRect SceneFadeStrips::rowRect(std::size_t index) const {
    return {0, static_cast<int>(index) * rowHeight(), width() - rightFree, rowHeight()};
}

QSize SceneFadeStrips::sizeHint() const { return {300, static_cast<int>(rows_.size()) * rowHeight()}; }

std::optional<std::size_t> SceneFadeStrips::rowAt(int y) const {
    // Negative y needs its own test, because integer division rounds toward zero: -5 / 23 is 0 and
    // would hit the first row.
    if (y < 0 || rowHeight() <= 0) return std::nullopt;
    const auto index = static_cast<std::size_t>(y / rowHeight());
    if (index >= rows_.size()) return std::nullopt;
    return index;
}

QRect SceneFadeStrips::changingRect(const QRect& row) const {
    const QRect inner = row.adjusted(sidePadding, 0, -sidePadding, 0);
    // QRect::right() is the last pixel inside, hence the + 1. In a row 288 wide, inner ends at 281
    // and the dot covers 276 to 281.
    return {inner.right() - dotSize + 1, inner.center().y() - dotSize / 2, dotSize, dotSize};
}

QRect SceneFadeStrips::safeRect(const QRect& row, const Row& content) const {
    const QRect inner = row.adjusted(sidePadding, 0, -sidePadding, 0);
    // `right` is the first pixel after the text. In a row 288 wide it is 282 without a dot and 276
    // - 8 = 268 with one. Pass the full row here, not an inset one, as the side padding is taken
    // off inside.
    const int right = content.changing ? changingRect(row).left() - spacing : inner.right() + 1;
    const int width = QFontMetrics(safeFont()).horizontalAdvance(QStringLiteral("RS"));
    return {right - width, inner.top(), width, inner.height()};
}

bool SceneFadeStrips::event(QEvent* event) {
    // Other events must go on to QWidget::event, which calls the paint and mouse handlers below.
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const std::optional<std::size_t> index = rowAt(help->pos().y());
    QString tip;
    if (index) {
        const Row& row = rows_[*index];
        const QRect box = rowRect(*index);
        if (row.safe && safeRect(box, row).contains(help->pos())) tip = QStringLiteral("Recall Safe");
        // The dot's target grows by 3 on each side, from 6 to 12 pixels. The gap of 8 to "RS"
        // still leaves 5 between the two targets.
        if (row.changing && changingRect(box).adjusted(-3, -3, 3, 3).contains(help->pos())) {
            tip = localized(QStringLiteral("Level changes between scenes"), QStringLiteral("Tase stseenides muutub"));
        }
    }
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, this);
    }
    return true;
}

void SceneFadeStrips::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const QRect box = rowRect(i);
        if (!box.intersects(event->rect())) continue;
        const Row& row = rows_[i];
        QRect inner = box.adjusted(sidePadding, verticalPadding, -sidePadding, -verticalPadding);
        const QRectF symbol(inner.left(), inner.top(), symbolSize, inner.height());
        paintFaderSymbol(painter, symbol, row.chosen ? FaderSymbol::checkedSquare : FaderSymbol::square, symbolSize,
                         row.chosen ? Palette::amber : Palette::dim);
        // The marks are laid from right to left, and each one moves `right` so that the label is
        // elided before it.
        int right = inner.right();
        if (row.changing) {
            const QRect dot = changingRect(box);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Palette::amber);
            painter.drawEllipse(dot);
            right = dot.left() - spacing;
        }
        if (row.safe) {
            const QRect safe = safeRect(box, row);
            painter.setFont(safeFont());
            painter.setPen(Palette::green);
            painter.drawText(safe, Qt::AlignCenter, QStringLiteral("RS"));
            right = safe.left() - spacing;
        }
        const QRect text(static_cast<int>(symbol.right()) + spacing, inner.top(), right - 4 - static_cast<int>(symbol.right()) - spacing, inner.height());
        painter.setFont(labelFont());
        painter.setPen(Palette::text);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(labelFont()).elidedText(row.label, Qt::ElideRight, std::max(0, text.width())));
    }
}

void SceneFadeStrips::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const std::optional<std::size_t> index = rowAt(event->position().toPoint().y());
    if (!index) return;
    // A copy, because the callback gets a reference to the track and may lead to setRows(), which
    // replaces rows_ during the call.
    const Row row = rows_[*index];
    toggle_(row.track, row.chosen);
}

}  // namespace tickwell
