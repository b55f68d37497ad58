/*
 * Lets the user set the offset and rate of the outgoing time beside the running output clock.
 * Picks and typed text go to io_, whose changed signal brings them back through refresh. Typing
 * the offset takes two steps: each text change is stored at once, while applyOutputOffset runs
 * later, from a queued call after the edit ends. The field and the model update each other, so
 * both directions compare before writing.
 */
#include "views/outputs/OutputTimeCard.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "app/controller/InputsOutputs.hpp"
#include "platform/LanguageFlag.hpp"
#include "time/Timecode.hpp"
#include "views/common/AppStyle.hpp"
#include "views/common/ChoiceBox.hpp"
#include "views/common/FieldRow.hpp"
#include "views/common/FillTimecodeOnBlur.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/SelectAllHelper.hpp"
#include "views/common/TextEdits.hpp"
#include "views/common/TimecodeTyping.hpp"
#include "views/outputs/OutputClockText.hpp"
#include "views/outputs/OutputTexts.hpp"

namespace tickwell {

namespace {

constexpr int signWidth = 60;
constexpr int offsetWidth = 130;
const QString zeroOffset = QStringLiteral("00:00:00:00");

QString cardTitle() { return localized(QStringLiteral("Output time"), QStringLiteral("Väljundi aeg")); }

// The sign picker and the offset field side by side.
QWidget* offsetLine(QWidget* sign, QWidget* offset) {
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(sign);
    line->addWidget(offset);
    line->addStretch(1);
    return box;
}

}  // namespace

// offsetRow_ takes sign_ and offset_, and rateRow_ takes rate_, so the header must declare the
// rows after those fields: members are initialised in declaration order, not in the order of this
// list.
OutputTimeCard::OutputTimeCard(InputsOutputs& io, std::span<const FrameRate> rates, QWidget* parent)
    : Card(cardTitle(), new QWidget, parent),
      io_(io),
      rates_(rates),
      clock_(new OutputClockText(io.liveClock())),
      sign_(new ChoiceBox),
      offset_(new QLineEdit),
      rate_(new ChoiceBox),
      offsetRow_(new FieldRow({}, offsetLine(sign_, offset_))),
      rateRow_(new FieldRow({}, rate_)),
      note_(Labels::hint()) {
    sign_->setFixedWidth(signWidth);
    offset_->setFixedWidth(offsetWidth);
    offset_->setFont(Fonts::mono(13));
    offset_->setPlaceholderText(zeroOffset);
    selectAllOnFocus(*offset_);

    auto* stack = new QVBoxLayout(content());
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    stack->addWidget(clock_);
    stack->addWidget(offsetRow_);
    stack->addWidget(rateRow_);
    stack->addWidget(note_);

    connect(sign_, &ChoiceBox::picked, this, [this](const QVariant& value) { io_.setOffsetNegative(value.toBool()); });
    // The null value of "Same as input" becomes an empty optional, which clears the chosen rate.
    connect(rate_, &ChoiceBox::picked, this, [this](const QVariant& value) { io_.setOutputRate(OutputTexts::rateOf(value)); });

    // Every key is saved; the offset runs only once the edit is done. The apply is queued, so it
    // sees the text that the fill on focus loss completed.
    const auto applyLater = [this] { QTimer::singleShot(0, this, [this] { io_.applyOutputOffset(); }); };
    // textChanged also fires when refresh calls setText. The text then equals the model's, so the
    // comparison stops it from being written back and starting another round.
    connect(offset_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.toStdString() != io_.outputState().offsetText) io_.setOffsetText(text.toStdString());
    });
    connect(new TextEdits(*offset_), &TextEdits::edited, this,
            [this](const QString& old, const QString& now, std::optional<int> replacedFrom) {
                timecodeTyping(old, now, replacedFrom, zeroOffset, *offset_);
            });
    new FillTimecodeOnBlur(*offset_, applyLater);
    // Giving up the focus makes Return end the edit the same way as leaving the field, including
    // the fill. The queued apply runs only after this handler has returned.
    connect(offset_, &QLineEdit::returnPressed, this, [this, applyLater] {
        offset_->clearFocus();
        applyLater();
    });

    connect(&io_, &InputsOutputs::changed, this, [this](StateGroups groups) {
        if (groups.testAnyFlags(StateGroup::outputs | StateGroup::preferences)) refresh();
    });
    refresh();
}

void OutputTimeCard::refresh() {
    const OutputState& outputs = io_.outputState();
    setTitle(cardTitle());
    offsetRow_->setLabel(localized(QStringLiteral("Offset"), QStringLiteral("Nihe")));
    rateRow_->setLabel(localized(QStringLiteral("Rate"), QStringLiteral("Kiirus")));
    sign_->setChoices(OutputTexts::signEntries(), outputs.offsetNegative);
    // setText moves the cursor to the end, so the field is left alone when it already holds the
    // model's text. That is the usual case while typing: the key stores the text, and the refresh
    // that follows finds no difference.
    if (const QString offset = QString::fromStdString(outputs.offsetText); offset_->text() != offset) offset_->setText(offset);
    // A text that does not parse is marked but stays in the field and the model as typed.
    AppStyle::markBad(*offset_, !Timecode::parse(outputs.offsetText).has_value());
    // The entries are rebuilt from rates_ on each refresh. It is a span that owns nothing, so the
    // array behind it must live as long as the card.
    rate_->setChoices(OutputTexts::rateEntries(rates_), OutputTexts::rateValue(outputs.outputRate));
    Labels::setText(*note_, localized(QStringLiteral("Applies to MTC, LTC, Art-Net and OSC. The scene table follows the input time."),
                                      QStringLiteral("Kehtib MTC, LTC, Art-Neti ja OSC kohta. Stseenide tabel käib sisendi aja järgi.")));
}

}  // namespace tickwell
