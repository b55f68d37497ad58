/*
 * Turns scene output state into localized texts, colours and pick-list entries, and keeps no state
 * of its own. The status functions test their cases in order and return at the first match, so the
 * order of the checks is the priority of the messages. destinationValue() and destinationOf()
 * convert between an optional destination id and the QVariant a list entry carries, with null
 * meaning no choice in both directions.
 */
#include "views/scenes/SceneOutputTexts.hpp"

#include "app/controller/SceneRecallState.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/Palette.hpp"

namespace tickwell::SceneOutputTexts {

namespace {

// The literals hold letters outside ASCII, such as "ä" and "õ", so they are decoded as UTF-8.
QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

// The tail brings its own leading space or colon, as nothing is put between it and the label: "12"
// with " sent" gives "Scene 12 sent".
QString scene(const QString& label, const char* englishTail, const char* estonianTail) {
    return localized(QStringLiteral("Scene ") + label + QString::fromUtf8(englishTail),
                     QStringLiteral("Stseen ") + label + QString::fromUtf8(estonianTail));
}

constexpr double replyWait = 0.5;  // one copy of the reply: the change is not confirmed after this
constexpr double silenceWait = 1;  // no reply at all after this

}  // namespace

std::optional<StatusPair> sendFeedback(const std::optional<SceneFeedback>& feedback, double age, const QString& label) {
    if (!feedback) return std::nullopt;
    if (feedback->outOfRange) {
        // The bare number: the console's name of a scene MIDI cannot reach would mislead.
        const QString number = QString::number(feedback->scene);
        return StatusPair{scene(number, " NOT sent: MIDI reaches only scenes 1–128. Use the LV1 network connection.",
                                " JÄI SAATMATA: MIDI-ga saab ainult stseene 1–128. Kasuta LV1 võrguühendust."),
                          Palette::red};
    }
    // Has to come before the checks on copies and age; otherwise a destination that cannot answer
    // would be reported as "no reply" after a second.
    if (!feedback->canListen) {
        return StatusPair{scene(label, " sent. This destination sends no reply.", " saadetud. See sihtkoht vastust ei saada."),
                          Palette::grey};
    }
    // No age test here, so a late second copy still replaces an amber or red message.
    if (feedback->copies >= 2) return StatusPair{scene(label, " confirmed", " kinnitatud"), Palette::green};
    if (age >= replyWait && feedback->copies == 1) {
        return StatusPair{scene(label, ": console replied, change not confirmed", ": pult vastas, vahetust ei kinnitanud"),
                          Palette::amber};
    }
    if (age >= silenceWait && feedback->copies <= 0) {
        return StatusPair{scene(label, ": no reply from console", ": pult ei vastanud"), Palette::red};
    }
    // Still waiting: no copy before 1 s, or a single copy before 0.5 s.
    return StatusPair{scene(label, " sent", " saadetud"), Palette::grey};
}

QString nothingSent() { return text("Nothing sent yet", "Veel pole saadetud"); }

std::optional<QString> unchangedConsoleHint(const std::optional<SceneFeedback>& feedback, double age,
                                            std::optional<std::int32_t> destination) {
    // More than one copy means the change was confirmed. A single copy does not stop the hint but
    // waits for the full second: at 0.7 s sendFeedback() already shows amber while there is no
    // hint yet.
    if (!feedback || !feedback->canListen || feedback->copies > 1 || age < silenceWait) return std::nullopt;
    if (destination == SceneRecallState::networkDestination) {
        return text("The console did not change scene. Check that the row's scene name exists in LV1.",
                    "Pult stseeni ei vahetanud. Kontrolli, kas rea stseeni nimi on LV1-s olemas.");
    }
    return text("Check LV1 MIDI panel: Input and Output Port, Follow and Generate Program Change. See LV1 setup.",
                "Kontrolli LV1 MIDI paneeli: Input ja Output Port, Follow ja Generate Program Change. Vaata LV1 setup.");
}

// Only the first open condition is reported: with no destination chosen, three name problems stay
// unmentioned until the earlier steps are done. An empty result means that none of these
// conditions is open.
std::optional<StatusPair> outputStatus(const OutputFacts& facts) {
    const bool network = facts.destination == SceneRecallState::networkDestination;
    if (!facts.destination) return StatusPair{text("Select destination", "Vali sihtkoht"), Palette::amber};
    if (network && !facts.consoleChosen) return StatusPair{text("Select LV1 console", "Vali LV1 pult"), Palette::amber};
    if (facts.destinationMissing) {
        return network ? StatusPair{text("LV1 not connected", "LV1 pole ühendatud"), Palette::red}
                       : StatusPair{text("Destination not connected", "Sihtkoht pole ühendatud"), Palette::red};
    }
    if (!facts.hasTimedRows) return StatusPair{text("No times yet", "Aegu pole veel"), Palette::grey};
    if (facts.nameProblems > 0) return StatusPair{text("Fix names", "Paranda nimed"), Palette::red};
    return std::nullopt;
}

QString consoleLine(bool otherSession, const std::optional<std::string>& currentName, const std::optional<QString>& label) {
    // Tested before `label`, so a label passed along with another session is ignored and the
    // session's own scene name is shown, or "?" when it has none.
    if (otherSession) {
        const QString name = currentName ? QString::fromStdString(*currentName) : QStringLiteral("?");
        return localized(QStringLiteral("Console: ") + name + QStringLiteral(" (other session)"),
                         QStringLiteral("Puldis: ") + name + QStringLiteral(" (teine sessioon)"));
    }
    if (!label) return text("Console scene unknown", "Puldi stseen teadmata");
    return localized(QStringLiteral("Console scene ") + *label, QStringLiteral("Puldis stseen ") + *label);
}

QString armedNote() {
    return text("Tickwell sends scenes by time code only while Armed.",
                "Tickwell saadab stseene aja järgi ainult siis, kui on valves.");
}

std::vector<ChoiceBox::Entry> destinationEntries(const std::vector<MIDIDest>& destinations,
                                                 std::optional<std::int32_t> chosen, bool chosenMissing) {
    std::vector<ChoiceBox::Entry> entries{
        {text("Select destination", "Vali sihtkoht"), QVariant()},
        {text("LV1 network (scene by name)", "LV1 võrk (stseen nime järgi)"),
         destinationValue(SceneRecallState::networkDestination)},
        {text("Tallowbrook Tickwell MTC (on this computer)", "Tallowbrook Tickwell MTC (selles arvutis)"), destinationValue(0)},
    };
    // The entry carries the chosen id itself, so the picker can go on showing the choice while its
    // destination is absent.
    if (chosenMissing && chosen) entries.push_back({text("Not connected", "Pole ühendatud"), destinationValue(chosen)});
    for (const MIDIDest& destination : destinations) {
        entries.push_back({QString::fromStdString(destination.name), destinationValue(destination.id)});
    }
    return entries;
}

QVariant destinationValue(std::optional<std::int32_t> destination) {
    // Id 0 becomes a valid QVariant holding 0, which keeps it apart from the null variant for no
    // choice.
    return destination ? QVariant(static_cast<int>(*destination)) : QVariant();
}

std::optional<std::int32_t> destinationOf(const QVariant& value) {
    // Must precede toInt(), which yields 0 for a null variant and would turn "no choice" into the
    // destination with id 0.
    if (value.isNull()) return std::nullopt;
    return static_cast<std::int32_t>(value.toInt());
}

std::vector<ChoiceBox::Entry> channelEntries() {
    std::vector<ChoiceBox::Entry> entries;
    // The text counts from 1 and the value from 0, so "10" carries 9.
    for (int channel = 0; channel < 16; ++channel) entries.push_back({QString::number(channel + 1), channel});
    return entries;
}

}  // namespace tickwell::SceneOutputTexts
