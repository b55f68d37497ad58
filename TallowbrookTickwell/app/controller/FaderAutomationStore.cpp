// The show's fader automation as kept in the per-user store: loading at start, the delayed save
// after edits, the save at quit, the scene fade and the strip names.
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
#include "platform/UserDefaults.hpp"
#include "support/Graphemes.hpp"
#include "support/Json.hpp"

namespace tickwell {

namespace {

constexpr int legacyCueFps = 25;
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

// The three in one write of the store: a crash never leaves points of one show beside the setup
// of another.
void writeAutomationDefaults(UserDefaults& store, const std::vector<FaderPoint>& points,
                             const std::vector<MuteCue>& mutes, const FaderSetup& setup) {
    std::vector<std::pair<std::string_view, std::optional<UserDefaults::Value>>> changes;
    const auto add = [&](std::string_view key, std::optional<UserDefaults::Value> value) {
        if (value) changes.emplace_back(key, std::move(value));
    };
    add("faderPoints", encoded(points));
    add("muteCues", encoded(mutes));
    add("faderSetup", encoded(setup));
    store.update(changes);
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
    setFaderPoints(loadFaderPoints());
    setMuteCues(loadMuteCues());
    setFaderSetup(loadFaderSetup());
    if (!storing() && std::getenv("TB_FADER_DEMO") != nullptr) restoreDemoFaderAutomation();
    setSceneFade(loadSceneFade());
    if (const char* emo = std::getenv("TB_EMO"); !storing() && emo != nullptr) importSceneFadeSession(emo);
    setFaderNames(loadFaderNames());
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

void FaderAutomation::putShowData(const ShowFile& show) {
    pointsEdited(show.faderPoints.value_or(std::vector<FaderPoint>{}));
    timeline_.timelineUndo.clear();
    hooks_.mark(StateGroup::timeline);
    mutesEdited(show.muteCues.value_or(std::vector<MuteCue>{}));
    setFaderSetup(show.faderSetup.value_or(FaderSetup()));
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

std::vector<FaderPoint> FaderAutomation::loadFaderPoints() {
    if (!storing()) return {};
    if (std::optional<std::vector<FaderPoint>> points = decodedOrKept<std::vector<FaderPoint>>(env_.store, "faderPoints")) {
        return FaderPoints::cleaned(std::move(*points));
    }
    const std::optional<std::vector<FaderCue>> legacy = decoded<std::vector<FaderCue>>(env_.store, "faderCues");
    if (!legacy) return {};
    env_.store.remove("faderCues");
    return FaderPoints::fromCues(FaderCue::cleaned(*legacy), legacyCueFps);
}

std::vector<MuteCue> FaderAutomation::loadMuteCues() const {
    if (!storing()) return {};
    return MuteCue::cleaned(decodedOrKept<std::vector<MuteCue>>(env_.store, "muteCues").value_or(std::vector<MuteCue>{}));
}

FaderSetup FaderAutomation::loadFaderSetup() const {
    if (!storing()) return {};
    const std::optional<FaderSetup> setup = decodedOrKept<FaderSetup>(env_.store, "faderSetup");
    return setup ? setup->cleaned() : FaderSetup{};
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
    if (!storing() || automationSave_.isActive()) return;
    automationSave_.start(env_.automationSaveDelay);
}

void FaderAutomation::saveAutomation(bool sync) {
    assertMain();
    if (!storing()) return;
    automationSave_.stop();
    UserDefaults& store = env_.store;
    if (sync) {
        automationWriter_.writeNow(
            [&] { writeAutomationDefaults(store, automation_.faderPoints, automation_.muteCues, automation_.faderSetup); });
        return;
    }
    automationWriter_.write([&store, points = automation_.faderPoints, mutes = automation_.muteCues,
                             setup = automation_.faderSetup] { writeAutomationDefaults(store, points, mutes, setup); });
}

void FaderAutomation::saveSceneFade() {
    assertMain();
    if (storing()) storeJSON(env_.store, "sceneFade", automation_.sceneFade);
}

}  // namespace tickwell
