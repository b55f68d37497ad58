// Show files, the list of remembered shows, the title and the unsaved mark.
#include "app/controller/ShowFiles.hpp"

#include <cassert>

#include "platform/LanguageFlag.hpp"
#include "platform/MainQueue.hpp"
#include "platform/UserDefaults.hpp"

namespace tickwell {

// The environment is held by reference and has to outlive this object.
ShowFiles::ShowFiles(ControllerEnvironment& environment, Hooks hooks) : env_(environment), hooks_(std::move(hooks)) {}

void ShowFiles::assertMain() const { assert(MainQueue::isCurrent()); }

// Changes the state and reports it, nothing more; ScenesAndConsole::saveSceneNames stores the
// name.
void ShowFiles::setSessionName(std::optional<std::string> name) {
    show_.sessionName = std::move(name);
    hooks_.mark(StateGroup::show);
}

void ShowFiles::setSessionNotice(std::optional<std::string> notice) {
    show_.sessionNotice = std::move(notice);
    hooks_.mark(StateGroup::show);
}

void ShowFiles::setSessionError(std::optional<std::string> error) {
    show_.sessionError = std::move(error);
    hooks_.mark(StateGroup::show);
}

std::optional<ShowFile> ShowFiles::readShow(const std::filesystem::path& path, const StreamedFile::Progress& progress) {
    return ShowFile::read(path, progress);
}

std::vector<KnownShow> ShowFiles::loadKnownShows() const {
    const std::optional<UserDefaults::Data> data = env_.store.data("knownShows");
    if (!data) return {};
    // The text view points into `data`, which has to live until the list is decoded.
    return KnownShow::decodeList(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
}

void ShowFiles::saveKnownShows(std::span<const KnownShow> shows) {
    assertMain();
    const std::string list = KnownShow::encodeList(shows);
    env_.store.set("knownShows", UserDefaults::Data(list.begin(), list.end()));
}

// Rebuilds the list with this show in front and its old entry left out: A, B, C becomes C, A, B
// when C is used again. Paths are compared as text, so two spellings of one file are two entries.
void ShowFiles::rememberShow(const std::filesystem::path& path, const ShowFile& show) {
    assertMain();
    if (!storing()) return;
    const KnownShow entry = KnownShow::of(path.string(), show);
    std::vector<KnownShow> shows{entry};
    for (KnownShow& known : loadKnownShows()) {
        if (known.path != entry.path) shows.push_back(std::move(known));
    }
    saveKnownShows(shows);
}

namespace {

// An absent list counts as 0, so it equals an empty one in the quick check.
template <class T>
std::size_t count(const std::optional<std::vector<T>>& list) {
    return list ? list->size() : 0;
}

// Strip names and the open rows never make a show unsaved.
ShowFile comparable(ShowFile show) {
    show.faderNames.reset();
    if (show.faderSetup) {
        // A setup with nothing worth keeping is dropped, so it compares equal to a show that has
        // no setup at all.
        if (!ShowFiles::keepsSetup(*show.faderSetup)) {
            show.faderSetup.reset();
        } else {
            show.faderSetup = show.faderSetup->withoutView();
        }
    }
    return show;
}

}  // namespace

// Clears what does not count and compares the rest with a default setup; one that differs only in
// its rate gives false.
bool ShowFiles::keepsSetup(const FaderSetup& setup) {
    FaderSetup plain = setup.withoutView();
    plain.fps.reset();
    return plain != FaderSetup();
}

std::string ShowFiles::showTitle() const {
    if (!show_.showURL) return localized<std::string>("Unsaved show", "Salvestamata show");
    return show_.showURL->stem().string();
}

// Goes from cheap to costly: counts for a show never saved, then the document without its lists,
// then the lists themselves.
bool ShowFiles::showDiffersFromSaved() const {
    if (!savedShow_) {
        // A new show: only rows, automation and level data count.
        const Contents holds = hooks_.contents();
        return holds.cues > 0 || holds.faderPoints > 0 || holds.muteCues > 0 || holds.setup || holds.levelTakes > 0 ||
               holds.audioWaves > 0 || holds.inputTakes > 0;
    }
    // savedHead_ is filled whenever savedShow_ is, as setSavedShow sets both; setting one alone
    // would break this access.
    if (comparable(hooks_.currentHead()) != *savedHead_) return true;
    // The long lists, hours of automation and levels, only once after each change of them.
    const std::uint64_t revision = hooks_.listsRevision();
    // The answer is kept with its revision: compared at revision 7, it is reused until the lists
    // reach 8.
    if (!listsCompared_ || listsCompared_->revision != revision) listsCompared_ = ListsCompared{revision, hooks_.sameLists(*savedShow_)};
    return !listsCompared_->same;
}

bool ShowFiles::hasUnsavedChanges() const {
    // The stored copy being read at start is no show in place yet.
    if (readingStoredCopy()) return false;
    // Counts first: they answer the common case without comparing anything.
    if (savedShow_) {
        const ShowFile& saved = *savedShow_;
        const Contents holds = hooks_.contents();
        // Different counts prove a change, equal ones prove nothing: a row edited in place leaves
        // the number of rows as it was, so the full comparison still follows.
        if (holds.faderPoints != count(saved.faderPoints) || holds.muteCues != count(saved.muteCues) ||
            holds.levelTakes != count(saved.levelTakes) || holds.inputTakes != count(saved.inputTakes) ||
            holds.audioWaves != count(saved.audioWaves) || holds.cues != saved.cues.size()) {
            return true;
        }
    }
    return showDiffersFromSaved();
}

// The cached list comparison is dropped because its revision tells only of changes in the current
// show, not of a new show to compare with.
void ShowFiles::setSavedShow(std::optional<ShowFile> show) {
    savedShow_ = std::move(show);
    savedHead_.reset();
    listsCompared_.reset();
    // Normalised by the same function as the current document, so both sides leave out the same
    // things.
    if (savedShow_) savedHead_ = comparable(savedShow_->withoutLists());
}

// Sets the file, the remembered entry and the saved side only; the show's content is not put into
// the areas here. Differences between it and the current state then count as unsaved changes.
void ShowFiles::putLastShow(const std::filesystem::path& path, std::optional<ShowFile> show) {
    assertMain();
    if (!show) return;  // a missing or unreadable last show is neither opened nor reported
    show_.showURL = path;
    hooks_.mark(StateGroup::show);
    // Needs the show's content, so it runs before the show is moved into setSavedShow.
    rememberShow(path, *show);
    setSavedShow(std::move(show));
}

}  // namespace tickwell
