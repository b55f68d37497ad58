/*
 * Picks a channel number for an audio file from its name. The lower-cased name without extension
 * is split into characters once, and three sources are tried in turn: a keyword with a number
 * behind it, a short number at the start, and the words of the channel names. The first that
 * yields a number within 1...maxChannel wins; a source that fails passes on to the next.
 */
#include "waves/AudioAssign.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <set>
#include <vector>

#include "support/Graphemes.hpp"

namespace tickwell::AudioAssign {

namespace {

using Characters = std::vector<std::string>;

// Tried in this order, not in the order of the file name: "ch1_channel2" gives 2.
constexpr std::array<std::string_view, 3> keywords{"channel", "kanal", "ch"};
constexpr std::size_t leadingDigitsLimit = 3;
constexpr std::size_t shortestName = 2;

// The file name without its last extension, as a path's extension is removed.
std::string_view withoutExtension(std::string_view file) {
    const auto dot = file.rfind('.');
    // A dot at the very start marks no extension, so ".wav" stays whole instead of becoming empty.
    return dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot);
}

bool isSeparator(const std::string& c) { return c == " " || c == "_" || c == "-" || c == "."; }

// The run of number characters from `at` on, as text.
std::string numberRun(const Characters& characters, std::size_t& at) {
    // `at` is left behind the run; fromLeadingDigits relies on this to get the run's length in
    // characters.
    std::string run;
    for (; at < characters.size() && Graphemes::isNumber(characters[at]); ++at) run += characters[at];
    return run;
}

// A channel number read from a run of number characters: plain decimal ASCII digits that fit
// 64 bits and lie within 1...maxChannel.
std::optional<int> asChannel(const std::string& run, int maxChannel) {
    std::int64_t n = 0;
    const char* end = run.data() + run.size();
    const auto [stop, error] = std::from_chars(run.data(), end, n);
    // from_chars stops at the first character that is no ASCII digit, so a run with other number
    // characters is refused as a whole. Leading zeros are fine: "007" gives 7.
    if (run.empty() || error != std::errc{} || stop != end || n < 1 || n > maxChannel) return std::nullopt;
    return static_cast<int>(n);
}

// The first occurrence of the keyword as a run of single characters, or none.
std::optional<std::size_t> find(const Characters& characters, std::string_view keyword) {
    for (std::size_t at = 0; at + keyword.size() <= characters.size(); ++at) {
        bool match = true;
        for (std::size_t i = 0; match && i < keyword.size(); ++i) match = characters[at + i] == keyword.substr(i, 1);
        if (match) return at;
    }
    return std::nullopt;
}

// "kick_ch-07" gives 7: the keyword follows a non-letter, the separator is passed over and the run
// is "07". In "stretch ch2" the first "ch" lies inside a word, so the later one is not looked at.
std::optional<int> fromKeyword(const Characters& base, std::string_view keyword, int maxChannel) {
    const auto found = find(base, keyword);
    // Only the first occurrence counts, and not inside a word ("stretch").
    if (!found || (*found > 0 && Graphemes::isLetter(base[*found - 1]))) return std::nullopt;
    std::size_t at = *found + keyword.size();
    while (at < base.size() && isSeparator(base[at])) ++at;
    return asChannel(numberRun(base, at), maxChannel);
}

std::optional<int> fromLeadingDigits(const Characters& base, int maxChannel) {
    std::size_t at = 0;
    const std::string run = numberRun(base, at);
    // "01 kick" gives 1. Four digits, as in "2024 mix", are too many, and a letter right behind,
    // as in "3rd take", makes the digits part of a word.
    if (at < 1 || at > leadingDigitsLimit || (at < base.size() && Graphemes::isLetter(base[at]))) return std::nullopt;
    return asChannel(run, maxChannel);
}

std::string trimmed(const Characters& characters) {
    std::size_t first = 0;
    std::size_t last = characters.size();
    while (first < last && Graphemes::isHorizontalSpace(characters[first])) ++first;
    while (last > first && Graphemes::isHorizontalSpace(characters[last - 1])) --last;
    std::string text;
    for (std::size_t i = first; i < last; ++i) text += characters[i];
    return text;
}

std::optional<int> fromNames(const Characters& base, const std::map<int, std::string>& names, int maxChannel) {
    std::string text;
    for (const auto& c : base) text += c;
    const auto fileWords = Graphemes::words(text);
    const std::set<std::string> words(fileWords.begin(), fileWords.end());

    // Longest names first, measured before trimming; equal lengths in channel order.
    std::vector<std::pair<std::size_t, const std::pair<const int, std::string>*>> order;
    // The pointers refer into `names`, which stays unchanged during the call; the map's ascending
    // keys give the channel order that the stable sort keeps.
    for (const auto& entry : names) order.emplace_back(Graphemes::count(entry.second), &entry);
    // A file "lead vocal 2" matches both "Lead" and "Lead Vocal"; trying the longer name first
    // lets the more specific one win.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    for (const auto& [length, entry] : order) {
        const auto& [number, name] = *entry;
        const Characters characters = Graphemes::split(Graphemes::lowercased(name));
        const std::string cleaned = trimmed(characters);
        if (Graphemes::count(cleaned) < shortestName) continue;
        const auto nameWords = Graphemes::words(cleaned);
        // all_of is true for an empty range, so a name without words would match every file.
        if (nameWords.empty() || number < 1 || number > maxChannel) continue;
        // Whole words must match, in whatever order: "Vocal Lead" fits "lead vocal 2", but "Lead"
        // does not fit "leader".
        if (std::all_of(nameWords.begin(), nameWords.end(), [&](const std::string& w) { return words.contains(w); })) {
            return number;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> channel(std::string_view file, const std::map<int, std::string>& names, int maxChannel) {
    const Characters base = Graphemes::split(Graphemes::lowercased(withoutExtension(file)));
    for (std::string_view keyword : keywords) {
        // A keyword without a usable number does not end the search: with 16 channels, "05 ch99"
        // falls through to the leading digits and gives 5.
        if (auto n = fromKeyword(base, keyword, maxChannel)) return n;
    }
    if (auto n = fromLeadingDigits(base, maxChannel)) return n;
    return fromNames(base, names, maxChannel);
}

}  // namespace tickwell::AudioAssign
