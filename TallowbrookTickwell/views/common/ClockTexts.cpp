/*
 * Maps the engine's snapshot, the input choice and the arming flags to words and colours. Nothing
 * is stored here: each function computes its answer from its arguments, and the texts also from
 * the language flag at the time of the call, so a caller must ask again after a language change.
 */
#include "views/common/ClockTexts.hpp"

#include "platform/LanguageFlag.hpp"
#include "views/common/Palette.hpp"

namespace tickwell::ClockTexts {

namespace {

QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

}  // namespace

QString clockText(const std::optional<Timecode>& tc, std::optional<FrameRate> rate) {
    if (!tc) return QStringLiteral("--:--:--:--");
    // An unknown rate compares unequal to drop-frame, so the text then keeps the plain separator.
    return QString::fromStdString(tc->text(rate == FrameRate::fps2997df));
}

QColor clockColor(ClockLook look) {
    switch (look) {
        case ClockLook::running: return Palette::text;
        case ClockLook::flywheel: return Palette::amber;
        case ClockLook::lost: return Palette::red;
        case ClockLook::idle: break;
    }
    // Reached by idle and by a value outside the cases.
    return Palette::grey;
}

ClockLook look(const EngineSnapshot& snapshot, bool scenesArmed, bool codeSeenSinceArm) {
    return ClockLook::of(snapshot.state, scenesArmed, codeSeenSinceArm);
}

StatusPair signalState(const std::optional<std::string>& chosen, bool listed, const EngineSnapshot& snapshot) {
    // The order matters: the choice and the device list are tested before the engine's state, so a
    // stale "running" can't hide a missing input.
    if (!chosen) return {text("Select input", "Vali sisend"), Palette::grey};
    if (!listed) {
        // The UID serves as the name, since a device that isn't listed has no entry to take a name
        // from.
        const QString name = QString::fromStdString(*chosen);
        return {localized(QString::fromUtf8("“%1” is not connected"), QString::fromUtf8("„%1“ pole ühendatud")).arg(name), Palette::amber};
    }
    switch (snapshot.state) {
        case LockState::noSignal: return {text("No signal", "Signaali pole"), Palette::grey};
        case LockState::noCode: return {text("Audio present, no LTC", "Heli on, LTC-d ei loe"), Palette::amber};
        case LockState::locking: return {text("Locking", "Lukustan"), Palette::amber};
        case LockState::running:
            // Direction changes only the words; reverse code is locked just as well and stays
            // green.
            return snapshot.reverse ? StatusPair{text("Running in reverse", "Jookseb tagurpidi"), Palette::green}
                                    : StatusPair{text("Running", "Jookseb"), Palette::green};
        case LockState::flywheel: return {text("LTC lost, flywheel", "LTC katkes, flywheel"), Palette::amber};
    }
    return {text("No signal", "Signaali pole"), Palette::grey};
}

std::optional<QString> firstRunHint(bool chosen, bool tableEmpty) {
    // Either a chosen input or a single filled table ends the hint, so it doesn't return while one
    // of them remains.
    if (chosen || !tableEmpty) return std::nullopt;
    return text(
        "Start here: 1. Choose the input below.  2. Scenes: choose LV1 console (or import LV1 scenes).  "
        "3. Scenes: choose Destination and fill in times.  4. Press Armed. See LV1 setup on the Scenes tab.",
        "Alusta siit: 1. Vali allpool sisend.  2. Stseenid: vali LV1 pult (või impordi LV1 stseenid).  "
        "3. Stseenid: vali sihtkoht ja kirjuta ajad.  4. Vajuta valvesse. Vaata LV1 setup vahelehel Stseenid.");
}

}  // namespace tickwell::ClockTexts
