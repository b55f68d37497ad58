/*
 * Overrides two of Fusion's primitives, the line-edit panel and the check-box indicator, and
 * passes the others on to the base style. Both are built on RoundedBox; the field's outline comes
 * from properties read off the widget at each paint, so a changed property shows only after a
 * repaint.
 */
#include "views/common/ControlStyle.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"

namespace tickwell {

namespace {

constexpr qreal radius = 3;
constexpr qreal fieldRadius = 5;
constexpr qreal markWidth = 1.6;

QColor fieldOutline(const QWidget* field) {
    if (field == nullptr) return Palette::line;
    // Bad is tested first, so a field with both properties set is red. A property that was never
    // set reads as false.
    if (field->property(ControlStyle::badProperty).toBool()) return Palette::red;
    if (field->property(ControlStyle::attentionProperty).toBool()) return Palette::amber;
    return Palette::line;
}

}  // namespace

ControlStyle::ControlStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

void ControlStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    if (element == PE_PanelLineEdit) {
        // A field inside another control (a picker's, a spin box's) is boxed by that control.
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (frame != nullptr && frame->lineWidth > 0) {
            RoundedBox::paint(*painter, option->rect, fieldRadius, Palette::control, fieldOutline(widget));
        }
        return;
    }
    if (element != PE_IndicatorCheckBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const bool checked = option->state & State_On;
    const bool mixed = option->state & State_NoChange;
    const bool enabled = option->state & State_Enabled;
    // The box is the largest square that fits, centred: a 20 by 16 rectangle gives a side of 16,
    // starting 2 in from the left.
    const qreal side = std::min(option->rect.width(), option->rect.height());
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(option->rect).center());

    // Neither on nor partly on: the empty box is finished here, without a mark.
    if (!checked && !mixed) {
        RoundedBox::paint(*painter, box, radius, Palette::control);
        return;
    }
    RoundedBox::paint(*painter, box, radius, enabled ? Palette::text : Palette::grey);
    // Places mark points as fractions of the box, so the tick scales with it: at(0.25, 0.5) in a
    // box of side 16 lies 4 from the left and 8 from the top.
    auto at = [&box](qreal x, qreal y) { return QPointF(box.left() + x * box.width(), box.top() + y * box.height()); };
    QPainterPath mark;
    if (checked) {
        mark.moveTo(at(0.26, 0.52));
        mark.lineTo(at(0.43, 0.69));
        mark.lineTo(at(0.75, 0.33));
    } else {
        mark.moveTo(at(0.28, 0.5));
        mark.lineTo(at(0.72, 0.5));
    }
    // Saved and restored so that the pen and antialiasing settings don't leak into whatever the
    // caller paints next.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->strokePath(mark, QPen(Palette::bg, markWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->restore();
}

}  // namespace tickwell
