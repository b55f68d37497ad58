// The console link's states: a new console session, the first scene list of a connection with
// the session check, and the live lists after it.
#include <chrono>

#include "app/SyncLog.hpp"
#include "app/controller/ScenesAndConsole.hpp"
#include "app/controller/LinkStateHold.hpp"
#include "app/controller/ShowFiles.hpp"
#include "audio/MIDIOutput.hpp"
#include "scenes/SessionMatch.hpp"

namespace tickwell {

namespace {

using Phase = LV1LinkState::Phase;

SceneNames sceneNames(const std::map<int, std::string>& scenes) { return SceneNames(scenes.begin(), scenes.end()); }

// Scenes without a name are left out, so they cannot make two sessions look alike, and repeats
// merge: Intro, an empty name and Intro give just Intro.
std::set<std::string> namesIn(const SceneNames& list) {
    std::set<std::string> names;
    for (const auto& [number, name] : list) {
        if (!name.empty()) names.insert(name);
    }
    return names;
}

// The shows' file names as a log line lists them.
std::string fileNames(const std::vector<std::filesystem::path>& shows) {
    std::vector<std::string> names;
    for (const std::filesystem::path& show : shows) names.push_back(show.filename().string());
    return SyncLog::nameList(names);
}

}  // namespace

void ScenesAndConsole::logSync(const std::string& message) const {
    SyncLog::append(message, env_.stateFolder, std::chrono::system_clock::now());
}

// --- Link states, in order ---

void ScenesAndConsole::handleSceneList(const LV1LinkState& state) {
    assertMain();
    // Of states held back together, a newer one of the same session and phase is all that counts.
    if (!heldLinkStates_.empty() && LV1LinkState::supersedes(state, heldLinkStates_.back())) {
        // Only the newest waiting state is replaced, so a change of phase or session further up
        // the queue is still handled in its turn.
        heldLinkStates_.back() = state;
    } else {
        heldLinkStates_.push_back(state);
    }
    releaseLinkStates();
}

// Works through the queue while nothing holds it. The hold taken for each state makes a nested
// call return at once, so a state that arrives during handling is only queued, and this loop takes
// it up after the hold ends.
void ScenesAndConsole::releaseLinkStates() {
    while (linkStateHolds_ == 0 && !heldLinkStates_.empty()) {
        // Taken out of the queue before it is handled, so a newer state arriving meanwhile cannot
        // overwrite the one in use.
        const LV1LinkState state = std::move(heldLinkStates_.front());
        heldLinkStates_.pop_front();
        const LinkStateHold hold(linkStateHolds_);
        handleLinkState(state);
    }
}

void ScenesAndConsole::handleLinkState(const LV1LinkState& state) {
    const Phase previous = console_.lv1State.phase;
    // Stored first, because checkSession and other steps below read the state through
    // console_.lv1State.
    console_.lv1State = state;
    mark(StateGroup::console);
    const bool phaseChanged = state.phase != previous;
    if (phaseChanged) refreshAdapters();

    if (state.phase == Phase::connected && state.sessionID) {
        // The first session seen is only remembered. A disconnect does not clear it here, so a
        // different session after a reconnect is noticed too.
        if (seenConsoleSession_ && *seenConsoleSession_ != *state.sessionID) {
            logSync("console session changed \u2192 reread names and values, faders off");
            hooks_.consoleSessionChanged();
        }
        seenConsoleSession_ = state.sessionID;
    }
    // Saves only when the name differs and a console id is set, so repeated states do not save the
    // same choice again.
    if (state.consoleName && lv1ConsoleName_ != state.consoleName && console_.lv1ConsoleID) {
        lv1ConsoleName_ = state.consoleName;
        saveConsoleChoice();
    }
    if (phaseChanged) applySceneDestination();
    if (state.phase != Phase::connected) {
        // Makes the first list of the next connection go through the session check and reconcile
        // again instead of being taken as a live change.
        liveSynced_ = false;
        setSessionOffer(std::nullopt);
        return;
    }
    // Connected, but no scene list has come yet; a later state brings it.
    if (!state.scenes) return;

    const SceneNames list = sceneNames(*state.scenes);
    const std::string label = liveConsoleLabel();
    // Stopped by the check, the next state runs it again.
    if (!liveSynced_ && checkSession(list)) return;
    adoptConsoleSessionID();
    if (!liveSynced_) {
        liveSynced_ = true;
        logSync("first list after connect (" + std::to_string(list.size()) + " scenes) \u2192 reconcile");
        showReconcile(list, false);
    } else {
        handleLiveList(list, label);
    }
    // A one-time request: the flag is dropped even if armed scenes rule out the offer this time.
    if (offerRowsOnNextList_) {
        offerRowsOnNextList_ = false;
        if (!sceneRecall_.scenesArmed) offerMissingScenes();
    }
    applyConsoleOrder();
}

void ScenesAndConsole::handleLiveList(const SceneNames& list, const std::string& label) {
    // A different label means the names in the table come from elsewhere. Comparing them would
    // report false additions and deletions, so both sets stay empty and the list is merely
    // adopted.
    const bool sameSession = showFiles_.showState().sessionName == label;
    if (list == sceneTable_.sceneNames && sameSession) return;
    hooks_.commitRows();
    std::vector<std::int64_t> added;
    std::set<std::string> deleted;
    if (sameSession) {
        // Renames are worked out first and kept out of the two comparisons below. Otherwise a
        // scene renamed from Intro to Opening could count as Intro deleted and Opening added, and
        // its row would be removed.
        const SceneCue::Renames renames = SceneCue::renames(sceneTable_.sceneNames, list);
        if (!renames.empty()) setCues(SceneCue::applyRenames(sceneTable_.cues, renames));
        restoreReturnedRows(list);
        std::set<std::string> renamedTo;
        std::set<std::string> renamedFrom;
        for (const auto& [from, to] : renames) {
            renamedFrom.insert(from);
            renamedTo.insert(to);
        }
        added = SceneCue::addedScenes(sceneTable_.cues, sceneTable_.sceneNames, list, renamedTo);
        deleted = SceneCue::deletedScenes(sceneTable_.cues, sceneTable_.sceneNames, list, renamedFrom);
    }
    logSync(std::string("live list: sameSession=") + (sameSession ? "true" : "false") +
            " deleted=" + SyncLog::nameList(std::vector(deleted.begin(), deleted.end())) +
            " added=" + SyncLog::numberList(added));
    // Has to follow the comparisons, which need the names from before this list. Rows are removed
    // and appended only after it.
    adoptConsoleList(list, label);
    removeRowsOfDeletedScenes(deleted, false, true);
    appendNewSceneRows(added);
}

void ScenesAndConsole::syncToConsole(bool offerMissing) {
    assertMain();
    if (!lv1HasScenes()) return;
    {
        // Link states that arrive during the sync, for instance while a question is open, wait in
        // the queue. The inner block ends the hold before releaseLinkStates, which would do
        // nothing while it lasts.
        const LinkStateHold hold(linkStateHolds_);
        // An explicit sync settles the session question, so the next list counts as a live one and
        // skips checkSession.
        liveSynced_ = true;
        setConsoleSessionDiffers(false);
        setSessionOffer(std::nullopt);
        adoptConsoleSessionID();
        showReconcile(sceneNames(*console_.lv1State.scenes), true);
        if (offerMissing && !sceneRecall_.scenesArmed) offerMissingScenes();
        applyConsoleOrder();
    }
    releaseLinkStates();
}

// --- Session check ---

bool ScenesAndConsole::checkSession(const SceneNames& list) {
    assertMain();
    const std::set<std::string> consoleNames = namesIn(list);
    const std::set<std::string> showNames = namesIn(sceneTable_.sceneNames);
    const std::optional<std::string>& consoleID = console_.lv1State.sessionID;
    const bool empty = sceneTable_.cues.empty();
    // An empty table has nothing that could contradict the console, so it passes as the same
    // session.
    const bool same = empty || SessionMatch::same(console_.showSessionID, showNames, consoleID, consoleNames);
    std::vector<std::filesystem::path> candidates = knownShowCandidates(consoleNames);
    const SessionOffer offer{consoleID, static_cast<int>(list.size()), candidates};
    if (same) {
        setConsoleSessionDiffers(false);
        // A known show is offered for an empty table only if no show file is open, scenes are not
        // armed and the offer was not declined for this session. Returning true stops
        // handleLinkState before the reconcile.
        if (empty && !showFiles_.showState().showURL && !candidates.empty() && !sceneRecall_.scenesArmed &&
            declinedSession_ != consoleSessionLabel()) {
            setSessionOffer(offer);
            logSync("session: empty table, offer " + fileNames(candidates));
            return true;
        }
        setSessionOffer(std::nullopt);
        return false;
    }
    // Feedback about a scene of the show's session says nothing about this one.
    if (!console_.consoleSessionDiffers) midi_.clearFeedback();
    setConsoleSessionDiffers(true);
    // While armed, the difference is recorded but no other show is offered, and the caller still
    // stops, so the table keeps its rows.
    if (sceneRecall_.scenesArmed) {
        setSessionOffer(std::nullopt);
        logSync("session: other session while armed, table kept");
        return true;
    }
    setSessionOffer(offer);
    logSync("session: other session (" + std::to_string(list.size()) + " scenes), offer " + fileNames(candidates));
    return true;
}

std::vector<std::filesystem::path> ScenesAndConsole::knownShowCandidates(const std::set<std::string>& consoleNames) const {
    std::vector<SessionMatch::Candidate> shows;
    const std::optional<std::filesystem::path>& url = showFiles_.showState().showURL;
    for (KnownShow& known : showFiles_.loadKnownShows()) {
        std::error_code error;
        // The overload with an error code does not throw; a path that cannot be checked is skipped
        // like one that is gone.
        if (!std::filesystem::exists(known.path, error)) continue;
        // The show already open is no alternative to itself.
        if (url && std::filesystem::path(known.path) == *url) continue;
        shows.push_back({known.path, known.sessionID, SessionMatch::NameSet(known.names.begin(), known.names.end())});
    }
    constexpr std::size_t offered = 5;
    std::vector<std::filesystem::path> paths;
    // Rank decides the order and the limit comes after it, so of 8 ranked shows the first 5 are
    // offered.
    for (const std::string& path : SessionMatch::rank(shows, console_.lv1State.sessionID, consoleNames)) {
        if (paths.size() == offered) break;
        paths.emplace_back(path);
    }
    return paths;
}

}  // namespace tickwell
