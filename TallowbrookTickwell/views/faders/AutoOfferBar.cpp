/*
 * Shows a question with Yes and No while the fader automation has offers open, and hides itself
 * when there are none. The buttons only pass the answer to `faders_`; the bar doesn't hide on the
 * click but follows the state, which `refresh()` reads again after each relevant `changed` signal.
 * `faders_` is held by reference and must outlive the bar.
 */
#include "views/faders/AutoOfferBar.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "app/controller/FaderAutomation.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/faders/FaderIcon.hpp"
#include "views/faders/FaderTabTexts.hpp"

namespace tickwell {

namespace {

constexpr qreal tint = 0.06;

}  // namespace

AutoOfferBar::AutoOfferBar(FaderAutomation& faders, QWidget* parent)
    : QWidget(parent),
      faders_(faders),
      sentence_(Labels::make(Fonts::text(13))),
      yes_(new BoxButton(localized(QStringLiteral("Yes"), QStringLiteral("Jah")), [this] { faders_.acceptAutoOffer(); })),
      no_(new BoxButton(localized(QStringLiteral("No"), QStringLiteral("Ei")), [this] { faders_.declineAutoOffer(); })) {
    sentence_->setWordWrap(true);
    // Room for two lines of text and 2 points to spare: a line spacing of 16 gives 34.
    sentence_->setMaximumHeight(2 * sentence_->fontMetrics().lineSpacing() + 2);
    sentence_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    yes_->setToolTip(localized(QStringLiteral("These places play from now on."), QStringLiteral("Need kohad hakkavad mängima.")));
    no_->setToolTip(localized(
        QStringLiteral("The recording stays on the timeline but does not play until you mark an automation area."),
        QStringLiteral("Salvestus jääb ajajoonele, aga ei mängi, kuni märgid automaatika ala.")));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    row->addWidget(new FaderIcon(FaderSymbol::letterASquare, 15, Palette::text));
    row->addWidget(sentence_, 1);
    row->addSpacing(8);
    row->addWidget(yes_);
    row->addWidget(no_);

    connect(&faders_, &FaderAutomation::changed, this, [this](StateGroups groups) {
        // Other state groups are skipped, so their changes don't rebuild the sentence.
        if (groups.testAnyFlags(StateGroup::faderEngine | StateGroup::consoleValues)) refresh();
    });
    // The signal tells only of later changes, so the state at construction is read here.
    refresh();
}

void AutoOfferBar::refresh() {
    const std::vector<AutoOffer>& offers = faders_.faderEngineState().autoOffer;
    setVisible(!offers.empty());
    // A hidden bar keeps its old sentence, which is replaced when the next offer comes.
    if (offers.empty()) return;
    Labels::setText(*sentence_, FaderTabTexts::autoOfferSentence(offers, [this](const FaderTrack& track) {
                        return QString::fromStdString(faders_.trackLabel(track));
                    }));
}

void AutoOfferBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor fill = Palette::text;
    // The text colour at 6 % opacity lightens whatever background lies beneath.
    fill.setAlphaF(tint);
    painter.fillRect(rect(), fill);
}

}  // namespace tickwell
