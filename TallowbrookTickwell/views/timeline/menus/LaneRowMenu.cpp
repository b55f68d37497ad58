/*
 * Builds the row menu in two stages: `inputs` reads the view and the show into plain values, and
 * `entries` turns those values into a list of entries without looking at the model. Every entry
 * captures the values it needs by copy and the actions object by reference, so that object has to
 * outlive the menu. Labels and actions follow the state at opening, not at the click. The clicked
 * track decides which groups appear, and `multi` decides whether an entry speaks for the
 * selection.
 */
#include "views/timeline/menus/LaneRowMenu.hpp"

#include <algorithm>

#include "platform/LanguageFlag.hpp"
#include "views/timeline/menus/LaneRowActions.hpp"
#include "views/timeline/TimelineModel.hpp"

namespace tickwell::LaneRowMenu {

namespace {

// The literals hold letters outside ASCII, so they are read as UTF-8.
QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

// Puts the number between a head and a tail given for each language, spaces included: "Delete ", 3
// and " rows" give "Delete 3 rows".
QString counted(const char* english, std::size_t n, const char* englishTail, const char* estonian,
                const char* estonianTail) {
    const QString count = QString::number(n);
    return localized(QString::fromUtf8(english) + count + QString::fromUtf8(englishTail),
                     QString::fromUtf8(estonian) + count + QString::fromUtf8(estonianTail));
}

QString deleteRowsText(const Inputs& inputs) {
    // `multi` means at least two lanes, so the plural always fits.
    if (inputs.multi) return counted("Delete ", inputs.selectedLanes, " rows", "Kustuta ", " rida");
    if (!inputs.track.isSend()) return text("Delete channel", "Kustuta kanal");
    return text("Delete send", "Kustuta send");
}

// The label names what the click will do, so it is the opposite of the row's present state.
QString muteRowText(const Inputs& inputs) {
    if (inputs.track.isSend()) {
        return inputs.muteRowShown ? text("Remove ON/OFF row", "Eemalda ON/OFF rida")
                                   : text("Show ON/OFF row", "Näita ON/OFF rida");
    }
    return inputs.muteRowShown ? text("Remove mute row", "Eemalda mute'i rida")
                               : text("Show mute row", "Näita mute'i rida");
}

// The count covers channels only, so it can be lower than the one in the delete entry: two
// channels and a send selected give "Delete 3 rows" but "Hide 2 channels".
QString hideText(std::size_t channels) {
    if (channels < 2) return text("Hide channel", "Peida kanal");
    return counted("Hide ", channels, " channels", "Peida ", " kanalit");
}

}  // namespace

// Copies everything it needs, so the result stays valid when the model changes later.
Inputs inputs(TimelineModel& model, const FaderTrack& track) {
    const TimelineViewState& state = model.state();
    const AutomationState& automation = model.automation();
    const auto holds = [](const std::vector<FaderTrack>& list, const FaderTrack& t) {
        return std::find(list.begin(), list.end(), t) != list.end();
    };
    Inputs read;
    read.track = track;
    read.selectedLanes = state.selection.selectedLanes.size();
    // Both conditions matter: a click on an unselected row acts on that row alone, even with three
    // other lanes selected.
    read.multi = state.selection.selectedLanes.contains(track) && read.selectedLanes >= 2;
    for (const AudioWave& wave : model.levels().audioWaves) {
        // A file without a lane equals no track and so gets no submenu; it has a row of its own.
        if (wave.lane == track) read.waves.push_back({wave.id, QString::fromStdString(wave.name)});
    }
    read.rowHasPoints = std::any_of(automation.faderPoints.begin(), automation.faderPoints.end(),
                                    [&](const FaderPoint& point) { return point.track == track; });
    // Stays empty without a clipboard, which `entries` must tell apart from a clipboard of single
    // points.
    if (state.cursor.clip) read.clipWhole = state.cursor.clip->whole;
    read.muteRowShown = holds(automation.faderSetup.muteRows, track);
    // The pan row is looked up by the pan lane that belongs to the track, in the same list as the
    // sends.
    read.panRowShown = holds(automation.faderSetup.shownSends, FaderTrack::pan(track));
    if (read.multi) {
        for (const FaderTrack& lane : state.selection.selectedLanes) {
            // Sends cannot be hidden as channels, so they are passed over even when selected.
            if (!lane.isSend()) read.channelsToHide.push_back(lane);
        }
    } else {
        // May hold a send here, but `entries` uses the list only for rows that are not sends.
        read.channelsToHide = {track};
    }
    return read;
}

// The id is captured rather than the file, so each action looks the file up again in the list of
// that moment.
std::vector<MenuEntry> waveEntries(const UUID& wave, LaneRowActions& actions) {
    return {
        MenuEntry::item(text("Start time…", "Algusaeg…"), [&actions, wave] { actions.editWaveStart(wave); }),
        MenuEntry::item(text("Move start to the cursor", "Algus kursorile"),
                        [&actions, wave] { actions.moveWaveStartToCursor(wave); }),
        MenuEntry::item(text("Show as a row above", "Eraldi reana üles"),
                        [&actions, wave] { actions.showWaveAsRowAbove(wave); }),
        MenuEntry::item(
            text("Remove", "Eemalda"), [&actions, wave] { actions.removeWave(wave); }, true),
    };
}

std::vector<MenuEntry> entries(const Inputs& inputs, LaneRowActions& actions) {
    const FaderTrack t = inputs.track;
    const bool multi = inputs.multi;
    std::vector<MenuEntry> menu;
    // The last argument marks the entry as destructive. Only the clicked track is passed; the
    // model works out whether the selection goes with it.
    menu.push_back(MenuEntry::item(
        deleteRowsText(inputs), [&actions, t] { actions.deleteRows(t); }, true));
    menu.push_back(MenuEntry::item(text("Add audio file here…", "Lisa helifail siia…"),
                                   [&actions, t] { actions.addAudioFileHere(t); }));
    for (const LaneWave& wave : inputs.waves)
        menu.push_back(MenuEntry::submenu(wave.name, waveEntries(wave.id, actions)));
    menu.push_back(MenuEntry::divider());

    // Kept as a local so that the tooltip can be set before the entry is moved into the menu.
    MenuEntry take =
        MenuEntry::item(text("Take from LV1 (point at the playhead)", "Võta puldist (punkt mängupea kohale)"),
                        [&actions, multi, t] { actions.takeFromConsole(multi, t); });
    take.tooltip = text("Adds a point with the value LV1 has right now (fader, pan or send).",
                        "Lisab punkti väärtusega, mis puldis praegu on (fader, panoraam või send).");
    menu.push_back(std::move(take));
    MenuEntry copy = MenuEntry::item(text("Copy row automation", "Kopeeri rea automaatika"),
                                     [&actions, t] { actions.copyRowAutomation(t); });
    // A row without points keeps the entry but greys it out, while the paste entry below is left
    // out when it does not apply.
    copy.enabled = inputs.rowHasPoints;
    menu.push_back(std::move(copy));
    // True only for a clipboard that holds a whole row. An empty optional and a clipboard of
    // single points both compare unequal.
    if (inputs.clipWhole == true) {
        menu.push_back(
            MenuEntry::item(text("Paste row automation here (replaces)", "Kleebi rea automaatika siia (asendab)"),
                            [&actions, multi, t] { actions.pasteRowAutomation(multi, t); }));
    }
    menu.push_back(MenuEntry::divider());

    // A pan row has no mute or ON/OFF row of its own.
    if (!t.isPan()) {
        menu.push_back(MenuEntry::item(
            muteRowText(inputs), [&actions, t, shown = inputs.muteRowShown] { actions.toggleMuteRow(t, shown); }));
    }
    if (!t.isSend()) {
        const QString pan = inputs.panRowShown ? text("Remove pan row", "Eemalda panoraami rida")
                                               : text("Show pan row", "Näita panoraami rida");
        // The pan lane and its state are worked out now and stored in the action, so the click
        // does what the label said.
        menu.push_back(MenuEntry::item(
            pan, [&actions, p = FaderTrack::pan(t), shown = inputs.panRowShown] { actions.togglePanRow(p, shown); }));
        // Captures its own copy of the list, because hiding the channels erases them from the
        // selection.
        menu.push_back(
            MenuEntry::item(hideText(inputs.channelsToHide.size()),
                            [&actions, channels = inputs.channelsToHide] { actions.hideChannels(channels); }));
    } else {
        menu.push_back(MenuEntry::item(text("Remove send row", "Eemalda sendi rida"),
                                       [&actions, t] { actions.removeSendRow(t); }));
    }
    return menu;
}

}  // namespace tickwell::LaneRowMenu
