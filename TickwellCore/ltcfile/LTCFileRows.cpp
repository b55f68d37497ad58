/*
 * Checks start times and finds clashes between files laid out on a 24-hour clock. Spans are first
 * split at midnight into pieces, and both the clash list and the search for a free start compare
 * those pieces.
 */
#include <array>
#include <cmath>

#include "ltcfile/LTCFile.hpp"

namespace tickwell::LTCFile {

namespace {

constexpr double day = 86400;

struct Piece {
    double start;
    double end;
};

// A span as one or two pieces of the day: one that runs past midnight goes on at 00:00:00:00.
struct Pieces {
    std::array<Piece, 2> piece;
    std::size_t count;
};

// Expects a start of at least 0 and a length of at most one day. A start of 86000 with length 1000
// ends at 87000, giving the pieces 86000 to 86400 and 0 to 600.
Pieces piecesOf(const Span& span) {
    const double a = std::fmod(span.start, day);
    const double b = a + span.length;
    if (b <= day) return {{Piece{a, b}, Piece{}}, 1};
    return {{Piece{a, day}, Piece{0, b - day}}, 2};
}

bool overlap(const Span& x, const Span& y) {
    const Pieces px = piecesOf(x);
    const Pieces py = piecesOf(y);
    for (std::size_t i = 0; i < px.count; ++i) {
        for (std::size_t j = 0; j < py.count; ++j) {
            const Piece& p = px.piece[i];
            const Piece& q = py.piece[j];
            // Strict on both sides, so an end at 3600 does not meet a start at 3600.
            if (q.end > p.start && p.end > q.start) return true;
        }
    }
    return false;
}

}  // namespace

bool isValid(const Timecode& tc, FrameRate rate) {
    if (tc.h < 0 || tc.h >= 24 || tc.m < 0 || tc.m >= 60 || tc.s < 0 || tc.s >= 60 || tc.f < 0 || tc.f >= rate.nominal()) {
        return false;
    }
    // At a drop-frame rate 00:01:00:00 is refused, while 00:10:00:00 passes because minute 10
    // drops nothing.
    return !(rate.isDrop() && tc.s == 0 && tc.f < 2 && tc.m % 10 != 0);
}

std::set<std::size_t> overlapping(const std::vector<Span>& spans) {
    std::set<std::size_t> result;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        // Each pair is compared once, so a hit records both indices.
        for (std::size_t j = i + 1; j < spans.size(); ++j) {
            if (overlap(spans[i], spans[j])) {
                result.insert(i);
                result.insert(j);
            }
        }
    }
    return result;
}

std::optional<double> nextFreeStart(const std::vector<Span>& spans, double length) {
    // Full hours from 01:00 round to 00:00, then the half hours from 01:30 round to 00:30.
    for (int minute : {0, 30}) {
        for (int i = 1; i <= 24; ++i) {
            // The last step, i = 24, wraps to hour 0.
            const double candidate = (i % 24) * 3600.0 + minute * 60.0;
            const Span span{candidate, length};
            bool free = true;
            for (const Span& other : spans) free = free && !overlap(span, other);
            if (free) return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace tickwell::LTCFile
