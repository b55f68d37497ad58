// Scene fades: the console recalls a scene at once, so at each recall it reports the program
// moves the chosen strips to the scene's levels itself, over the scene's fade time. The levels
// come from an LV1 session file.
#include <QPointer>
#include <algorithm>
#include <array>
#include <charconv>

#include "app/controller/Controller.hpp"
#include "console/EmoReader.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell {

namespace {

using namespace std::chrono_literals;

// The console reports a recall more than once; a second report this soon is the same recall.
constexpr auto repeatedRecall = 1500ms;

// "now", or the fade time to a tenth of a second with the language's decimal mark.
std::string fadeTimeText(double seconds) {
    if (seconds <= 0) return localized<std::string>("now", "kohe");
    std::array<char, 32> digits{};
    const auto result = std::to_chars(digits.begin(), digits.end(), seconds, std::chars_format::fixed, 1);
    std::string text(digits.begin(), result.ptr);
    if (isEstonian()) std::replace(text.begin(), text.end(), '.', ',');
    return text + " s";
}

}  // namespace

void Controller::watchSceneRecalls() {
    assertMain();
    lv1_.onSceneRecalled = [self = QPointer<Controller>(this)](int index, const std::optional<std::string>& name) {
        if (self) self->startSceneFade(index, name);
    };
}

void Controller::importSceneFadeSession(const std::filesystem::path& file) {
    assertMain();
    EmoReader::Result read;
    try {
        read = EmoReader::read(file);
    } catch (const std::exception&) {
        // Whatever failed (copy, open, queries, no scenes), the engineer can only pick another file.
        setSceneFadeNotice(localized<std::string>("This file is not an LV1 session or could not be read.",
                                                  "See fail ei ole LV1 sessioon või seda ei saanud lugeda."));
        return;
    }
    SceneFadeSetup setup = automation_.sceneFade;
    setup.file = file.filename().string();
    setup.readAt = Date::now();
    setup.scenes = std::move(read.scenes);
    setup.safe = std::move(read.safe);
    // A choice the engineer made stays; a first read picks the strips the file suggests.
    if (setup.tracks.empty()) setup.tracks = setup.safe.empty() ? setup.changingTracks() : setup.safe;
    setSceneFade(setup.cleaned());
    setSceneFadeNotice(std::nullopt);
}

void Controller::startSceneFade(int index, const std::optional<std::string>& name) {
    assertMain();
    const Clock::time_point now = env_.now();
    if (lastRecall_ && lastRecall_->index == index && now - lastRecall_->at < repeatedRecall) return;
    lastRecall_ = Recall{index, now};
    const bool ready = automation_.faderMode == FaderMode::on &&
                       consoleValues_.faderPhase == FaderLink::Phase::connected && automation_.sceneFade.enabled &&
                       !faderEngine_.faderPaused && !scenes_.consoleState().consoleSessionDiffers;
    if (!ready) {
        // The name is still the scene the next fade starts from.
        lastRecalledScene_ = name;
        return;
    }
    std::vector<FaderPlanner::Start> starts = automation_.sceneFade.starts(index, name, lastRecalledScene_);
    const std::optional<std::pair<Timecode, int>> time = faderPlayer_.currentTimecode(now);
    const std::optional<double> seconds =
        time ? std::optional(FaderPlayer::showSeconds(time->first, time->second)) : std::nullopt;
    const FaderSetup& setup = automation_.faderSetup;
    const auto ownsAutomation = [](const auto& list, const FaderTrack& track) {
        return std::any_of(list.begin(), list.end(), [&](const auto& item) { return item.track == track; });
    };
    std::erase_if(starts, [&](const FaderPlanner::Start& start) {
        const FaderTrack& track = start.cue.track;
        if (recMoves_.contains(track) || manualMoves_.contains(track)) return true;
        if (setup.writes(track)) return true;
        if (setup.writeNew && !ownsAutomation(automation_.faderPoints, track) &&
            !ownsAutomation(automation_.muteCues, track)) {
            return true;
        }
        // Where the automation plays the strip, it has the last word.
        const bool lanePlays = !track.aux || std::find(setup.shownSends.begin(), setup.shownSends.end(), track) !=
                                                 setup.shownSends.end();
        return seconds && setup.reads(track) && lanePlays && isInAutomationArea(track, time->second, *seconds);
    });
    if (starts.empty()) {
        lastRecalledScene_ = name;
        return;
    }
    for (const FaderPlanner::Start& start : starts) faderLink_.start(start);
    if (name) {
        const std::string n = std::to_string(starts.size());
        const std::string t = fadeTimeText(automation_.sceneFade.fade(*name));
        setSceneFadeNotice(localized<std::string>("Scene " + *name + ": " + n + " fader(s) moving in " + t,
                                                  "Stseen " + *name + ": " + n + " faderit liigub, aeg " + t));
    }
    lastRecalledScene_ = name;
}

void Controller::setSceneFadeNotice(std::optional<std::string> notice) {
    if (notice == automation_.sceneFadeNotice) return;
    automation_.sceneFadeNotice = std::move(notice);
    mark(Group::automation);
}

}  // namespace tickwell
