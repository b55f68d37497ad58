/*
 * Shows the input's peak level as a number, a verdict and a bar. The level comes from the live
 * statistics, while the input state only tells whether a device is present; a change in either
 * runs refresh(), which works out all parts anew from one reading. Number, verdict and bar thus
 * agree with each other.
 */
#include "views/clock/LevelCard.hpp"

#include <QFontMetrics>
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

constexpr int numberSize = 26;
constexpr int meterHeight = 16;

QString cardTitle() { return localized(QStringLiteral("Input level"), QStringLiteral("Sisendi tase")); }

// Lifts a smaller text standing at the bottom of a row onto the baseline of the row's large one.
void alignToBaseline(QWidget& small, const QFont& large) {
    // The bottom margin is the difference of the two descents: with 6 px for the large font and 3
    // px for the small one, the small text is raised by 3 px. The row must align both at the
    // bottom for this to work.
    small.setContentsMargins(0, 0, 0, QFontMetrics(large).descent() - QFontMetrics(small.font()).descent());
}

}  // namespace

LevelCard::LevelCard(InputsOutputs& io, LiveStats& live, QWidget* parent)
    : Card(cardTitle(), new QWidget, parent),
      io_(io),
      live_(live),
      number_(Labels::make(Fonts::mono(numberSize))),
      verdict_(new StatusLine(13, QFont::Medium, 6)),
      meter_(new LevelMeter(meterHeight, {LevelTexts::marks.begin(), LevelTexts::marks.end()})),
      hint_(Labels::hint()) {
    QLabel* unit = Labels::make(Fonts::text(13), Palette::dim);
    unit->setText(QStringLiteral("dBFS"));
    // The margin is computed once from the fonts as they are now, so a later font change would
    // need a new call.
    alignToBaseline(*unit, number_->font());
    alignToBaseline(*verdict_, number_->font());

    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(number_, 0, Qt::AlignBottom);
    line->addWidget(unit, 0, Qt::AlignBottom);
    // The stretch keeps the unit next to the number and pushes the verdict to the right edge.
    line->addStretch(1);
    line->addWidget(verdict_, 0, Qt::AlignBottom);

    auto* stack = new QVBoxLayout(content());
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    stack->addLayout(line);
    stack->addWidget(meter_);
    stack->addWidget(hint_);

    connect(&io_, &InputsOutputs::changed, this, [this](StateGroups groups) {
        if (groups.testAnyFlags(StateGroup::input | StateGroup::preferences)) refresh();
    });
    // New statistics refresh the card without a filter, unlike the input area's signal above,
    // which covers many groups.
    connect(&live_, &LiveStats::changed, this, &LevelCard::refresh);
    refresh();
}

void LevelCard::refresh() {
    const InputState& input = io_.inputState();
    const double db = live_.snapshot().peakDB;
    // The device is looked up because the verdict depends on its presence as well as on the level.
    const StatusPair verdict = LevelTexts::levelStatus(InputsOutputs::device(input.devices, input.deviceUID).has_value(), db);
    setTitle(cardTitle());
    Labels::setText(*number_, LevelTexts::levelNumber(db));
    verdict_->setStatus(verdict);
    // The bar takes its colour from the verdict, so the thresholds are decided in one place.
    meter_->setLevel(db, verdict.color);
    Labels::setText(*hint_, localized(QStringLiteral("Suggested range −30 … −6 dBFS, target −18 dBFS. LTC is a square wave: keep it "
                                                     "away from clipping."),
                                      QStringLiteral("Soovituslik ala −30 … −6 dBFS, siht −18 dBFS. LTC on ruuduline signaal: hoia see "
                                                     "moonutusest eemal.")));
}

}  // namespace tickwell
