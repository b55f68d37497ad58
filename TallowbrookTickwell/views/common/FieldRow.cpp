#include "views/common/FieldRow.hpp"

#include <QHBoxLayout>
#include <QLabel>

#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/TextColor.hpp"

namespace tickwell {

namespace {

constexpr int labelWidth = 84;
constexpr int spacing = 10;

}  // namespace

FieldRow::FieldRow(const QString& label, QWidget* content, QWidget* parent)
    : QWidget(parent), label_(new QLabel(label, this)) {
    label_->setFont(Fonts::text(13));
    label_->setFixedWidth(labelWidth);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextColor(*label_, Palette::dim);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    row->addWidget(label_);
    // Content that can widen takes the rest of the row; the trailing stretch takes what content
    // that cannot leaves, so that it stays at the leading edge.
    row->addWidget(content, 1, Qt::AlignVCenter);
    row->addStretch(0);
}

QString FieldRow::label() const { return label_->text(); }

void FieldRow::setLabel(const QString& label) { label_->setText(label); }

}  // namespace tickwell
