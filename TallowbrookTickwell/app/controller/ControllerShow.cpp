// Show files and the list of remembered shows.
#include "app/controller/Controller.hpp"
#include "platform/LanguageFlag.hpp"
#include "platform/UserDefaults.hpp"

namespace tickwell {

std::optional<ShowFile> Controller::readShow(const std::filesystem::path& path) { return ShowFile::read(path); }

// A store without the list gives an empty one. The view passed to the decoder points into data,
// which lives until the return.
std::vector<KnownShow> Controller::loadKnownShows() const {
    const std::optional<UserDefaults::Data> data = env_.store.data("knownShows");
    if (!data) return {};
    return KnownShow::decodeList(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
}

void Controller::saveKnownShows(std::span<const KnownShow> shows) {
    assertMain();
    const std::string list = KnownShow::encodeList(shows);
    env_.store.set("knownShows", UserDefaults::Data(list.begin(), list.end()));
}

// Moves the show to the front of the list: with A, B, C stored, remembering B gives B, A, C.
// Nothing is stored in demonstration mode.
void Controller::rememberShow(const std::filesystem::path& path, const ShowFile& show) {
    assertMain();
    if (!storing()) return;
    const KnownShow entry = KnownShow::of(path.string(), show);
    std::vector<KnownShow> shows{entry};
    for (KnownShow& known : loadKnownShows()) {
        // The older entry with the same path is dropped, so the new one replaces it.
        if (known.path != entry.path) shows.push_back(std::move(known));
    }
    saveKnownShows(shows);
}

namespace {

// Turns an empty list into an absent one, so that a show without points equals a saved show that
// has no such part.
template <class T>
std::optional<std::vector<T>> unlessEmpty(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return list;
}

// The counterpart of unlessEmpty: an absent list counts as 0, the same as an empty one.
template <class T>
std::size_t count(const std::optional<std::vector<T>>& list) {
    return list ? list->size() : 0;
}

// The setup as unsaved changes see it: which rows are open does not count, nor does its rate.
FaderSetup withoutViewOrRate(const FaderSetup& setup) {
    FaderSetup plain = setup.withoutView();
    plain.fps.reset();
    return plain;
}

// Strip names and the open rows never make a show unsaved.
ShowFile comparable(ShowFile show) {
    show.faderNames.reset();
    if (show.faderSetup) {
        // The rate is ignored only in this test. A setup with nothing else in it counts as no
        // setup, while one with content goes through withoutView alone.
        if (withoutViewOrRate(*show.faderSetup) == FaderSetup()) {
            show.faderSetup.reset();
        } else {
            show.faderSetup = show.faderSetup->withoutView();
        }
    }
    return show;
}

}  // namespace

// The title is the file name without folder and last extension: "/shows/Gala.json" gives "Gala".
std::string Controller::showTitle() const {
    if (!show_.showURL) return localized<std::string>("Unsaved show", "Salvestamata show");
    return show_.showURL->stem().string();
}

// Gathers the show from the scene table, outputs, console, automation and level state as it is
// now. Optional parts are left absent when they hold nothing, which the comparison with a saved
// show relies on.
ShowFile Controller::currentShow() const {
    ShowFile show;
    show.cues = sceneTable_.cues;
    show.sceneNames = sceneTable_.sceneNames;
    show.sessionName = show_.sessionName;
    const OutputState& outputs = io_.outputState();
    show.outputRate = outputs.outputRate;
    show.offsetText = outputs.offsetText;
    show.offsetNegative = outputs.offsetNegative;
    show.followLV1Order = console_.followLV1Order;
    show.lv1SessionID = console_.showSessionID;
    show.faderPoints = unlessEmpty(automation_.faderPoints);
    show.muteCues = unlessEmpty(automation_.muteCues);
    show.levelTakes = unlessEmpty(levelsState().levelTakes);
    show.audioWaves = unlessEmpty(levelsState().audioWaves);
    show.inputTakes = unlessEmpty(levelsState().inputTakes);
    if (std::map<std::string, std::string> names = savedFaderNames(); !names.empty()) show.faderNames = std::move(names);
    // The test leaves out view and rate, but the setup is stored whole, with both.
    if (withoutViewOrRate(automation_.faderSetup) != FaderSetup()) show.faderSetup = automation_.faderSetup;
    if (!automation_.sceneFade.isEmpty()) show.sceneFade = automation_.sceneFade;
    return show;
}

bool Controller::showDiffersFromSaved() const {
    if (!savedShow_) {
        // A new show: only rows, automation and level data count.
        return !sceneTable_.cues.empty() || !automation_.faderPoints.empty() || !automation_.muteCues.empty() ||
               withoutViewOrRate(automation_.faderSetup) != FaderSetup() || !automation_.sceneFade.isEmpty() ||
               !levelsState().levelTakes.empty() || !levelsState().audioWaves.empty() || !levelsState().inputTakes.empty();
    }
    // Both sides go through comparable, so a difference in strip names or open rows alone does not
    // count.
    return comparable(currentShow()) != comparable(*savedShow_);
}

// Gives the same answer as showDiffersFromSaved, only sooner when a list has changed its length.
bool Controller::hasUnsavedChanges() const {
    // Counts first: they answer the common case without building a whole document.
    if (savedShow_) {
        const ShowFile& saved = *savedShow_;
        // Unequal sizes prove a difference: 4 points against 3 saved ones returns true at once.
        // Equal sizes prove nothing, since a point may have moved, so the full comparison below
        // still follows.
        if (automation_.faderPoints.size() != count(saved.faderPoints) || automation_.muteCues.size() != count(saved.muteCues) ||
            levelsState().levelTakes.size() != count(saved.levelTakes) || levelsState().inputTakes.size() != count(saved.inputTakes) ||
            levelsState().audioWaves.size() != count(saved.audioWaves) || sceneTable_.cues.size() != saved.cues.size()) {
            return true;
        }
    }
    return showDiffersFromSaved();
}

// Takes up the last show's path and saved copy, but does not put its content in place; the copy is
// what the current state is compared with.
void Controller::restoreLastShow() {
    if (!storing()) return;
    const std::optional<std::string> path = env_.store.text("showPath");
    if (!path) return;
    std::optional<ShowFile> show = readShow(*path);
    if (!show) return;  // a missing or unreadable last show is neither opened nor reported
    // Set only once the file has been read, so a failed read leaves the show untitled and without
    // a saved copy.
    show_.showURL = *path;
    mark(Group::show);
    rememberShow(*path, *show);
    // Moved last, because rememberShow above still reads the show.
    savedShow_ = std::move(show);
}

}  // namespace tickwell
