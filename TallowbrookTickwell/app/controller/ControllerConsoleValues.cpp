// What the console holds for its strips, read back on demand for the fader timeline, points
// taken from it, and the labels and lists of strips, pans and sends the views show.
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <set>

#include "app/controller/Controller.hpp"
#include "faders/FaderLaw.hpp"
#include "faders/FaderPoints.hpp"
#include "faders/FaderRecording.hpp"
#include "faders/StripLabels.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell {

namespace {

using namespace std::chrono_literals;

// Each read opens a console session of its own: unforced reads come no closer than this.
constexpr auto readSpacing = 2000ms;

}  // namespace

// `done` runs on every way out while the Controller lives: at once when no read is made, otherwise
// after the reader's answer has been stored. Empty `tracks` asks for a general read instead of one
// for certain strips.
void Controller::readConsoleValues(bool force, std::vector<FaderTrack> tracks, std::vector<int> auxes,
                                   std::function<void()> done) {
    assertMain();
    const auto finish = [&done] {
        if (done) done();
    };
    const std::optional<LV1Console> console = chosenConsole();
    if (!console) return finish();
    const Clock::time_point now = env_.now();
    if (!force) {
        const std::unordered_map<FaderTrack, double>& values = consoleValues_.consoleValues;
        // A general read is needed only while nothing has been read or tried; a read for certain
        // strips, when at least one of them has neither a value nor an earlier try. Remembering
        // tries keeps a strip the console gives no value for from being asked for again and again.
        const bool needed = tracks.empty() ? values.empty() && consoleTried_.empty()
                                           : std::any_of(tracks.begin(), tracks.end(), [&](const FaderTrack& track) {
                                                 return !values.contains(track) && !consoleTried_.contains(track);
                                             });
        const bool playing = automation_.faderMode == FaderMode::on && io_.snapshot().state == LockState::running;
        // The spacing is exclusive: 2000 ms after the last read is still too soon. A forced read
        // skips all three tests.
        if (!needed || playing || now - consoleReadAt_ <= readSpacing) return finish();
    }
    // Set before the answer comes, so a second unforced request during a slow read is held back as
    // well. Forced reads move the time too.
    consoleReadAt_ = now;
    consoleTried_.insert(tracks.begin(), tracks.end());

    const auto targetCount = static_cast<std::int64_t>(sendTargets().size());
    // A set, so an aux named by several points, cues and sends is read once.
    std::set<int> wanted(auxes.begin(), auxes.end());
    const auto want = [&](const FaderTrack& track) {
        if (track.aux && *track.aux >= 0) wanted.insert(static_cast<int>(*track.aux));
    };
    for (const FaderPoint& point : automation_.faderPoints) want(point.track);
    for (const MuteCue& cue : automation_.muteCues) want(cue.track);
    for (const FaderTrack& track : automation_.faderSetup.shownSends) want(track);
    for (const FaderTrack& track : tracks) want(track);
    std::vector<int> read;
    // Aux numbers count from zero, so with 8 send targets 7 is kept and 8 is dropped.
    std::copy_if(wanted.begin(), wanted.end(), std::back_inserter(read), [&](int aux) { return aux < targetCount; });

    // The answer may come after the Controller is gone; the pointer is then null and the callback
    // leaves without touching anything.
    const QPointer<Controller> self(this);
    // `done` moves into the callback here, and `finish` refers to that same variable, so `finish`
    // must not be called from this point on.
    consoleReader_.read(*console, std::move(read),
                        [self, done = std::move(done)](const ConsoleReader::Levels& levels,
                                                       const ConsoleReader::Names& names) {
                            if (!self) return;
                            if (!levels.empty()) {
                                // Merged into a copy of the present values: strips the answer
                                // leaves out keep their last value, and an empty answer changes
                                // nothing.
                                std::unordered_map<FaderTrack, double> values = self->consoleValues_.consoleValues;
                                for (const auto& [track, level] : levels) values[track] = level;
                                self->setConsoleValues(std::move(values));
                            }
                            if (!names.empty() && !self->demo()) {
                                std::unordered_map<FaderTrack, std::string> merged = self->consoleValues_.faderNames;
                                for (const auto& [track, name] : names) merged[track] = name;
                                self->setFaderNames(std::move(merged));
                            }
                            if (done) done();
                        });
}

// Does nothing unless fader automation is off, and nothing either when the chosen console is not
// among those found.
void Controller::readConsoleNames(bool force) {
    assertMain();
    if (automation_.faderMode != FaderMode::off || env_.demo || !scenes_.consoleState().lv1ConsoleID) return;
    for (const LV1Console& console : scenes_.consoleState().lv1Consoles) {
        if (console.id == *scenes_.consoleState().lv1ConsoleID) return faderLink_.readNames(console, force);
    }
}

void Controller::addPointsFromConsole(const std::vector<FaderTrack>& tracks, double at, int fps) {
    assertMain();
    // NaN and negative times both become 0, so the points land at the start.
    const double seconds = std::isnan(at) ? 0 : std::max(0.0, at);
    const Timecode tc = FaderRecording::adding(Timecode{0, 0, 0, 0}, seconds, fps);
    std::vector<FaderPoint> points = automation_.faderPoints;
    std::vector<FaderTrack> missing;
    for (const FaderTrack& track : tracks) {
        const auto value = consoleValues_.consoleValues.find(track);
        if (value == consoleValues_.consoleValues.end()) {
            missing.push_back(track);
            continue;
        }
        // An infinite or NaN level cannot be clamped to a useful number and is stored as -144.
        const double level = std::isfinite(value->second) ? FaderLaw::clamp(value->second) : -144.0;
        // A point of the same strip at the same timecode is replaced, so taking values twice at
        // one place leaves one point, not two.
        std::erase_if(points, [&](const FaderPoint& point) { return point.track == track && point.tc == tc; });
        points.emplace_back(UUID::random(), tc, track, level);
    }
    // New points were added at the end, so the list is sorted before it is set, and the plan is
    // made again from the set list.
    setFaderPoints(FaderPoints::sorted(std::move(points)));
    replanFaders();
    // Strips without a value do not hold up the others: those are already in place, and the notice
    // names only the ones left out.
    if (missing.empty()) return;
    std::string labels;
    for (const FaderTrack& track : missing) {
        if (!labels.empty()) labels += ", ";
        labels += trackLabel(track);
    }
    setFaderNotice((env_.language.isEstonian() ? "LV1-lt pole väärtust: " : "No value from LV1 for: ") + labels);
}

// Falls back to the default targets until the console has reported its own. The length of this
// list also limits which auxes readConsoleValues() asks for.
std::vector<FaderTrack> Controller::sendTargets() const {
    if (!consoleValues_.sendAuxes.empty()) return consoleValues_.sendAuxes;
    return StripLabels::defaultSendTargets();
}

std::string Controller::auxLabel(std::int64_t aux) const {
    return StripLabels::auxLabel(aux, sendTargets(), consoleValues_.faderNames, env_.language.isEstonian());
}

// Built from the present names and targets at each call, so a label can change once the console
// has answered; do not use it as a key.
std::string Controller::trackLabel(const FaderTrack& track) const {
    return StripLabels::trackLabel(track, sendTargets(), consoleValues_.faderNames, env_.language.isEstonian());
}

std::vector<FaderTrack> Controller::consoleTracks() const {
    if (!consoleValues_.faderTracks.empty()) return consoleValues_.faderTracks;
    return StripLabels::defaultStrips();
}

// Strips and number of sends each fall back to defaults on their own, so there are choices to show
// before any console is connected.
std::vector<FaderTrack> Controller::faderChoices() const {
    return StripLabels::choices(consoleTracks(), sendTargets().size());
}

}  // namespace tickwell
