/*
 * Shows how well time code is read: a percentage with a dot, and four counters. The figures come
 * from the live statistics, whose changes run refresh(); the input area serves for the reset and
 * for preference changes. A reset does not touch the labels here, so they keep the old numbers
 * until the statistics signal again.
 */
#include "views/clock/ReadCard.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/controller/InputsOutputs.hpp"
#include "audio/LiveStats.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/clock/ReadTexts.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/common/Rule.hpp"
#include "views/common/StatusDot.hpp"

namespace tickwell {

namespace {

QString cardTitle() { return localized(QStringLiteral("Read quality"), QStringLiteral("Lugemise kvaliteet")); }

}  // namespace

ReadCard::ReadCard(InputsOutputs& io, LiveStats& live, QWidget* parent)
    : Card(cardTitle(), new QWidget, parent),
      io_(io),
      live_(live),
      dot_(new StatusDot(Palette::grey)),
      quality_(Labels::make(Fonts::mono(26))),
      ofFrames_(Labels::make(Fonts::text(13), Palette::dim)),
      // Zeroed under the input's lock, never in the middle of an engine step; the card shows the
      // zeros with the next statistics.
      reset_(new BoxButton({}, [this] { io_.resetCounters(); })) {
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(8);
    head->addWidget(dot_, 0, Qt::AlignVCenter);
    head->addWidget(quality_, 0, Qt::AlignVCenter);
    head->addWidget(ofFrames_, 0, Qt::AlignVCenter);
    head->addStretch(1);
    head->addWidget(reset_, 0, Qt::AlignVCenter);

    auto* counts = new QHBoxLayout;
    counts->setContentsMargins(0, 0, 0, 0);
    // The cells are filled by reference and must all exist before the first refresh(), which
    // writes to their labels without a null check.
    for (Cell& cell : cells_) {
        cell.cell = new QWidget;
        cell.label = Labels::make(Fonts::text(12), Palette::dim);
        cell.value = Labels::make(Fonts::mono(15));
        auto* stack = new QVBoxLayout(cell.cell);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(2);
        stack->addWidget(cell.label);
        stack->addWidget(cell.value);
        // Equal stretch gives the four columns the same share of the width, however long their
        // numbers grow.
        counts->addWidget(cell.cell, 1);
    }

    auto* stack = new QVBoxLayout(content());
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    stack->addLayout(head);
    stack->addWidget(horizontalRule());
    stack->addLayout(counts);

    connect(&io_, &InputsOutputs::changed, this, [this](StateGroups groups) {
        // Only preferences matter here, for the localized texts; the numbers arrive through the
        // statistics signal below.
        if (groups.testFlag(StateGroup::preferences)) refresh();
    });
    connect(&live_, &LiveStats::changed, this, &ReadCard::refresh);
    refresh();
}

void ReadCard::refresh() {
    // The quality may be absent; ReadTexts then gives a grey dot and a dash.
    const EngineSnapshot& snapshot = live_.snapshot();
    setTitle(cardTitle());
    dot_->setColor(ReadTexts::qualityColor(snapshot.quality));
    Labels::setText(*quality_, ReadTexts::qualityText(snapshot.quality));
    Labels::setText(*ofFrames_, localized(QStringLiteral("of frames good"), QStringLiteral("kaadritest korras")));
    reset_->setText(localized(QStringLiteral("Reset counts"), QStringLiteral("Nulli loendurid")));
    const std::vector<ReadTexts::Count> counts = ReadTexts::counts(snapshot);
    // Cells and counters are paired by position. The loop runs over the cells, so counts() must
    // return at least as many entries as cells_ has, now four, or the index would run past the
    // vector.
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        Labels::setText(*cells_[i].label, counts[i].label);
        Labels::setText(*cells_[i].value, QString::number(counts[i].value));
        // Statistics arrive repeatedly while the tooltip changes only with the language. Setting
        // it sends a change event even for equal text, hence the comparison.
        if (cells_[i].cell->toolTip() != counts[i].tooltip) cells_[i].cell->setToolTip(counts[i].tooltip);
    }
}

}  // namespace tickwell
