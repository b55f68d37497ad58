// The show's fader automation as kept between starts: the points, mute changes and setup in a
// file of their own in the data folder (read at start away from the main thread, moved there
// once from an older store's keys), the delayed save after edits and the save at quit; the scene
// fade and the strip names in the per-user store.
#include <QtGlobal>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/controller/FaderAutomation.hpp"
#include "faders/AutoRanges.hpp"
#include "faders/FaderCue.hpp"
#include "faders/FaderPlayer.hpp"
#include "faders/FaderPoints.hpp"
#include "faders/FaderRecording.hpp"
#include "platform/AsideFile.hpp"
#include "platform/AtomicFile.hpp"
#include "platform/UserDefaults.hpp"
#include "support/Graphemes.hpp"
#include "support/Json.hpp"

namespace tickwell {

namespace {

constexpr int legacyCueFps = 25;
// The older store's keys of the automation, moved to the file once it holds them. Its legacy
// cues go with them only when they were what the points came from (no "faderPoints" key).
constexpr const char* olderPointsKey = "faderPoints";
constexpr const char* olderKeys[] = {olderPointsKey, "muteCues", "faderSetup"};
constexpr const char* legacyCuesKey = "faderCues";
constexpr std::int64_t maxNamedIndex = 511;
constexpr std::size_t maxNameLength = 199;

// The stored JSON document under `key` read as T; absent when missing or not of that shape.
template <class T>
std::optional<T> decoded(const UserDefaults& store, std::string_view key) {
    const std::optional<nlohmann::json> document = store.json(key);
    if (!document) return std::nullopt;
    try {
        return Json::as<T>(*document);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// As decoded(), for a key the automation save replaces soon after the start: a stored value that
// does not decode is kept aside first, as it may hold hours of recorded moves.
template <class T>
std::optional<T> decodedOrKept(const UserDefaults& store, std::string_view key) {
    std::optional<T> value = decoded<T>(store, key);
    if (!value) store.keepUnreadable(key);
    return value;
}

// `value` encoded for the store; none when it cannot be encoded (the key then stays as it was).
template <class T>
std::optional<UserDefaults::Value> encoded(const T& value) {
    std::string text;
    try {
        text = Json::encode(value).dump();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    return UserDefaults::Data(text.begin(), text.end());
}

// Stores `value` under `key`; a value that cannot be encoded leaves the key as it was.
template <class T>
void storeJSON(UserDefaults& store, std::string_view key, const T& value) {
    if (std::optional<UserDefaults::Value> data = encoded(value)) store.set(key, std::move(*data));
}

// The automation as an older version kept it, under keys of the store; what does not decode is
// kept aside before the keys go.
AutomationFile fromOlderStore(const UserDefaults& store) {
    AutomationFile automation;
    if (std::optional<std::vector<FaderPoint>> points = decodedOrKept<std::vector<FaderPoint>>(store, olderPointsKey)) {
        automation.faderPoints = FaderPoints::cleaned(std::move(*points));
    } else if (const std::optional<std::vector<FaderCue>> legacy = decodedOrKept<std::vector<FaderCue>>(store, legacyCuesKey)) {
        automation.faderPoints = FaderPoints::fromCues(FaderCue::cleaned(*legacy), legacyCueFps);
    }
    automation.muteCues = MuteCue::cleaned(decodedOrKept<std::vector<MuteCue>>(store, "muteCues").value_or(std::vector<MuteCue>{}));
    const std::optional<FaderSetup> setup = decodedOrKept<FaderSetup>(store, "faderSetup");
    automation.faderSetup = setup ? setup->cleaned() : FaderSetup{};
    return automation;
}

// A decimal integer with an optional sign, nothing else.
std::optional<std::int64_t> decimal(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

std::string nameKey(const FaderTrack& track) { return std::to_string(track.type) + "/" + std::to_string(track.idx); }

}  // namespace

void FaderAutomation::restore() {
    if (!storing() && std::getenv("TB_FADER_DEMO") != nullptr) restoreDemoFaderAutomation();
    setSceneFade(loadSceneFade());
    if (const char* emo = std::getenv("TB_EMO"); !storing() && emo != nullptr) importSceneFadeSession(emo);
    setFaderNames(loadFaderNames());
}

FaderAutomation::StoredSource FaderAutomation::storedSource() const {
    if (!env_.store.text(hooks_.storedMarkKey(automationFileName))) {
        // Not marked yet: an older store's keys, or a file no start has marked (a store written
        // by hand); the file is marked once it is written.
        const auto inStore = [&](const char* key) { return env_.store.object(key).has_value(); };
        const bool older = std::any_of(std::begin(olderKeys), std::end(olderKeys), inStore) || inStore(legacyCuesKey);
        return older ? StoredSource::olderStore : StoredSource::file;
    }
    return hooks_.storedPartIsCurrent(automationFileName) ? StoredSource::file : StoredSource::otherShow;
}

std::uint64_t FaderAutomation::storedSize(const ControllerEnvironment& env, StoredSource source) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(env.dataFolder / automationFileName, error);
    return source == StoredSource::file && !error ? size : 0;
}

FaderAutomation::Stored FaderAutomation::readStored(const ControllerEnvironment& env, StoredSource source,
                                                    const StreamedFile::Progress& progress) {
    Stored stored{.source = source, .automation = {}};
    if (source == StoredSource::olderStore) {
        stored.automation = fromOlderStore(env.store);
        return stored;
    }
    const std::filesystem::path file = env.dataFolder / automationFileName;
    if (source != StoredSource::file || !std::filesystem::exists(file)) return stored;
    bool stopped = false;
    const auto counted = [&](std::uint64_t bytes) {
        stopped = progress && !progress(bytes);
        return !stopped;
    };
    if (std::optional<AutomationFile> automation = AutomationFile::read(file, counted)) {
        stored.automation = std::move(*automation);
    } else if (!stopped) {
        // Moved aside, so that no later save replaces hours of recorded moves.
        if (const std::optional<std::filesystem::path> aside = AsideFile::moveAside(file)) {
            qWarning("The file %s could not be read; it was kept as %s.", file.c_str(), aside->c_str());
        } else {
            qWarning("The file %s could not be read, nor kept aside.", file.c_str());
        }
    }
    return stored;
}

void FaderAutomation::putStored(Stored stored, std::optional<FaderPlan> plan, const ShowFile* showOnFile,
                                const std::filesystem::path* showPath) {
    assertMain();
    storedInPlace_ = true;
    AutomationFile& automation = stored.automation;
    if (stored.source == StoredSource::otherShow) {
        plan.reset();
        // Written for another show than the settings hold: a crash came between their writes.
        const std::filesystem::path file = env_.dataFolder / automationFileName;
        automation = {};
        if (showOnFile != nullptr && showPath != nullptr) {
            qWarning("The file %s belongs to another show than the stored scene table; its automation was taken from %s.",
                     file.c_str(), showPath->c_str());
            automation.faderPoints = showOnFile->faderPoints.value_or(std::vector<FaderPoint>{});
            automation.muteCues = showOnFile->muteCues.value_or(std::vector<MuteCue>{});
            automation.faderSetup = showOnFile->faderSetup.value_or(FaderSetup{});
        } else {
            qWarning("The file %s belongs to another show than the stored scene table, which has no file; it was left out.",
                     file.c_str());
        }
    }
    automation_.faderPoints = std::move(automation.faderPoints);
    automation_.muteCues = std::move(automation.muteCues);
    automation_.faderSetup = std::move(automation.faderSetup);
    undoShares_.points.reset();
    undoShares_.mutes.reset();
    hooks_.mark(StateGroup::automation);
    hooks_.timelineChanged();
    putPlan(std::move(plan));
    // An older store's automation moves to its file, the file of another show is written anew,
    // and a file not yet marked is marked.
    if (stored.source != StoredSource::file || !hooks_.storedPartIsCurrent(automationFileName)) saveAutomation();
}

void FaderAutomation::restoreDemoFaderAutomation() {
    constexpr int fps = 25;
    const FaderTrack ch1{FaderTrack::channel, 0};
    const FaderTrack ch2{FaderTrack::channel, 1};
    const auto tc = [](double seconds) { return FaderRecording::adding(Timecode{0, 0, 0, 0}, seconds, fps); };
    const auto point = [&](const FaderTrack& track, double seconds, double level) {
        return FaderPoint(UUID::random(), tc(seconds), track, level);
    };
    pointsEdited(FaderPoints::sorted({point(ch1, 3600, -10), point(ch1, 3604, -3), point(ch1, 3608, -20),
                                      point(ch1, 3612, -6), point(ch1, 3616, -14), point(ch2, 3601, -30),
                                      point(ch2, 3609, 0), point(ch2, 3615, -12)}));
    mutesEdited({MuteCue{UUID::random(), tc(3610), ch2, true}, MuteCue{UUID::random(), tc(3613), ch2, false}});
    FaderSetup setup;
    setup.rows = {ch1, ch2};
    setup.muteRows = {ch2};
    setup.autoRanges = AutoRanges::set(AutoRanges::set({}, ch1, 3603, 3611, true, fps, false), ch2, 3609, 3614, true, fps, true);
    setFaderSetup(std::move(setup));
    faderEngine_.autoOffer = {AutoOffer{ch2, 3605, 3612, fps, false}};
    hooks_.mark(StateGroup::faderEngine);
}

void FaderAutomation::setFaderPoints(std::vector<FaderPoint> points) {
    automation_.faderPoints = std::move(points);
    undoShares_.points.reset();
    hooks_.mark(StateGroup::automation);
    hooks_.timelineChanged();
    scheduleAutomationSave();
}

void FaderAutomation::setMuteCues(std::vector<MuteCue> cues) {
    automation_.muteCues = std::move(cues);
    undoShares_.mutes.reset();
    hooks_.mark(StateGroup::automation);
    hooks_.timelineChanged();
    scheduleAutomationSave();
}

void FaderAutomation::setFaderSetup(FaderSetup setup) {
    if (setup == automation_.faderSetup) return;
    automation_.faderSetup = std::move(setup);
    hooks_.mark(StateGroup::automation);
    hooks_.timelineChanged();
    scheduleAutomationSave();
    replanFaders();
}

void FaderAutomation::setSceneFade(SceneFadeSetup setup) {
    if (setup == automation_.sceneFade) return;
    automation_.sceneFade = std::move(setup);
    hooks_.mark(StateGroup::automation);
    saveSceneFade();
}

void FaderAutomation::setFaderNames(std::unordered_map<FaderTrack, std::string> names) {
    if (names == consoleValues_.faderNames) return;
    consoleValues_.faderNames = std::move(names);
    hooks_.mark(StateGroup::consoleValues);
    if (storing()) {
        const std::map<std::string, std::string> stored = savedFaderNames();
        env_.store.set("faderNames", UserDefaults::Dictionary(stored.begin(), stored.end()));
    }
}

void FaderAutomation::putShowData(ShowFile& show, std::optional<FaderPlan> plan) {
    storedInPlace_ = true;
    automation_.faderPoints = std::move(show.faderPoints).value_or(std::vector<FaderPoint>{});
    automation_.muteCues = std::move(show.muteCues).value_or(std::vector<MuteCue>{});
    automation_.faderSetup = show.faderSetup.value_or(FaderSetup());
    undoShares_.points.reset();
    undoShares_.mutes.reset();
    timeline_.timelineUndo.clear();
    hooks_.mark(StateGroup::automation);
    hooks_.mark(StateGroup::timeline);
    hooks_.timelineChanged();
    putPlan(std::move(plan));
    setSceneFade(show.sceneFade.value_or(SceneFadeSetup()));
}

void FaderAutomation::addShowFaderNames(const std::map<std::string, std::string>& stored) {
    std::unordered_map<FaderTrack, std::string> names = consoleValues_.faderNames;
    for (auto& [track, name] : decodeFaderNames(stored)) names.emplace(track, std::move(name));
    setFaderNames(std::move(names));
}

void FaderAutomation::setManualMoves(std::unordered_map<FaderTrack, Clock::time_point> moves) {
    faderPlayer_.withState([&](FaderPlayer::State& state) {
        for (const auto& [track, hold] : state.held) {
            const auto move = moves.find(track);
            if (hold.released && move != moves.end() && move->second == hold.at) moves.erase(move);
        }
        state.held.clear();
        for (const auto& [track, at] : moves) state.held.emplace(track, FaderPlayer::Hold{at});
    });
    std::unordered_set<FaderTrack> tracks;
    for (const auto& entry : moves) tracks.insert(entry.first);
    manualMoves_ = std::move(moves);
    if (tracks == faderEngine_.manualTracks) return;
    faderEngine_.manualTracks = std::move(tracks);
    hooks_.mark(StateGroup::faderEngine);
}

SceneFadeSetup FaderAutomation::loadSceneFade() const {
    if (!storing()) return {};
    const std::optional<SceneFadeSetup> setup = decoded<SceneFadeSetup>(env_.store, "sceneFade");
    return setup ? setup->cleaned() : SceneFadeSetup{};
}

std::unordered_map<FaderTrack, std::string> FaderAutomation::loadFaderNames() const {
    if (!storing()) return {};
    const std::optional<UserDefaults::Dictionary> stored = env_.store.dictionary("faderNames");
    if (!stored) return {};
    return decodeFaderNames(std::map<std::string, std::string>(stored->begin(), stored->end()));
}

std::unordered_map<FaderTrack, std::string> FaderAutomation::decodeFaderNames(const std::map<std::string, std::string>& stored) {
    std::unordered_map<FaderTrack, std::string> names;
    for (const auto& [key, name] : stored) {
        std::vector<std::string_view> pieces;
        std::string_view rest = key;
        while (!rest.empty()) {
            const std::size_t slash = rest.find('/');
            const std::string_view piece = rest.substr(0, slash);
            if (!piece.empty()) pieces.push_back(piece);
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        }
        if (pieces.size() != 2) continue;
        const std::optional<std::int64_t> type = decimal(pieces[0]);
        const std::optional<std::int64_t> index = decimal(pieces[1]);
        if (!type || !index) continue;
        const FaderTrack track{*type, *index, std::nullopt};
        if (keepsStripName(track, name)) names.emplace(track, name);
    }
    return names;
}

bool FaderAutomation::keepsStripName(const FaderTrack& track, const std::string& name) {
    const auto& types = FaderTrack::supportedTypes;
    return !track.aux && std::find(types.begin(), types.end(), track.type) != types.end() && track.idx >= 0 &&
           track.idx <= maxNamedIndex && Graphemes::count(name) <= maxNameLength;
}

std::map<std::string, std::string> FaderAutomation::savedFaderNames() const {
    std::map<std::string, std::string> stored;
    // The aux is no part of the key: the strip's own name wins over a name of its send or pan.
    for (const auto& [track, name] : consoleValues_.faderNames) {
        if (!track.aux) stored[nameKey(track)] = name;
    }
    for (const auto& [track, name] : consoleValues_.faderNames) {
        if (track.aux) stored.emplace(nameKey(track), name);
    }
    return stored;
}

void FaderAutomation::scheduleAutomationSave() {
    assertMain();
    if (!storing() || !storedInPlace_ || automationSave_.isActive()) return;
    automationSave_.start(env_.automationSaveDelay);
}

void FaderAutomation::saveAutomation() {
    assertMain();
    if (!storing() || !storedInPlace_) return;
    automationSave_.stop();
    automationWriter_.write([this, automation = AutomationFile{automation_.faderPoints, automation_.muteCues, automation_.faderSetup},
                             show = hooks_.storedShow(), key = hooks_.storedMarkKey(automationFileName)] {
        writeAutomationFile(automation, show, key);
    });
}

void FaderAutomation::finishAutomationWrites() {
    assertMain();
    if (!storing() || !storedInPlace_) return;
    const bool owed = automationSave_.isActive() || automationWrites_.failing(env_.dataFolder / automationFileName);
    automationSave_.stop();
    if (!owed) {
        // Nothing changed since the last write handed over: it only has to land.
        automationWriter_.finish();
        return;
    }
    automationWriter_.writeNow([&] {
        writeAutomationFile(AutomationFile{automation_.faderPoints, automation_.muteCues, automation_.faderSetup},
                            hooks_.storedShow(), hooks_.storedMarkKey(automationFileName));
    });
}

std::vector<WriteOutcomes::Failure> FaderAutomation::unwrittenFiles() const { return automationWrites_.failures(); }

void FaderAutomation::writeFailedFileAgain() {
    if (automationWrites_.failing(env_.dataFolder / automationFileName)) saveAutomation();
}

// On the automation writer, or at quit on the main thread. The store names the show before the
// file holds it, so a file of a newer show is never taken for the older one's; once the file is
// written it is marked in the store as the show's, and an older store's keys go in that write.
void FaderAutomation::writeAutomationFile(const AutomationFile& automation, const UUID& show, const std::string& markKey) {
    UserDefaults& store = env_.store;
    store.flush();
    const std::filesystem::path file = env_.dataFolder / automationFileName;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (automation.isEmpty()) {
        std::filesystem::remove(file, error);
    } else {
        std::string bytes;
        try {
            bytes = automation.encode();
        } catch (const nlohmann::json::exception&) {
            // Cleaned points and mute changes always encode; the file stays as it was.
            qWarning("The fader automation could not be encoded; %s was left as it was.", file.c_str());
            return;
        }
        error = env_.writeFile ? env_.writeFile(file, bytes) : AtomicFile::write(file, bytes);
    }
    if (automationWrites_.record(file, error) && error) {
        qWarning("The file %s could not be written: %s.", file.c_str(), error.message().c_str());
    }
    if (error || store.text(markKey) == show.text()) return;
    std::vector<std::pair<std::string_view, std::optional<UserDefaults::Value>>> changes{{markKey, show.text()}};
    if (!store.object(olderPointsKey)) changes.emplace_back(legacyCuesKey, std::nullopt);
    for (const char* key : olderKeys) changes.emplace_back(key, std::nullopt);
    store.update(changes);
}

void FaderAutomation::saveSceneFade() {
    assertMain();
    if (storing()) storeJSON(env_.store, "sceneFade", automation_.sceneFade);
}

}  // namespace tickwell
