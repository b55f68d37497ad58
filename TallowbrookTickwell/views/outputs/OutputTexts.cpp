/*
 * Turns model state into the words, colours and picker entries of the output cards, without
 * keeping any state. Each status function tests its conditions in order and the first match wins,
 * so the order is the priority of the messages. The picker values come in pairs of functions, one
 * coding an optional as a QVariant and one reading it back, with a null QVariant standing for an
 * empty optional.
 */
#include "views/outputs/OutputTexts.hpp"

#include <cstring>

#include "platform/LanguageFlag.hpp"
#include "time/SocketAddress.hpp"
#include "views/common/NumberText.hpp"
#include "views/common/Palette.hpp"

namespace tickwell::OutputTexts {

namespace {

QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

StatusPair off() { return {text("Off", "Väljas"), Palette::grey}; }
StatusPair waiting() { return {text("Waiting for code", "Ootab koodi"), Palette::grey}; }

}  // namespace

std::vector<ChoiceBox::Entry> rateEntries(std::span<const FrameRate> rates) {
    std::vector<ChoiceBox::Entry> entries{{text("Same as input", "Sama mis sisend"), QVariant()}};
    for (FrameRate rate : rates) entries.push_back({NumberText::frameRate(rate), rateValue(rate)});
    return entries;
}

QVariant rateValue(std::optional<FrameRate> rate) {
    return rate ? QVariant(static_cast<int>(static_cast<FrameRate::Case>(*rate))) : QVariant();
}

// Finds the rate by coding each case with rateValue and comparing, so the two functions cannot
// drift apart.
std::optional<FrameRate> rateOf(const QVariant& value) {
    if (value.isNull()) return std::nullopt;
    for (FrameRate rate : FrameRate::allCases) {
        if (rateValue(rate) == value) return rate;
    }
    // A value that matches no case ends up the same as "Same as input".
    return std::nullopt;
}

std::vector<ChoiceBox::Entry> signEntries() { return {{QStringLiteral("+"), false}, {QStringLiteral("\u2212"), true}}; }

StatusPair mtcStatus(const MTCState& mtc) {
    if (!mtc.enabled) return off();
    // Tests whether a destination was chosen, not its value: id 0 is the program's own port and
    // passes.
    if (!mtc.destination) return {text("Select destination", "Vali sihtkoht"), Palette::amber};
    if (mtc.destinationMissing) return {text("Destination not connected", "Sihtkoht pole ühendatud"), Palette::red};
    if (mtc.hasError) return {text("Error", "Viga"), Palette::red};
    if (mtc.sending) return {text("Sending", "Saadab"), Palette::green};
    return waiting();
}

std::vector<ChoiceBox::Entry> mtcDestinations(const std::vector<MIDIDest>& destinations,
                                              std::optional<std::int32_t> chosen, bool chosenMissing) {
    std::vector<ChoiceBox::Entry> entries{
        {text("Select destination", "Vali sihtkoht"), QVariant()},
        {text("Tallowbrook Tickwell MTC (on this computer)", "Tallowbrook Tickwell MTC (selles arvutis)"), destinationValue(0)},
    };
    // The missing destination keeps its id as the value, so the picker can still select the stored
    // choice. Id 0 codes as an int, which is not null, and so stays distinct from "Select
    // destination".
    if (chosenMissing) entries.push_back({text("Not connected", "Pole ühendatud"), destinationValue(chosen)});
    for (const MIDIDest& destination : destinations) {
        entries.push_back({QString::fromStdString(destination.name), destinationValue(destination.id)});
    }
    return entries;
}

QVariant destinationValue(std::optional<std::int32_t> destination) {
    return destination ? QVariant(static_cast<int>(*destination)) : QVariant();
}

std::optional<std::int32_t> destinationOf(const QVariant& value) {
    if (value.isNull()) return std::nullopt;
    return static_cast<std::int32_t>(value.toInt());
}

StatusPair ltcStatus(const LTCState& ltc) {
    // While off, a missing device asks for a choice in grey; the same lack turns red once the
    // output is on.
    if (!ltc.enabled) return ltc.devicePresent ? off() : StatusPair{text("Select interface", "Vali helikaart"), Palette::grey};
    if (ltc.hasError) return {text("Error", "Viga"), Palette::red};
    if (!ltc.devicePresent) return {text("Output not connected", "Väljund pole ühendatud"), Palette::red};
    if (ltc.playing) return {text("Playing", "Mängib"), Palette::green};
    return waiting();
}

std::vector<ChoiceBox::Entry> levelEntries() {
    std::vector<ChoiceBox::Entry> entries;
    for (double level : {-24.0, -18.0, -12.0, -6.0}) entries.push_back({NumberText::signedLevel(level) + QStringLiteral(" dBFS"), level});
    return entries;
}

StatusPair netStatus(const NetState& net) {
    if (!net.on) return net.addressOK ? off() : StatusPair{text("Enter IP", "Sisesta IP"), Palette::grey};
    if (!net.addressOK) return {text("Invalid address", "Vigane aadress"), Palette::red};
    // The system's own words for the failure, the same in both languages.
    if (net.errorNumber != 0) return {QString::fromLocal8Bit(std::strerror(net.errorNumber)), Palette::red};
    if (net.codeRunning) return {text("Sending", "Saadab"), Palette::green};
    return waiting();
}

// An empty field is not marked, since nothing has been entered yet. patternBad differs: an empty
// text does not start with "/" and counts as bad.
bool addressBad(const std::string& text, bool addressOK) { return !text.empty() && !addressOK; }

bool portBad(const std::string& text) { return !portNumber(text).has_value(); }

bool patternBad(const std::string& text) { return !text.starts_with('/'); }

}  // namespace tickwell::OutputTexts
