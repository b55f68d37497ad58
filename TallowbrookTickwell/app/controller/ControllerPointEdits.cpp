// Small edits behind the Faders tab, its point rows and the fader timeline: one point at a time,
// all automation after a question, markers, the offered areas, and the scene row's recalls.
#include <algorithm>

#include "app/controller/Controller.hpp"
#include "app/controller/Prompts.hpp"
#include "faders/AutoRanges.hpp"
#include "faders/FaderLaw.hpp"
#include "faders/FaderPoints.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell {

namespace {

// New markers take colour indexes 0 to 5 in turn.
constexpr std::size_t markerColours = 6;
const Timecode fallbackTime{1, 0, 0, 0};

}  // namespace

// Changes a copy of the list, so the live points stay untouched until pointsEdited takes the
// result. An unknown id ends quietly.
template <class Edit>
void Controller::editPoint(const UUID& id, Edit edit) {
    std::vector<FaderPoint> points = automation_.faderPoints;
    const auto point = std::find_if(points.begin(), points.end(), [&](const FaderPoint& p) { return p.id == id; });
    if (point == points.end()) return;
    FaderPoint edited = *point;
    edit(edited);
    // Clamped before the comparison below: a level pushed past the limit on a point already at
    // that limit counts as no change.
    edited.level = FaderLaw::clamp(edited.level);
    if (edited == *point) return;
    *point = std::move(edited);
    // The edit may have changed the time, so the whole list is sorted again; the iterator is not
    // used after the move.
    pointsEdited(FaderPoints::sorted(std::move(points)));
}

// Adds one point that carries on from the last one in the list: it takes that point's strip and
// level, and its time too when no timecode is running.
void Controller::addPointAtPlayhead() {
    assertMain();
    // Committed before the reference and pointer below are taken, so nothing this does to the list
    // can leave them stale.
    rowCommits_.commitAll();
    const std::vector<FaderPoint>& points = automation_.faderPoints;
    const FaderPoint* last = points.empty() ? nullptr : &points.back();
    const std::optional<Timecode>& running = io_.snapshot().tc;
    // The running timecode wins, then the last point's time, then 01:00:00:00 for an empty list
    // without timecode.
    const Timecode tc = running ? *running : last ? last->tc : fallbackTime;
    // Channel indexes count from zero; this first channel stands when there is neither a point nor
    // a console strip to take.
    FaderTrack track{FaderTrack::channel, 0};
    if (last) {
        track = last->track;
    } else if (const std::vector<FaderTrack> strips = consoleTracks(); !strips.empty()) {
        track = strips.front();
    }
    const FaderPoint added(UUID::random(), tc, track, last ? last->level : FaderLaw::minDB);
    std::vector<FaderPoint> edited = points;
    edited.push_back(added);
    pointsEdited(FaderPoints::sorted(std::move(edited)));
    // Set after the list holds the point, and by id, because sorting may have put it anywhere.
    faderEngine_.lastRecordedID = added.id;
    mark(Group::faderEngine);
}

// Removing a point cannot upset the order, so no sort is needed. An unknown id still hands the
// unchanged list to pointsEdited.
void Controller::deletePoint(const UUID& id) {
    assertMain();
    std::vector<FaderPoint> points = automation_.faderPoints;
    std::erase_if(points, [&](const FaderPoint& point) { return point.id == id; });
    pointsEdited(std::move(points));
}

void Controller::setPointTime(const UUID& id, const Timecode& tc) {
    assertMain();
    editPoint(id, [&](FaderPoint& point) { point.tc = tc; });
}

void Controller::setPointTrack(const UUID& id, const FaderTrack& track) {
    assertMain();
    editPoint(id, [&](FaderPoint& point) { point.track = track; });
}

void Controller::setPointLevel(const UUID& id, double level) {
    assertMain();
    editPoint(id, [&](FaderPoint& point) { point.level = level; });
}

void Controller::askDeleteAllFaderRows() {
    assertMain();
    const std::size_t points = automation_.faderPoints.size();
    const std::size_t mutes = automation_.muteCues.size();
    // With nothing to delete the question is not asked.
    if (points == 0 && mutes == 0) return;
    const std::string n = std::to_string(points);
    const std::string m = std::to_string(mutes);
    Prompts::Alert alert;
    alert.message = localized<std::string>("Delete all fader rows?", "Kas kustutan kõik faderiread?");
    alert.information = localized<std::string>(n + " point(s) and " + m + " mute change(s) will be removed from this show.",
                                               "Sellest show'st eemaldatakse " + n + " punkti ja " + m + " mute'i muutust.");
    alert.buttons = {localized<std::string>("Delete", "Kustuta"), localized<std::string>("Cancel", "Katkesta")};
    // Button 0 is Delete, the first in the list above; any other answer leaves both lists alone.
    // Reordering the buttons means changing this test.
    if (env_.prompts.alert(alert).button != 0) return;
    pointsEdited({});
    mutesEdited({});
}

// Turns each offered area into an automation range and then empties the offer, as declineAutoOffer
// does without taking the ranges.
void Controller::acceptAutoOffer() {
    assertMain();
    FaderSetup setup = automation_.faderSetup;
    for (const AutoOffer& offer : faderEngine_.autoOffer) {
        // Each offer is applied to the ranges the earlier ones produced, so their order can
        // matter; the setup is handed over once, after the last.
        setup.autoRanges = AutoRanges::set(setup.autoRanges, offer.track, offer.from, offer.to, true, offer.fps, offer.mute);
    }
    setFaderSetup(std::move(setup));
    faderEngine_.autoOffer.clear();
    mark(Group::faderEngine);
}

// Returns the new marker's id, which stays valid as a handle wherever the sort places it.
UUID Controller::addMarker(const Timecode& at, std::optional<std::string> name) {
    assertMain();
    FaderSetup setup = automation_.faderSetup;
    const std::size_t n = setup.markers.size();
    const UUID id = UUID::random();
    // Both the default name and the colour come from the count before adding: with 6 markers
    // present, the next is "Marker 7" with colour 6 % 6 = 0.
    setup.markers.push_back(TimeMarker{id, at, name ? std::move(*name) : "Marker " + std::to_string(n + 1),
                                       static_cast<std::int64_t>(n % markerColours)});
    // The sort is stable and the new marker was pushed last, so it lands after those that compare
    // equal to it.
    std::stable_sort(setup.markers.begin(), setup.markers.end(), markerIsEarlier);
    setFaderSetup(std::move(setup));
    return id;
}

void Controller::deleteMarker(const UUID& id) {
    assertMain();
    FaderSetup setup = automation_.faderSetup;
    std::erase_if(setup.markers, [&](const TimeMarker& marker) { return marker.id == id; });
    setFaderSetup(std::move(setup));
}

// Lists one entry for each firing of a row, so a row with several firings appears several times
// under one name, each with its own id and time.
std::vector<SceneRecallTime> Controller::sceneFirings() const {
    std::vector<SceneRecallTime> entries;
    for (const SceneCue& row : scenes_.sceneTableState().cues) {
        for (const SceneCue& firing : row.firings()) {
            std::string name;
            // The first name found wins: the row's own, the scene name kept in the row, the
            // table's name for that scene number, then a made-up one.
            if (row.hasCustomName()) {
                name = *row.customName;
            } else if (row.sceneName && !row.sceneName->empty()) {
                name = *row.sceneName;
            } else if (const auto named = scenes_.sceneTableState().sceneNames.find(row.scene); named != scenes_.sceneTableState().sceneNames.end()) {
                name = named->second;
            } else {
                name = localized<std::string>("Scene ", "Stseen ") + std::to_string(row.scene);
            }
            // The number always leads, so scene 12 without a name reads "12  Scene 12" in English.
            entries.push_back({firing.id, firing.tc, std::to_string(row.scene) + "  " + name});
        }
    }
    return entries;
}

}  // namespace tickwell
