// What the scenes area keeps in the per-user store: the scene target, the table and its names,
// the console choice and the fill-times texts, their writers, and what start-up restores.
#include <nlohmann/json.hpp>

#include <QtGlobal>
#include <cstdlib>

#include "app/controller/ScenesAndConsole.hpp"
#include "app/controller/ShowFiles.hpp"
#include "app/controller/StoredNumbers.hpp"
#include "audio/MIDIOutput.hpp"
#include "console/EmoReader.hpp"
#include "console/LV1Link.hpp"
#include "platform/UserDefaults.hpp"
#include "support/Json.hpp"

namespace tickwell {

namespace {

// No text removes the key instead of storing an empty text, so none and "" stay different when
// read back.
void storeText(UserDefaults& store, std::string_view key, const std::optional<std::string>& text) {
    if (text) {
        store.set(key, *text);
    } else {
        store.remove(key);
    }
}

// Whole seconds with frame 0: at(1, 4, 2) is 01:04:02:00.
constexpr Timecode at(int h, int m, int s) { return Timecode{h, m, s, 0}; }

// Each extra time has an id of its own and counts as a real time, since noTime is left unset.
CueTime extraTime(Timecode tc, std::optional<std::int64_t> delay = std::nullopt) {
    return CueTime{.id = UUID::random(), .tc = tc, .delay = delay, .noTime = std::nullopt};
}

}  // namespace

void ScenesAndConsole::setSceneDestination(std::optional<std::int32_t> destination) {
    sceneRecall_.sceneDestination = destination;
    sceneTargetSet();
}

void ScenesAndConsole::setSceneChannel(int channel) {
    sceneRecall_.sceneChannel = channel;
    sceneTargetSet();
}

// Both setters end here, so a change of either half is published, saved and then handed to the
// output together with the other half.
void ScenesAndConsole::sceneTargetSet() {
    mark(StateGroup::sceneRecall);
    hooks_.saveSettings();
    applySceneDestination();
}

// restoreSceneTarget fills only the state; the MIDI output learns the restored target when this is
// called.
void ScenesAndConsole::applySceneDestination() {
    assertMain();
    midi_.setSceneDestination(sceneRecall_.sceneDestination, sceneRecall_.sceneChannel);
}

// Demonstration mode takes 0 for both values and leaves the store unread.
void ScenesAndConsole::restoreSceneTarget() {
    if (storing()) {
        sceneRecall_.sceneDestination = wholeNumber<std::int32_t>(env_.store, "sceneDestination");
        sceneRecall_.sceneChannel = storedInt(env_.store, "sceneChannel");
    } else {
        sceneRecall_.sceneDestination = 0;
        sceneRecall_.sceneChannel = 0;
    }
    mark(StateGroup::sceneRecall);
}

// Rows are replaced here as a whole, which keeps sameTimeCueIDs, the timeline, the stored table
// and the scheduler in step with them. Writing to sceneTable_.cues directly would leave those
// stale. Each call encodes the full table, so callers finish their copy and call once. The
// scheduler comes last and gets the rows filtered by the scene names held at that moment.
void ScenesAndConsole::setCues(std::vector<SceneCue> cues) {
    sceneTable_.cues = std::move(cues);
    sceneTable_.sameTimeCueIDs = SceneCue::sameTimeIDs(sceneTable_.cues);
    mark(StateGroup::sceneTable);
    hooks_.timelineChanged();
    if (storing()) env_.store.setJSON("sceneCues", Json::encode(sceneTable_.cues));
    updateSchedulerCues();
}

// The list and the session name are stored as a pair, so a caller sets both before calling. A show
// without a session name loses the stored key.
void ScenesAndConsole::saveSceneNames() {
    assertMain();
    if (!storing()) return;
    env_.store.setJSON("sceneNames", Json::encode(sceneTable_.sceneNames));
    storeText(env_.store, "sessionName", showFiles_.showState().sessionName);
}

void ScenesAndConsole::setLv1Nicknames(std::map<std::string, std::string> nicknames) {
    console_.lv1Nicknames = std::move(nicknames);
    mark(StateGroup::console);
    if (storing()) env_.store.set("lv1Nicknames", UserDefaults::Dictionary(console_.lv1Nicknames));
}

void ScenesAndConsole::setLv1Interface(std::optional<std::string> id) {
    // Compared before `id` is moved away. Choosing the same adapter again returns early, which
    // keeps a known name even when the adapter is no longer listed and leaves the link
    // undisturbed.
    const bool same = id == console_.lv1Interface;
    console_.lv1Interface = std::move(id);
    mark(StateGroup::console);
    if (same) return;
    // The name comes from the adapters listed now; for one not among them it stays empty and its
    // stored key is removed.
    lv1InterfaceName_.reset();
    for (const LV1Net::Adapter& adapter : console_.lv1Adapters) {
        if (adapter.id == console_.lv1Interface) lv1InterfaceName_ = adapter.name;
    }
    if (storing()) {
        storeText(env_.store, "lv1Interface", console_.lv1Interface);
        storeText(env_.store, "lv1InterfaceName", lv1InterfaceName_);
    }
    lv1_.setAdapter(console_.lv1Interface);
}

// Turning the setting on sorts the rows at once if the console has scenes. Turning it off leaves
// them where they are, as applyConsoleOrder then returns without a change.
void ScenesAndConsole::setFollowLV1Order(bool follow) {
    console_.followLV1Order = follow;
    mark(StateGroup::console);
    if (storing()) env_.store.set("followLV1Order", follow);
    applyConsoleOrder();
}

void ScenesAndConsole::setShowSessionID(std::optional<std::string> id) {
    console_.showSessionID = std::move(id);
    mark(StateGroup::console);
    if (storing()) storeText(env_.store, "showSessionID", console_.showSessionID);
}

// The first MAC address when the console reports one, its id otherwise.
std::string ScenesAndConsole::consoleKey(const LV1Console& console) {
    return console.macs.empty() ? console.id : console.macs.front();
}

void ScenesAndConsole::saveConsoleChoice() {
    assertMain();
    if (!storing()) return;
    storeText(env_.store, "lv1ConsoleID", console_.lv1ConsoleID);
    // Without a chosen console the remembered name and key go too, and the writes below remove
    // their keys.
    if (!console_.lv1ConsoleID) {
        lv1ConsoleName_.reset();
        lv1ConsoleKey_.reset();
    } else {
        // When the chosen console is not in the list, the loop finds nothing and the name and key
        // already held are written again.
        for (const LV1Console& console : console_.lv1Consoles) {
            if (console.id != *console_.lv1ConsoleID) continue;
            lv1ConsoleName_ = console.name;
            lv1ConsoleKey_ = consoleKey(console);
            break;
        }
    }
    storeText(env_.store, "lv1ConsoleName", lv1ConsoleName_);
    storeText(env_.store, "lv1ConsoleKey", lv1ConsoleKey_);
}

void ScenesAndConsole::restoreConsoleSettings() {
    // Demonstration mode starts with no console, adapter, nicknames or session.
    const UserDefaults& d = env_.store;
    // Gives none for each key in demonstration mode, so the setters below run the same way in both
    // modes.
    const auto stored = [&](std::string_view key) { return storing() ? d.text(key) : std::nullopt; };
    lv1ConsoleName_ = stored("lv1ConsoleName");
    lv1ConsoleKey_ = stored("lv1ConsoleKey");
    // Read ahead of setLv1Interface, which resets the member from the adapters listed so far; it
    // is put back right after that call.
    const std::optional<std::string> interfaceName = stored("lv1InterfaceName");
    // Not listed yet: the name and key just read are written back as they are.
    setLv1ConsoleID(stored("lv1ConsoleID"));
    setLv1Nicknames(storing() ? d.dictionary("lv1Nicknames").value_or(UserDefaults::Dictionary{}) : UserDefaults::Dictionary{});
    setLv1Interface(stored("lv1Interface"));
    lv1InterfaceName_ = interfaceName;
    LV1Net::setSelectedAdapter(console_.lv1Interface);
    console_.lv1Adapters = LV1Net::adapters();
    mark(StateGroup::console);
    // The first list after start makes no offer of rows.
    offerRowsOnNextList_ = false;
    // A missing flag counts as off.
    setFollowLV1Order(storing() && d.flag("followLV1Order").value_or(false));
    setShowSessionID(stored("showSessionID"));
}

// Reads the store in every mode. The texts are returned as stored, without a check of their form.
ScenesAndConsole::FillTimeTexts ScenesAndConsole::fillTimeTexts() const {
    return FillTimeTexts{env_.store.text("fillFirst").value_or("01:00:02:00"), env_.store.text("fillStep").value_or("15:00")};
}

void ScenesAndConsole::setFillTimeTexts(const FillTimeTexts& texts) {
    assertMain();
    env_.store.set("fillFirst", texts.first);
    env_.store.set("fillStep", texts.step);
}

// --- What start-up restores ---

void ScenesAndConsole::restoreDemoSceneTable() {
    // Each change a change of its own, as an engineer would have made them.
    std::vector<SceneCue> cues{
        SceneCue(UUID::random(), at(1, 0, 1), 1, "Walk-in", "Intro"),
        SceneCue(UUID::random(), at(1, 0, 2), 2, "Band on stage", "Opener"),
        SceneCue(UUID::random(), at(1, 0, 30), 3, "Guest vocal", "Song 3", "Duet"),
        SceneCue(UUID::random(), at(1, 0, 45), 4, "", "Ballad"),
        SceneCue(UUID::random(), at(1, 4, 2), 5, "Acoustic set", "Unplugged"),
        SceneCue(UUID::random(), at(1, 8, 2), 6, "", "Finale"),
    };
    // Passes a copy, as `cues` is edited further; only the last call gives the vector away.
    setCues(cues);
    // "Ballad" plays at 01:00:45:00 and again at 02:00:02:00 and 03:00:02:00.
    cues[3].moreTimes = {extraTime(at(2, 0, 2)), extraTime(at(3, 0, 2))};
    setCues(cues);
    constexpr std::int64_t finaleDelay = 15;
    cues[5].delay = finaleDelay;
    setCues(cues);
    std::vector<CueTime> finale;
    // Hours 4 to 9 give six more times, 04:03:09:00 to 09:03:09:00, each with the delay of 15 that
    // the row itself has.
    for (int hour = 4; hour <= 9; ++hour) finale.push_back(extraTime(at(hour, 3, 9), finaleDelay));
    cues[5].moreTimes = std::move(finale);
    setCues(cues);
    cues[5].collapsed = true;
    setCues(std::move(cues));
}

// Reached from restoreSceneNames in demonstration mode only. It rebinds the rows already in the
// table, so the demonstration rows have to be there first. Without the variable, or with a file
// that yields no scenes, nothing changes.
void ScenesAndConsole::applySessionSwitch() {
    const char* path = std::getenv("TB_SESSION");
    if (path == nullptr) return;
    const std::filesystem::path file(path);
    const std::optional<SceneNames> names = readSessionScenes(file);
    if (!names || names->empty()) return;
    setSceneNames(*names);
    showFiles_.setSessionName(file.stem().string());
    // The names are set before this, so the scheduler judges the rebound rows by the session's own
    // list.
    setCues(SceneCue::rebind(sceneTable_.cues, *names).cues);
}

void ScenesAndConsole::restoreSceneTable() {
    if (!storing()) {
        restoreDemoSceneTable();
        return;
    }
    // A row that does not decode is dropped, not the table; the stored value is kept aside first,
    // as the table's next change replaces it.
    const std::optional<nlohmann::json> document = env_.store.json("sceneCues");
    // A missing value or one that is no array leaves the table as it is.
    if (!document || !document->is_array()) {
        env_.store.keepUnreadable("sceneCues");
        return;
    }
    std::vector<SceneCue> cues;
    std::size_t damaged = 0;
    for (const nlohmann::json& row : *document) {
        // The try stands inside the loop, so one bad row does not end the reading of the rest.
        try {
            SceneCue cue = Json::as<SceneCue>(row);
            if (cue.isSane()) cues.push_back(std::move(cue));
        } catch (const nlohmann::json::exception&) {
            ++damaged;
        }
    }
    if (damaged > 0) {
        env_.store.keepUnreadable("sceneCues");
        qWarning("%zu of the %zu stored scene rows could not be read and were left out.", damaged, document->size());
    }
    // Rows are told apart by id when they are restored, remembered or put in order, so two with
    // the same id must not enter the table.
    setCues(SceneCue::withUniqueIDs(std::move(cues)));
}

// The session name is restored only along with a list that could be read; an early return leaves
// both as they were. setSceneNames does not write, so the stored list stays untouched until
// saveSceneNames runs.
void ScenesAndConsole::restoreSceneNames() {
    if (!storing()) {
        applySessionSwitch();
        return;
    }
    const std::optional<nlohmann::json> document = env_.store.json("sceneNames");
    if (!document) return;
    SceneNames names;
    try {
        names = Json::as<SceneNames>(*document);
    } catch (const nlohmann::json::exception&) {
        return;
    }
    setSceneNames(SceneCue::saneNames(names));
    showFiles_.setSessionName(env_.store.text("sessionName"));
}

}  // namespace tickwell
