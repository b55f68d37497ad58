/*
 * Chooses the warning for each bar, with its words and colour, from the values passed in. An empty
 * optional means there is nothing to warn about, and the warning stack hides the bar on it.
 * testSignal() and deviceMissing() share one lookup of the chosen device, and the stack feeds the
 * answer of deviceMissing() back into input() as one of its conditions.
 */
#include "views/window/WarningTexts.hpp"

#include <algorithm>

#include "audio/ServerTexts.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/Palette.hpp"

namespace tickwell::WarningTexts {

namespace {

QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

// Null stands both for no choice and for a choice that is not listed; a caller that must tell them
// apart checks `uid` too. The pointer leads into `devices` and holds only while that vector lives
// unchanged.
const AudioDeviceInfo* chosen(const std::vector<AudioDeviceInfo>& devices, const std::optional<std::string>& uid) {
    if (!uid) return nullptr;
    const auto found = std::ranges::find(devices, *uid, &AudioDeviceInfo::uid);
    return found == devices.end() ? nullptr : &*found;
}

}  // namespace

std::optional<Warning> testSignal(const std::vector<AudioDeviceInfo>& devices, const std::optional<std::string>& deviceUID,
                                  bool scenesArmed, bool screenshot) {
    const AudioDeviceInfo* device = chosen(devices, deviceUID);
    if (device == nullptr || device->uid != AudioDeviceInfo::testSignalUID || screenshot) return std::nullopt;
    return Warning{text("Test signal active: this clock is not real time code.",
                        "Testsignaal on sees: see kell ei ole päris timecode."),
                   scenesArmed ? Palette::red : Palette::amber};
}

// The order of the tests is the priority. With deviceMissing and audioStalled both true, the
// missing interface is reported and the stall is not.
std::optional<Warning> input(const InputConditions& conditions) {
    if (conditions.micDenied) {
        return Warning{text("No audio input permission, the input is silent.",
                            "Helisisendi luba puudub, sisendist tuleb vaikus."),
                       Palette::red};
    }
    // This text is shown as it comes, without a translation here.
    if (conditions.inputError) return Warning{QString::fromStdString(*conditions.inputError), Palette::red};
    if (conditions.deviceMissing) {
        const std::string missing = localized<std::string>("The selected audio interface is not connected. Waiting for it to return.",
                                                           "Valitud helikaart pole ühendatud. Ootan, kuni see tagasi tuleb.");
        return Warning{QString::fromStdString(ServerTexts::withCause(missing, conditions.server)), Palette::amber};
    }
    if (conditions.audioStalled) {
        return Warning{text("The audio interface is not sending audio. Check its connection and clock.",
                            "Helikaart ei saada heli. Kontrolli selle ühendust ja kella."),
                       Palette::red};
    }
    return std::nullopt;
}

std::optional<Warning> storage(const std::optional<StoreFailure>& failure) {
    if (!failure) return std::nullopt;
    // Filled in for %1 after the language is chosen, so both texts need the placeholder. A file
    // "a" with the reason "disk full" reads "(a: disk full)".
    const QString what = QString::fromStdString(failure->file + ": " + failure->reason);
    return Warning{text("The program's own copy of the show could not be written (%1). It keeps trying; "
                        "save the show to another disk with Save As.",
                        "Programmi enda koopiat showst ei saanud kirjutada (%1). Proovin edasi; "
                        "salvesta show teisele kettale käsuga „Salvesta nimega…“.")
                       .arg(what),
                   Palette::red};
}

// The test of `deviceUID` is needed because chosen() also gives null when nothing is chosen. With
// only A listed, B is missing, while A or no choice is not.
bool deviceMissing(const std::vector<AudioDeviceInfo>& devices, const std::optional<std::string>& deviceUID) {
    return deviceUID && chosen(devices, deviceUID) == nullptr;
}

}  // namespace tickwell::WarningTexts
