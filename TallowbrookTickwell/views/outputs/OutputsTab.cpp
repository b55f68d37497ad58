/*
 * Creates the five output cards on one shared InputsOutputs and lays them out in two rows. The
 * cards are not wired to each other; each gets the model directly.
 */
#include "views/outputs/OutputsTab.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "views/outputs/ArtNetCard.hpp"
#include "views/outputs/LTCOutputCard.hpp"
#include "views/outputs/MTCCard.hpp"
#include "views/outputs/OSCCard.hpp"
#include "views/outputs/OutputTimeCard.hpp"

namespace tickwell {

namespace {

constexpr int padding = 16;
constexpr int spacing = 12;

// The returned layout has no parent yet. The caller must add it to the tab's stack, which takes
// ownership of it and makes the tab the parent of the cards, since they are created without one.
QHBoxLayout* row(std::initializer_list<QWidget*> cards) {
    auto* line = new QHBoxLayout;
    line->setSpacing(spacing);
    // The cards of a row share its width equally.
    for (QWidget* card : cards) line->addWidget(card, 1);
    return line;
}

}  // namespace

OutputsTab::OutputsTab(InputsOutputs& io, std::span<const FrameRate> rates, QWidget* parent)
    : QWidget(parent),
      time_(new OutputTimeCard(io, rates)),
      ltc_(new LTCOutputCard(io)),
      mtc_(new MTCCard(io)),
      art_(new ArtNetCard(io)),
      osc_(new OSCCard(io)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(spacing);
    stack->addLayout(row({time_, ltc_}));
    stack->addLayout(row({mtc_, art_, osc_}));
}

}  // namespace tickwell
