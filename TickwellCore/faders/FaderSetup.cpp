/*
 * Answers which lanes play or record, brings a setup's lists into order, and converts the setup to
 * and from JSON. Decoding checks only types and the rate, so decoded lists follow the membership
 * rules only after `cleaned` has run. The membership tests search linearly and therefore work on
 * sorted and unsorted lists alike.
 */
#include "faders/FaderSetup.hpp"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "faders/CueRules.hpp"
#include "faders/StripLists.hpp"
#include "support/Json.hpp"

namespace tickwell {

namespace {

// Which sends a list may hold, besides strips that can be automated at all.
enum class Aux {
    any,        // strips, pans and sends
    panOrSend,  // pans and sends only
    noPan,      // strips and sends
    none,       // strips only
};

// An absent `aux` is the strip itself, -1 its pan and 0 to 63 its sends. A pan thus passes `any`
// and `panOrSend` but fails `noPan` and `none`, while `aux` 64 fails under each rule.
bool belongs(const FaderTrack& track, Aux rule) {
    if (!CueRules::isPlayableStrip(track)) return false;
    switch (rule) {
    case Aux::any:
        return track.auxIsValid();
    case Aux::panOrSend:
        return track.aux && track.auxIsValid();
    case Aux::noPan:
        return !track.aux || (*track.aux >= 0 && *track.aux <= 63);
    case Aux::none:
        return !track.aux;
    }
    return false;
}

std::vector<FaderTrack> kept(std::vector<FaderTrack> list, Aux rule) {
    std::erase_if(list, [rule](const FaderTrack& track) { return !belongs(track, rule); });
    return StripLists::uniqueSorted(std::move(list));
}

bool contains(const std::vector<FaderTrack>& list, const FaderTrack& track) {
    return std::find(list.begin(), list.end(), track) != list.end();
}

template <class Element>
std::vector<Element> listAt(const nlohmann::json& json, const char* key) {
    return Json::readOptional<std::vector<Element>>(json, key).value_or(std::vector<Element>{});
}

}  // namespace

bool FaderSetup::reads(const FaderTrack& track) const { return !contains(noRead, track); }

bool FaderSetup::writes(const FaderTrack& track) const { return contains(write, track); }

bool FaderSetup::plays(const FaderTrack& track) const {
    // `isSend` is true for pans too, so they also need their lane shown. A strip in neither
    // `noRead` nor `write` plays; adding it to `write` stops that although it still reads.
    return reads(track) && !writes(track) && (!track.isSend() || contains(shownSends, track));
}

FaderSetup FaderSetup::withoutView() const {
    FaderSetup copy = *this;
    // `shownSends` must stay, although it concerns the display as well: `plays` depends on it.
    copy.open.clear();
    return copy;
}

bool FaderSetup::isEmpty() const {
    // Every field but `fps` counts, so a single open row or `latch` alone makes the setup
    // non-empty.
    FaderSetup copy = *this;
    copy.fps.reset();
    return copy == FaderSetup{};
}

FaderSetup FaderSetup::cleaned() const {
    FaderSetup clean = *this;
    clean.noRead = kept(noRead, Aux::any);
    clean.write = kept(write, Aux::any);
    clean.open = kept(open, Aux::any);
    clean.shownSends = kept(shownSends, Aux::panOrSend);
    clean.muteRows = kept(muteRows, Aux::noPan);
    clean.hidden = kept(hidden, Aux::none);
    clean.rows = kept(rows, Aux::none);
    // This needs the cleaned `hidden`, so it comes after it: a strip dropped there is dropped here
    // too. Being in that list already proves a playable strip without `aux`, which is why
    // `belongs` is not asked again.
    std::vector<FaderTrack> wasReading = hiddenRead;
    std::erase_if(wasReading, [&](const FaderTrack& track) { return !contains(clean.hidden, track); });
    clean.hiddenRead = StripLists::uniqueSorted(std::move(wasReading));

    // Dropping comes first, so ids are compared only among the markers that stay.
    std::erase_if(clean.markers, [](const TimeMarker& marker) { return !marker.isSane(); });
    CueRules::renewRepeatedIds(clean.markers);
    // A colour outside the range moves to the nearest end: 9 becomes 5 and -2 becomes 0.
    for (TimeMarker& marker : clean.markers) marker.color = std::clamp<std::int64_t>(marker.color, 0, 5);

    // Time-code fields are 32-bit, so the keys cannot overflow in 64 bits.
    std::erase_if(clean.autoRanges, [](const AutoRange& area) {
        return !belongs(area.track, Aux::any) || CueRules::key(area.from) >= CueRules::key(area.to);
    });
    return clean;
}

void to_json(nlohmann::json& json, const FaderSetup& setup) {
    json = nlohmann::json{{"noRead", setup.noRead},         {"write", setup.write},       {"writeNew", setup.writeNew},
                          {"shownSends", setup.shownSends}, {"open", setup.open},         {"markers", setup.markers},
                          {"auto", setup.autoRanges},       {"muteRows", setup.muteRows}, {"hidden", setup.hidden},
                          {"hiddenRead", setup.hiddenRead}, {"rows", setup.rows},         {"latch", setup.latch}};
    Json::writeOptional(json, "fps", setup.fps);
}

void from_json(const nlohmann::json& json, FaderSetup& setup) {
    // Filled aside and moved over at the end, so an exception on a later key leaves `setup` as it
    // was.
    FaderSetup read;
    read.noRead = listAt<FaderTrack>(json, "noRead");
    read.write = listAt<FaderTrack>(json, "write");
    read.writeNew = Json::readOptional<bool>(json, "writeNew").value_or(false);
    read.shownSends = listAt<FaderTrack>(json, "shownSends");
    read.open = listAt<FaderTrack>(json, "open");
    read.markers = listAt<TimeMarker>(json, "markers");
    read.autoRanges = listAt<AutoRange>(json, "auto");
    read.muteRows = listAt<FaderTrack>(json, "muteRows");
    read.hidden = listAt<FaderTrack>(json, "hidden");
    read.hiddenRead = listAt<FaderTrack>(json, "hiddenRead");
    read.rows = listAt<FaderTrack>(json, "rows");
    read.latch = Json::readOptional<bool>(json, "latch").value_or(false);
    // Only the nominal rates of time code; anything else was never a show's rate.
    const std::optional<std::int64_t> fps = Json::readOptional<std::int64_t>(json, "fps");
    // Compared in 64 bits before narrowing, so a large stored number cannot be cut down to a valid
    // rate.
    if (fps && (*fps == 24 || *fps == 25 || *fps == 30)) read.fps = static_cast<int>(*fps);
    setup = std::move(read);
}

}  // namespace tickwell
