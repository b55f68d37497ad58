/*
 * Puts a dot and a label side by side and reports a left click as clicked(). The setters first
 * compare with what is shown, so they can be called on each refresh of the header. Hiding the
 * label leaves the dot and the tooltip in place.
 */
#include "views/window/Badge.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/StatusDot.hpp"

namespace tickwell {

Badge::Badge(QWidget* parent) : QWidget(parent), dot_(new StatusDot(Palette::amber)), label_(new QLabel) {
    label_->setFont(Fonts::text(13, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 10, 0);
    row->setSpacing(6);
    row->addWidget(dot_, 0, Qt::AlignVCenter);
    row->addWidget(label_, 0, Qt::AlignVCenter);
}

void Badge::setTexts(const QString& label, const QString& tooltip) {
    if (label_->text() != label) label_->setText(label);
    if (toolTip() != tooltip) setToolTip(tooltip);
}

void Badge::setLabelShown(bool shown) {
    // Asks isHidden() rather than isVisible(), which is also false while the window itself is not
    // shown yet.
    if (shown != !label_->isHidden()) label_->setHidden(!shown);
}

bool Badge::labelShown() const { return !label_->isHidden(); }

QString Badge::label() const { return label_->text(); }

void Badge::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the badge does not count, so a press can be called off by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT clicked();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace tickwell
