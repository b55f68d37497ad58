/*
 * Filters tracks by typed words and sorts them into titled sections. filtered splits the query
 * once with words and keeps a track when matches finds every word in its label; sections groups by
 * sectionOrder, whose number is also the index for sectionTitle.
 */
#include "views/faders/FaderSearch.hpp"

#include <array>

#include "platform/LanguageFlag.hpp"

namespace tickwell::FaderSearch {

namespace {

constexpr int mainSection = 5;

}  // namespace

QStringList words(const QString& query) { return query.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts); }

bool matches(const QString& label, const QStringList& words) {
    const QString lower = label.toLower();
    // The words must already be lower case, as words() makes them. They may stand in any order and
    // anywhere in the label: "vox 1" finds "Vox 12". An empty list matches everything.
    for (const QString& word : words) {
        if (!lower.contains(word)) return false;
    }
    return true;
}

std::vector<FaderTrack> filtered(const std::vector<FaderTrack>& tracks, const QString& query, const Label& label,
                                 const std::unordered_set<FaderTrack>& exclude) {
    const QStringList pieces = words(query);
    std::vector<FaderTrack> kept;
    for (const FaderTrack& track : tracks) {
        if (exclude.contains(track)) continue;
        if (pieces.isEmpty() || matches(label(track), pieces)) kept.push_back(track);
    }
    return kept;
}

int sectionOrder(std::int64_t type) {
    switch (type) {
        case FaderTrack::channel: return 0;
        case FaderTrack::group: return 1;
        case FaderTrack::fx: return 2;
        case FaderTrack::mon: return 3;
        case FaderTrack::matrix: return 4;
        default: return mainSection;
    }
}

QString sectionTitle(int order) {
    static constexpr std::array<std::pair<const char*, const char*>, mainSection + 1> titles{{
        {"Inputs", "Sisendid"},
        {"Groups", "Grupid"},
        {"FX", "FX"},
        {"Monitors", "Monitorid"},
        {"Matrix", "Matrix"},
        {"Main", "Põhi"},
    }};
    // at() throws for an order outside 0 to 5; the titles must stay in the sequence that
    // sectionOrder numbers.
    const auto& [english, estonian] = titles.at(static_cast<std::size_t>(order));
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian)).toUpper();
}

std::vector<Section> sections(const std::vector<FaderTrack>& entries) {
    std::vector<Section> all(mainSection + 1);
    for (std::size_t i = 0; i < all.size(); ++i) all[i].order = static_cast<int>(i);
    for (const FaderTrack& entry : entries) all[static_cast<std::size_t>(sectionOrder(entry.type))].entries.push_back(entry);
    // Empty sections go last, because the loop above finds each section by its position; `order`
    // keeps the number for the title. Channel and fx entries alone leave orders 0 and 2.
    std::erase_if(all, [](const Section& section) { return section.entries.empty(); });
    return all;
}

}  // namespace tickwell::FaderSearch
