/*
 * Joins a check box that reports clicks to a status line that is only written to. The click goes
 * out through the callback, and the owner answers by calling setState with what the model now
 * holds.
 */
#include "views/outputs/OutputHeader.hpp"

#include <QCheckBox>
#include <QHBoxLayout>

#include "views/common/Fonts.hpp"
#include "views/common/StatusLine.hpp"

namespace tickwell {

namespace {

constexpr int spacing = 10;

}  // namespace

OutputHeader::OutputHeader(std::function<void(bool)> toggled, QWidget* parent)
    : QWidget(parent), check_(new QCheckBox), status_(new StatusLine(13, QFont::Medium, spacing)) {
    check_->setFont(Fonts::text(13));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    row->addWidget(check_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(status_, 0, Qt::AlignVCenter);
    // Only the user's clicks: a refresh that sets the box reports nothing.
    connect(check_, &QCheckBox::clicked, this, [toggled = std::move(toggled)](bool on) { toggled(on); });
}

void OutputHeader::setState(const QString& label, bool on, bool enabled, const StatusPair& status) {
    if (check_->text() != label) check_->setText(label);
    // A click flips the box before the model has answered. If the model kept its old value, the
    // next setState finds the difference and puts the box back.
    if (check_->isChecked() != on) check_->setChecked(on);
    if (check_->isEnabled() != enabled) check_->setEnabled(enabled);
    status_->setStatus(status);
}

}  // namespace tickwell
