/*
 * Joins a button to a note that stays hidden until an attempt to open the patchbay fails. A click
 * runs `open()`, which stores the outcome and calls `refresh()`; that derives both the note's text
 * and its visibility from the stored outcome. Because the outcome is kept, `refresh()` can also be
 * called alone after a language change and rebuild the same note in the other language.
 */
#include "views/common/PatchbayButton.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/LanguageFlag.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"

namespace tickwell {

PatchbayButton::PatchbayButton(QWidget* parent)
    : QWidget(parent), button_(new BoxButton(Patchbay::name, [this] { open(); })), note_(Labels::make(Fonts::text(12), Palette::amber)) {
    note_->setWordWrap(true);
    note_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    note_->hide();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(button_, 0, Qt::AlignLeft);
    column->addWidget(note_);
}

QString PatchbayButton::noteText(Patchbay::Outcome outcome) {
    const bool missing = outcome == Patchbay::Outcome::missing;
    return isEstonian()
               ? QString::fromUtf8(missing ? "QjackCtl pole paigaldatud (Debiani pakett qjackctl). "
                                           : "QjackCtl'i ei õnnestunud käivitada. ") +
                     QString::fromUtf8("Ühenda pordid hoopis mõnes muus patchbay's, näiteks qpwgraph'is või Helvumis, "
                                       "või terminalis käsuga pw-link (PipeWire) või jack_connect (JACK).")
               : QString::fromUtf8(missing ? "QjackCtl is not installed (Debian package qjackctl). "
                                           : "QjackCtl could not be started. ") +
                     QString::fromUtf8("Connect the ports in another patchbay instead, such as qpwgraph or Helvum, or in "
                                       "a terminal with pw-link (PipeWire) or jack_connect (JACK).");
}

// Visibility is compared with `isVisibleTo(this)`, which ignores hidden parents, so a note on a
// page not now in view still counts as shown. Text and visibility are both set before the signal,
// so receivers measure the final height.
void PatchbayButton::refresh() {
    const bool shown = outcome_ != Patchbay::Outcome::started;
    const QString text = shown ? noteText(outcome_) : QString();
    if (shown == note_->isVisibleTo(this) && text == note_->text()) return;
    note_->setText(text);
    note_->setVisible(shown);
    Q_EMIT noteChanged();
}

void PatchbayButton::open() {
    outcome_ = Patchbay::open();
    refresh();
}

}  // namespace tickwell
