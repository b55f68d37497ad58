/*
 * Turns the automation and the stored height texts into the stack of lane bands that the timeline
 * draws. channelLanes gathers the channels, lanes slips the shown sends in under the open ones,
 * and layout adds up the heights, reading them from settings text through parseHeights. The height
 * buttons go the other way: changeHeights parses the text, steps the heights and writes the text
 * back. Nothing is cached here, so a change of the setup or settings shows at the next call.
 */
#include "views/timeline/LaneLayout.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "views/timeline/TimelineSettings.hpp"

namespace tickwell::LaneLayout {
namespace {

// Several lists here are filled from unordered sets, whose order is unspecified; sorting makes the
// result repeatable.
void sortStrips(std::vector<FaderTrack>& tracks) { std::stable_sort(tracks.begin(), tracks.end()); }

bool contains(const std::vector<FaderTrack>& list, const FaderTrack& track) {
    return std::find(list.begin(), list.end(), track) != list.end();
}

// Ignores aux, so a channel matches its own pan and send tracks as well as itself.
bool sameStrip(const FaderTrack& a, const FaderTrack& b) { return a.type == b.type && a.idx == b.idx; }

// The whole of `text` as one number; none for anything else.
template <class Number>
std::optional<Number> parseWhole(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so "12x" fails on stop != end; a
    // number out of range fails on the error code.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// The pieces between the separators, empty ones dropped ("0/4::96" reads as "0/4:96").
std::vector<std::string_view> split(std::string_view text, char separator) {
    // The pieces are views into `text`, which must outlive them.
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        // A missing separator gives npos, cut here to the end of the text. For "0/4" the pieces
        // are "0" and then "4", after which begin is 4, past the size of 3, and the loop ends.
        const std::size_t at = std::min(text.find(separator, begin), text.size());
        if (at > begin) parts.push_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
    return parts;
}

// A key "type/idx" or "type/idx/aux"; an aux that is no integer reads as none.
std::optional<FaderTrack> parseKey(std::string_view key) {
    const std::vector<std::string_view> parts = split(key, '/');
    if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
    const std::optional<std::int64_t> type = parseWhole<std::int64_t>(parts[0]);
    const std::optional<std::int64_t> idx = parseWhole<std::int64_t>(parts[1]);
    if (!type || !idx) return std::nullopt;
    return FaderTrack{*type, *idx, parts.size() == 3 ? parseWhole<std::int64_t>(parts[2]) : std::nullopt};
}

}  // namespace

std::vector<FaderTrack> channelLanes(const AutomationState& automation) {
    const FaderSetup& setup = automation.faderSetup;
    std::unordered_set<FaderTrack> channels;
    for (const FaderPoint& point : automation.faderPoints) channels.insert(point.track.source());
    for (const MuteCue& cue : automation.muteCues) channels.insert(cue.track.source());
    for (const FaderTrack& track : setup.rows) channels.insert(track.source());
    for (const FaderTrack& track : setup.shownSends) channels.insert(track.source());
    // Erased after the inserts, so a hidden channel stays away even when it has points or is
    // listed in rows. The set holds only source() tracks, so a hidden send takes nothing out here.
    for (const FaderTrack& track : setup.hidden) channels.erase(track);
    std::vector<FaderTrack> sorted(channels.begin(), channels.end());
    sortStrips(sorted);
    return sorted;
}

std::vector<FaderTrack> lanes(const AutomationState& automation) {
    const FaderSetup& setup = automation.faderSetup;
    std::vector<FaderTrack> list;
    for (const FaderTrack& channel : channelLanes(automation)) {
        list.push_back(channel);
        // The sends of a closed channel get no lane; foldedSends finds those with automation.
        if (!contains(setup.open, channel)) continue;
        std::vector<FaderTrack> subLanes;
        for (const FaderTrack& send : setup.shownSends) {
            if (sameStrip(send, channel)) subLanes.push_back(send);
        }
        // Sorted per channel, so that sends stay directly under their channel whatever the order
        // of shownSends.
        sortStrips(subLanes);
        list.insert(list.end(), subLanes.begin(), subLanes.end());
    }
    return list;
}

std::unordered_set<FaderTrack> sendsWithAutomation(const FaderTrack& channel, const AutomationState& automation) {
    std::unordered_set<FaderTrack> sends;
    // A send shares type and idx with its channel, so without this return it would collect itself
    // and its sibling sends.
    if (channel.isSend()) return sends;
    const auto take = [&](const FaderTrack& track) {
        if (track.isSend() && sameStrip(track, channel)) sends.insert(track);
    };
    for (const FaderPoint& point : automation.faderPoints) take(point.track);
    for (const MuteCue& cue : automation.muteCues) take(cue.track);
    return sends;
}

std::vector<FaderTrack> foldedSends(const FaderTrack& channel, const AutomationState& automation) {
    const FaderSetup& setup = automation.faderSetup;
    std::vector<FaderTrack> folded;
    // An open channel shows these sends as lanes of their own, so none count as folded.
    if (contains(setup.open, channel)) return folded;
    for (const FaderTrack& send : sendsWithAutomation(channel, automation)) {
        if (contains(setup.shownSends, send)) folded.push_back(send);
    }
    sortStrips(folded);
    return folded;
}

std::vector<FaderTrack> rowsCellTracks(const AutomationState& automation) {
    std::vector<FaderTrack> tracks;
    const auto add = [&](const FaderTrack& track) {
        // A linear search keeps the list free of duplicates, for instance when shownSends names a
        // send twice.
        if (!contains(tracks, track)) tracks.push_back(track);
    };
    for (const FaderTrack& lane : lanes(automation)) {
        add(lane);
        // A shortcut: foldedSends would give an empty list for a send anyway.
        if (lane.isSend()) continue;
        for (const FaderTrack& send : foldedSends(lane, automation)) add(send);
    }
    sortStrips(tracks);
    return tracks;
}

bool allRead(const std::vector<FaderTrack>& tracks, const FaderSetup& setup) {
    // all_of is true for an empty list, hence the separate test.
    return !tracks.empty() && std::all_of(tracks.begin(), tracks.end(), [&](const FaderTrack& track) { return setup.reads(track); });
}

std::size_t hiddenPointCount(const FaderTrack& track, const std::vector<FaderPoint>& points) {
    return static_cast<std::size_t>(std::count_if(points.begin(), points.end(), [&](const FaderPoint& point) {
        // Hiding 0/4 counts the points of 0/4 and of 0/4/96; hiding 0/4/96 counts only those with
        // aux 96.
        return sameStrip(point.track, track) && (!track.aux || point.track.aux == track.aux);
    }));
}

// "0/4:96,0/5:10,x:50" gives 96 for 0/4 and 20 for 0/5, and drops the last entry because its key
// has no idx. When a key occurs twice, the later entry wins.
Heights parseHeights(std::string_view text) {
    Heights heights;
    for (std::string_view entry : split(text, ',')) {
        const std::vector<std::string_view> halves = split(entry, ':');
        if (halves.size() != 2) continue;
        const std::optional<FaderTrack> track = parseKey(halves[0]);
        const std::optional<double> height = parseWhole<double>(halves[1]);
        // from_chars also reads "inf" and "nan" as doubles, and clamp would let a NaN through into
        // the layout.
        if (!track || !height || !std::isfinite(*height)) continue;
        heights[*track] = std::clamp(*height, 20.0, 600.0);
    }
    return heights;
}

std::string heightEntry(const FaderTrack& track, double height) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely about "/" + std::to_string(…).
    std::string entry = std::to_string(track.type);
    entry += '/';
    entry += std::to_string(track.idx);
    if (track.aux) {
        entry += '/';
        entry += std::to_string(*track.aux);
    }
    entry += ':';
    // A height of 96.7 is written as 96, so the fraction is lost once the text is read back.
    entry += std::to_string(static_cast<std::int64_t>(std::trunc(height)));
    return entry;
}

std::vector<std::string> heightEntries(const Heights& heights) {
    std::vector<std::string> entries;
    entries.reserve(heights.size());
    // The map has no fixed order, so equal heights may give differently ordered text. Compare
    // parsed heights, not texts.
    for (const auto& [track, height] : heights) entries.push_back(heightEntry(track, height));
    return entries;
}

std::string heightsText(const Heights& heights) {
    std::string text;
    for (const std::string& entry : heightEntries(heights)) {
        if (!text.empty()) text += ',';
        text += entry;
    }
    return text;
}

double muteRowHeight(const FaderTrack& track, const Heights& muteHeights, double defaultH) {
    if (const auto found = muteHeights.find(track); found != muteHeights.end()) return found->second;
    // A default of 96 gives a mute row of 48; a default of 36 gives 18, raised to 24.
    return std::max(24.0, std::round(defaultH / 2));
}

std::vector<LaneBand> layout(const std::vector<FaderTrack>& lanes, const FaderSetup& setup, double defaultH,
                             const Heights& heights, const Heights& muteHeights) {
    std::vector<LaneBand> bands;
    bands.reserve(lanes.size());
    double top = 0;
    for (const FaderTrack& track : lanes) {
        // The mute row is added to the lane's height, not taken out of it. A pan lane has none,
        // even if muteRows lists it.
        const double strip = !track.isPan() && contains(setup.muteRows, track) ? muteRowHeight(track, muteHeights, defaultH) : 0;
        const auto own = heights.find(track);
        const double lane = own != heights.end() ? own->second : defaultH;
        // The minimum of 30 applies before the mute row is added. With a default of 64 and a mute
        // row at half of that, h is 64 + 32 = 96 and the next band starts 96 lower.
        const double h = std::max(30.0, lane) + strip;
        bands.push_back({track, top, h, strip});
        top += h;
    }
    return bands;
}

std::vector<LaneBand> layout(const AutomationState& automation, const TimelineSettings& settings) {
    return layout(lanes(automation), automation.faderSetup, settings.defaultH(), parseHeights(settings.heightsText()),
                  parseHeights(settings.muteHeightsText()));
}

// Relies on the bands lying without gaps from 0 down, as layout builds them.
double totalHeight(const std::vector<LaneBand>& bands) { return bands.empty() ? 0 : bands.back().top + bands.back().h; }

double stepHeight(bool taller, double height) {
    if (taller) {
        for (double step : heightSteps) {
            // A height within 1 of a step counts as being on it: from 63.5 the next step up is 96,
            // not 64.
            if (step > height + 1) return step;
        }
        return std::end(heightSteps)[-1];
    }
    for (auto step = std::rbegin(heightSteps); step != std::rend(heightSteps); ++step) {
        if (*step < height - 1) return *step;
    }
    return heightSteps[0];
}

void changeHeights(bool taller, const std::unordered_set<FaderTrack>& selected, TimelineSettings& settings) {
    if (selected.empty()) {
        settings.setDefaultH(stepHeight(taller, settings.defaultH()));
        // layout prefers a lane's own height to the default, so lanes with a stored one would not
        // follow the new default if the text were kept.
        settings.setHeightsText("");
        return;
    }
    Heights heights = parseHeights(settings.heightsText());
    const double defaultH = settings.defaultH();
    for (const FaderTrack& track : selected) {
        const auto own = heights.find(track);
        // Each lane steps from its own height: with a default of 64, one lane at 96 goes to 140
        // and one without an entry to 96. The right side is evaluated before heights[track] may
        // insert and rehash, so `own` is still valid when read.
        heights[track] = stepHeight(taller, own != heights.end() ? own->second : defaultH);
    }
    settings.setHeightsText(heightsText(heights));
}

std::optional<LaneBand> laneAtY(double y, const std::vector<LaneBand>& bands) {
    for (const LaneBand& band : bands) {
        // The bottom edge is excluded, so a y on the border of two lanes belongs to the lower one.
        if (band.top <= y && y < band.top + band.h) return band;
    }
    return std::nullopt;
}

}  // namespace tickwell::LaneLayout
