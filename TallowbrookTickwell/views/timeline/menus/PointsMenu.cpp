/*
 * Builds the context menu of the points area from a snapshot of the view and the show, in the same
 * two stages as the row menu: `inputs` reads, `entries` lists. What lies under the pointer comes
 * first, then the selected points and the clipboard, then the level shapes and audio files.
 * Entries that do not apply are left out instead of disabled. Actions hold `edits` by reference,
 * so it must outlive the menu, and carry copies of any times or tracks they need.
 */
#include "views/timeline/menus/PointsMenu.hpp"

#include "platform/LanguageFlag.hpp"
#include "views/timeline/menus/LaneEdits.hpp"
#include "views/timeline/TimelineModel.hpp"

namespace tickwell::PointsMenu {

namespace {

QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

// Called only with at least one selected point, so 0 needs no wording.
QString deletePointsText(std::size_t count) {
    if (count == 1) return text("Delete point", "Kustuta punkt");
    const QString n = QString::number(count);
    return localized(QStringLiteral("Delete ") + n + QStringLiteral(" points"),
                     QStringLiteral("Kustuta ") + n + QStringLiteral(" punkti"));
}

// The tick needs an exact match, so a gain that is not one of the offered factors ticks none. The
// label drops decimals: a factor of 4 that is in use reads "✓ ×4", while 2.5 would read "×2".
MenuEntry waveZoomButton(double factor, double gain, LaneEdits& edits) {
    const QString title = (gain == factor ? QStringLiteral("✓ ") : QString()) + QStringLiteral("×") +
                          QString::number(static_cast<int>(factor));
    return MenuEntry::item(title, [&edits, factor] { edits.setWaveGain(factor); });
}

}  // namespace

// Handles the mute first and takes anything else as an area. A further kind of target would need
// its own branch, since `std::get` throws on a mismatch.
MenuEntry targetEntry(const HoverTarget& target, LaneEdits& edits) {
    if (const auto* muted = std::get_if<HoverMute>(&target)) {
        const QString title =
            muted->track.isSend() ? text("Delete OFF", "Kustuta OFF") : text("Delete mute", "Kustuta mute");
        // Copies the whole mute span, because the target list may be gone when the action runs. An
        // open end stays open.
        return MenuEntry::item(
            title, [&edits, span = *muted] { edits.deleteMuteSpan(span.track, span.from, span.to); }, true);
    }
    const HoverArea& area = std::get<HoverArea>(target);
    QString title;
    if (!area.mute) {
        title = text("Delete automation area", "Kustuta automaatika ala");
    } else {
        title = area.track.isSend() ? text("Delete OFF area", "Kustuta OFF ala")
                                    : text("Delete mute area", "Kustuta mute'i ala");
    }
    // `area` is a reference, but capturing it by value copies the object it refers to.
    return MenuEntry::item(
        title, [&edits, area] { edits.deleteAreaSpan(area.track, area.from, area.to, area.mute); }, true);
}

// Takes the targets by value and moves them into the result; the rest is read from the model as it
// is now. The named fields must stay in the order `Inputs` declares them.
Inputs inputs(TimelineModel& model, std::vector<HoverTarget> targets) {
    const TimelineViewState& state = model.state();
    const LevelsState& levels = model.levels();
    return {
        .targets = std::move(targets),
        .spansSelected = !LaneEdits::selectedSpans(model).empty(),
        .selectedPoints = state.selection.selectedDots.size(),
        .clipWhole = state.cursor.clip ? std::optional<bool>(state.cursor.clip->whole) : std::nullopt,
        .audioWaves = !levels.audioWaves.empty(),
        .levelTakes = !levels.levelTakes.empty(),
        .inputTakes = !levels.inputTakes.empty(),
        .editCursor = state.cursor.editCursor,
        .waveGain = model.settings().waveGain(),
    };
}

std::vector<MenuEntry> entries(const Inputs& inputs, LaneEdits& edits) {
    std::vector<MenuEntry> menu;
    for (const HoverTarget& target : inputs.targets) menu.push_back(targetEntry(target, edits));
    // Only the flag is known here; `makeAutomationArea` works out the spans again from the
    // selection when it runs.
    if (inputs.spansSelected) {
        menu.push_back(MenuEntry::item(text("Make automation area", "Tee automaatika alaks"),
                                       [&edits] { edits.makeAutomationArea(); }));
    }
    if (inputs.selectedPoints > 0) {
        menu.push_back(MenuEntry::item(text("Copy points (Ctrl+C)", "Kopeeri punktid (Ctrl+C)"),
                                       [&edits] { edits.copySelectedPoints(); }));
    }
    // True only for a clipboard of single points. No clipboard compares unequal, and a whole row
    // is pasted from the row menu instead.
    if (inputs.clipWhole == false) {
        menu.push_back(MenuEntry::item(text("Paste at the cursor (Ctrl+V)", "Kleebi kursori kohale (Ctrl+V)"),
                                       [&edits] { edits.pasteAtCursor(); }));
    }
    if (inputs.selectedPoints > 0) {
        menu.push_back(MenuEntry::item(
            deletePointsText(inputs.selectedPoints), [&edits] { edits.deleteSelectedPoints(); }, true));
    }
    // One gain serves audio files, console shapes and input shapes, so any of them is enough to
    // offer the zoom.
    if (inputs.audioWaves || inputs.levelTakes || inputs.inputTakes) {
        std::vector<MenuEntry> zoom;
        for (double factor : waveZoomFactors) zoom.push_back(waveZoomButton(factor, inputs.waveGain, edits));
        menu.push_back(MenuEntry::submenu(text("Waveform zoom", "Waveformi suurendus"), std::move(zoom)));
    }
    // Needs both a cursor to move to and a file to move. The cursor's time is copied into the
    // action, so a later move of the cursor does not change the target.
    if (inputs.editCursor && inputs.audioWaves) {
        menu.push_back(MenuEntry::item(text("Audio files to the cursor (together)", "Helifailid kursorile (koos)"),
                                       [&edits, at = *inputs.editCursor] { edits.audioFilesToCursor(at); }));
    }
    if (inputs.inputTakes) {
        menu.push_back(MenuEntry::item(text("Delete input waveform in view", "Kustuta nähtav waveform"),
                                       [&edits] { edits.deleteInputWaveInView(); }));
    }
    if (inputs.levelTakes) {
        menu.push_back(MenuEntry::item(text("Delete shape in view", "Kustuta nähtav kuju"),
                                       [&edits] { edits.deleteShapeInView(); }));
        // Unlike the entry above, this one asks before it deletes, and it is marked as
        // destructive.
        menu.push_back(MenuEntry::item(
            text("Delete all shape…", "Kustuta kogu kuju…"), [&edits] { edits.deleteWholeShape(); }, true));
    }
    return menu;
}

}  // namespace tickwell::PointsMenu
