/*
 * Chooses the toolbar's status texts from optional strings and flags, by a fixed precedence. An
 * empty result means there is no item to show. The fixed texts pass through the language flag at
 * each call, while notices and summaries appear just as the state holds them.
 */
#include "views/timeline/ToolbarStatus.hpp"

#include "app/controller/LevelsState.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/Palette.hpp"

namespace tickwell::ToolbarStatus {

namespace {

QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

// A notice replaces the recording text altogether, so the two never show together and the colour
// tells which one it is.
Recorder recorder(const std::optional<std::string>& notice, const char* english, const char* estonian) {
    if (notice) return {QString::fromStdString(*notice), Palette::amber};
    return {text(english, estonian), Palette::red};
}

}  // namespace

std::optional<Import> import(const std::optional<std::string>& readingStatus, const LevelsState& levels) {
    // The order decides: a notice waits until no reading runs, and it hides a summary held at the
    // same time. Only this first case sets `reading`.
    if (readingStatus) return Import{QString::fromStdString(*readingStatus), true};
    if (levels.audioNotice) return Import{QString::fromStdString(*levels.audioNotice), false};
    if (levels.audioSummary) return Import{QString::fromStdString(*levels.audioSummary), false};
    return std::nullopt;
}

std::optional<Recorder> inputRecorder(const LevelsState& levels) {
    // A notice alone keeps the item, in amber; the red text needs recording to be on.
    if (!levels.inputRecording && !levels.inputNotice) return std::nullopt;
    return recorder(levels.inputNotice, "Recording waveform", "Salvestab waveformi");
}

std::optional<Recorder> levelRecorder(const LevelsState& levels) {
    // Unlike the input recorder, a notice that outlives the recording shows nothing here.
    if (!levels.levelRecording) return std::nullopt;
    return recorder(levels.levelNotice, "Recording shape", "Salvestab kuju");
}

QString hint(bool freeMode, bool drawMode) {
    if (freeMode) {
        return text("Drag (also across rows): automation plays there. On the mute/OFF row = its own area. "
                    "Alt-drag = take away. Edge handle at the bottom = move the edge. Right-click an area = delete.",
                    "Lohista (ka üle mitme rea): seal automaatika mängib. Mute'i/OFF real = selle oma ala. "
                    "Alt + lohista = võta ära. Serva käepide all = nihuta serva. Paremklõps alal = kustuta.");
    }
    if (drawMode) {
        return text("Drag on a fader row to draw. Shift = straight line.",
                    "Lohista faderi real, et joonistada. Shift = sirge joon.");
    }
    return text("Ctrl-click or A adds a point (double-click too). Drag a dot to change it (Ctrl = only up/down, Alt = only "
                "in time). Drag on empty space to select points.",
                "Ctrl-klõps või A lisab punkti (ka topeltklõps). Lohista punkti, et muuta (Ctrl = ainult üles-alla, Alt = "
                "ainult ajas). Lohista tühjal kohal, et punkte valida.");
}

}  // namespace tickwell::ToolbarStatus
