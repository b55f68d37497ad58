/*
 * Converts time codes between labels, frame counts, text and JSON, steps them by one frame, and
 * keeps an entry field in shape during typing. The drop-frame rule is spread over next, previous,
 * frameNumber and fromFrameNumber, which must agree: labels ;00 and ;01 are left out at the start
 * of every minute not divisible by ten. The text functions count characters, not bytes, and branch
 * on whether they hold a full entry mask. An edit of anything else goes through typing, and
 * nothing is remembered between calls.
 */
#include "time/Timecode.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "support/Graphemes.hpp"
#include "support/Json.hpp"

namespace tickwell {

namespace {

constexpr std::size_t maskLength = 11;

bool isColonPosition(std::size_t index) { return index == 2 || index == 5 || index == 8; }

// A mask has eleven characters with colons at 2, 5 and 8 and a digit or a blank elsewhere, so each
// digit's place tells its field. The size test comes first because the loop reads up to index 10.
bool isMask(const std::vector<std::string>& characters) {
    if (characters.size() != maskLength) return false;
    for (std::size_t i = 0; i < maskLength; ++i) {
        const std::string& c = characters[i];
        if (isColonPosition(i)) {
            if (c != ":") return false;
        } else if (c != " " && !Graphemes::isASCIIDigit(c)) {
            return false;
        }
    }
    return true;
}

std::string digitsOf(const std::vector<std::string>& characters, std::size_t from, std::size_t to) {
    std::string digits;
    for (std::size_t i = from; i < to && i < characters.size(); ++i) {
        if (Graphemes::isASCIIDigit(characters[i])) digits += characters[i];
    }
    return digits;
}

std::string joined(const std::vector<std::string>& characters) {
    std::string text;
    for (const auto& c : characters) text += c;
    return text;
}

// Digits grouped in pairs with ":" between groups.
std::string groupedDigits(std::string_view digits) {
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        text += digits[i];
        // A colon follows a full pair only if more digits come: "123" gives "12:3", "1234" gives
        // "12:34".
        if (i % 2 == 1 && i + 1 < digits.size()) text += ':';
    }
    return text;
}

}  // namespace

Timecode Timecode::next(FrameRate rate) const {
    Timecode t = *this;
    t.f += 1;
    if (t.f >= rate.nominal()) {
        t.f = 0;
        t.s += 1;
        if (t.s >= 60) {
            t.s = 0;
            t.m += 1;
            if (t.m >= 60) {
                t.m = 0;
                t.h += 1;
            }
        }
    }
    if (t.h >= 24) t.h = 0;
    // Must come after the carry, as it depends on the new minute: 00:00:59;29 rolls to 00:01:00;00
    // and becomes 00:01:00;02, while 00:09:59;29 stays at 00:10:00;00.
    if (rate.isDrop() && t.s == 0 && t.f == 0 && t.m % 10 != 0) t.f = 2;
    return t;
}

Timecode Timecode::previous(FrameRate rate) const {
    Timecode t = *this;
    // Undoes the skip in next: 00:01:00;02 is first treated as ;00, so that the step back borrows
    // and lands on 00:00:59;29.
    if (rate.isDrop() && t.s == 0 && t.f == 2 && t.m % 10 != 0) t.f = 0;
    t.f -= 1;
    if (t.f < 0) {
        t.f = rate.nominal() - 1;
        t.s -= 1;
        if (t.s < 0) {
            t.s = 59;
            t.m -= 1;
            if (t.m < 0) {
                t.m = 59;
                t.h -= 1;
            }
        }
    }
    if (t.h < 0) t.h = 23;
    return t;
}

std::string Timecode::text(bool drop) const {
    // Four ints of up to 11 characters, three separators and the terminator need 48 bytes, so even
    // odd values are not cut off.
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%02d:%02d:%02d%s%02d", h, m, s, drop ? ";" : ":", f);
    return buffer.data();
}

std::int64_t Timecode::frameNumber(FrameRate rate) const {
    std::int64_t n = (std::int64_t{h} * 3600 + std::int64_t{m} * 60 + s) * rate.nominal() + f;
    if (rate.isDrop()) {
        std::int64_t minutes = std::int64_t{h} * 60 + m;
        // Two labels are missing per minute except each tenth: 01:00:00;00 is 108000 - 2 * (60 -
        // 6) = 107892.
        n -= 2 * (minutes - minutes / 10);
    }
    return n;
}

Timecode Timecode::fromFrameNumber(std::int64_t frameNumber, FrameRate rate) {
    const std::int64_t day = rate.framesPerDay();
    std::int64_t c = frameNumber % day;
    // The remainder of a negative count is negative in C++; this turns -1 into the last frame of
    // the day.
    if (c < 0) c += day;
    if (rate.isDrop()) {
        const std::int64_t blocks = c / 17982;
        const std::int64_t rest = c % 17982;
        c += 18 * blocks;
        // Puts the skipped labels back so that plain division works below. Ten minutes hold 17982
        // frames and lack 18 labels; within them, each minute after the first has 1798 frames.
        // Frame 1800 gives (1800 - 2) / 1798 = 1, so 1802, which reads 00:01:00;02.
        if (rest >= 2) c += 2 * ((rest - 2) / 1798);
    }
    const std::int64_t r = rate.nominal();
    return Timecode{static_cast<int>(c / (r * 3600)), static_cast<int>((c / (r * 60)) % 60),
                    static_cast<int>((c / r) % 60), static_cast<int>(c % r)};
}

std::optional<Timecode> Timecode::parse(std::string_view text) {
    auto characters = Graphemes::split(text);
    // Blanks in a mask hold a place and count as zeros: "1 :2 :  :  " is 10:20:00:00. Gathering
    // its digits alone would give "12", twelve frames.
    if (isMask(characters)) {
        for (auto& c : characters) {
            if (c == " ") c = "0";
        }
    }
    const std::string digits = digitsOf(characters, 0, characters.size());
    if (digits.empty() || digits.size() > 8 || digits.size() % 2 != 0) return std::nullopt;
    const std::string places = std::string(8 - digits.size(), '0') + digits;
    auto pair = [&](std::size_t i) { return (places[i] - '0') * 10 + (places[i + 1] - '0'); };
    Timecode tc{pair(0), pair(2), pair(4), pair(6)};
    // The rate is unknown here, so frames up to 29 pass whatever the count; "1234" fails because
    // its frame part is 34.
    if (tc.h > 23 || tc.m > 59 || tc.s > 59 || tc.f >= 30) return std::nullopt;
    return tc;
}

std::string Timecode::filled(std::string_view text) {
    auto characters = Graphemes::split(text);
    if (!isMask(characters)) return std::string(text);
    for (auto& c : characters) {
        if (c == " ") c = "0";
    }
    return joined(characters);
}

std::string Timecode::typing(std::string_view old, std::string_view now) {
    const auto characters = Graphemes::split(now);
    std::string digits = digitsOf(characters, 0, characters.size());
    if (digits.size() > 8) digits.resize(8);
    std::string text = groupedDigits(digits);
    // The colon is added ahead only when the text got longer. After deleting the colon of "12:" it
    // would otherwise come straight back and block the way for further deleting.
    const bool grew = characters.size() > Graphemes::count(old);
    if (grew && (digits.size() == 2 || digits.size() == 4 || digits.size() == 6)) text += ':';
    return text;
}

Timecode::Edit Timecode::edit(std::string_view old, std::string_view now, int caret, std::optional<int> replacedFrom) {
    const auto next = Graphemes::split(now);
    if (next.empty() || isMask(next)) return {std::string(now), std::nullopt};
    auto previous = Graphemes::split(old);
    if (!isMask(previous)) {
        std::string text = typing(old, now);
        return {text, static_cast<int>(Graphemes::count(text))};
    }

    const int n = static_cast<int>(next.size());
    const int c = std::clamp(caret, 0, n);
    // What follows the caret in `now` is taken as the untouched end of `old`. With "02" selected
    // in "01:02:03:04" and 5 typed, `now` is "01:5:03:04" with the caret at 4, so the tail starts
    // at 11 + 4 - 10 = 5.
    const int tail = static_cast<int>(maskLength) + c - n;  // where the unchanged tail of `old` begins
    const int tail0 = std::max(tail, 0);

    // Where the edit began: a "0" typed over a selected "01:…" is typed, not kept.
    const int prefixLimit = std::min(tail0, c);
    int p = 0;
    if (replacedFrom) {
        p = std::clamp(*replacedFrom, 0, prefixLimit);
    } else {
        while (p < prefixLimit && previous[static_cast<std::size_t>(p)] == next[static_cast<std::size_t>(p)]) ++p;
    }
    const std::string typed = digitsOf(next, static_cast<std::size_t>(p), static_cast<std::size_t>(c));

    // Typed over the whole text, or into a mask whose digits were all deleted: free typing from
    // the start, as into an empty field; pairwise typing would push every digit into one pair.
    const bool replacedWhole = p == 0 && tail0 == static_cast<int>(maskLength);
    const bool cleared = digitsOf(previous, 0, maskLength).empty();
    if (!typed.empty() && (replacedWhole || cleared)) {
        std::string text = typing("", typed);
        return {text, static_cast<int>(Graphemes::count(text))};
    }

    // Removed digits become blanks and colons stay, so the text keeps its eleven characters and
    // later fields do not move.
    for (int j = p; j < tail; ++j) {
        if (!isColonPosition(static_cast<std::size_t>(j))) previous[static_cast<std::size_t>(j)].assign(1, ' ');
    }
    int newCaret = p;
    if (!typed.empty()) {
        // A position right before a colon belongs to the pair on its left: p = 2 still edits the
        // hours, p = 3 the minutes.
        const int fieldStart = p <= 2 ? 0 : p <= 5 ? 3 : p <= 8 ? 6 : 9;
        auto& left = previous[static_cast<std::size_t>(fieldStart)];
        auto& right = previous[static_cast<std::size_t>(fieldStart + 1)];
        for (char digit : typed) {
            // Digits push in from the right, and of a longer run the last two remain: 5 typed
            // after "01" makes "15".
            left = right;
            right = std::string(1, digit);
        }
        newCaret = fieldStart + 2;
    }
    return {joined(previous), newCaret};
}

void to_json(nlohmann::json& json, const Timecode& tc) {
    json = nlohmann::json{{"h", tc.h}, {"m", tc.m}, {"s", tc.s}, {"f", tc.f}};
}

// All four values are read before `tc` is assigned, so a read that throws leaves it as it was.
void from_json(const nlohmann::json& json, Timecode& tc) {
    tc = Timecode{Json::read<int>(json, "h"), Json::read<int>(json, "m"), Json::read<int>(json, "s"),
                  Json::read<int>(json, "f")};
}

}  // namespace tickwell
