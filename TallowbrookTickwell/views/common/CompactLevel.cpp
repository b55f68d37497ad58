/*
 * Shows the input's peak level as a number, a verdict and a meter bar, all filled by one refresh.
 * Refresh takes the peak once from the live snapshot and passes that same value to all three, so
 * they agree with each other. It runs on every statistics change, but on input and output changes
 * only for the groups it depends on.
 */
#include "views/common/CompactLevel.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/controller/InputsOutputs.hpp"
#include "audio/LiveStats.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/LevelMeter.hpp"
#include "views/common/LevelTexts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/StatusLine.hpp"

namespace tickwell {

namespace {

constexpr int meterHeight = 8;
constexpr int minimumGap = 6;

}  // namespace

CompactLevel::CompactLevel(InputsOutputs& io, LiveStats& live, QWidget* parent)
    : QWidget(parent),
      io_(io),
      live_(live),
      title_(Labels::make(Fonts::text(12), Palette::dim)),
      number_(Labels::make(Fonts::mono(12))),
      verdict_(new StatusLine(12, QFont::Medium, 6)),
      meter_(new LevelMeter(meterHeight, {LevelTexts::marks.begin(), LevelTexts::marks.end()})) {
    // Made without a parent: addLayout below hands it to the stack, which belongs to this widget.
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(title_);
    line->addWidget(number_);
    // Takes up the spare width, which pushes the verdict to the right end of the line.
    line->addSpacerItem(new QSpacerItem(minimumGap, 0, QSizePolicy::Expanding));
    line->addWidget(verdict_);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(3);
    stack->addLayout(line);
    stack->addWidget(meter_);

    connect(&io_, &InputsOutputs::changed, this, [this](StateGroups groups) {
        if (groups.testAnyFlags(StateGroup::input | StateGroup::preferences)) refresh();
    });
    connect(&live_, &LiveStats::changed, this, &CompactLevel::refresh);
    refresh();
}

void CompactLevel::refresh() {
    const InputState& input = io_.inputState();
    const double db = live_.snapshot().peakDB;
    // The verdict needs the device as well as the level, because a peak alone doesn't tell whether
    // the chosen input is there.
    const StatusPair verdict = LevelTexts::levelStatus(InputsOutputs::device(input.devices, input.deviceUID).has_value(), db);
    // Set on each refresh rather than once, so the label follows the language.
    Labels::setText(*title_, localized(QStringLiteral("Input level"), QStringLiteral("Sisendi tase")));
    Labels::setText(*number_, LevelTexts::levelNumber(db) + QStringLiteral(" dBFS"));
    verdict_->setStatus(verdict);
    // The bar takes the verdict's colour, so it always matches the dot above it.
    meter_->setLevel(db, verdict.color);
}

}  // namespace tickwell
