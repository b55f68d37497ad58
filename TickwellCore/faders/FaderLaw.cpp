/*
 * Converts levels to fader travel and back by taking the first table segment whose upper end
 * reaches the value, and builds fades on both conversions. A fade turns its two levels into
 * travel, moves linearly there and turns the result back, so halfway from -20 to 0 dB is travel
 * 0.615, which is -9.25 dB.
 */
#include "faders/FaderLaw.hpp"

#include <algorithm>
#include <cmath>

namespace tickwell::FaderLaw {

double clamp(double db) noexcept {
    if (!std::isfinite(db)) return minDB;
    return std::min(std::max(minDB, db), maxDB);
}

double db(double position) noexcept {
    double p = position;
    if (p <= 0) p = 0;
    if (p > 1) p = 1;
    for (std::size_t k = 1; k < table.size(); ++k) {
        const Point& low = table[k - 1];
        const Point& high = table[k];
        if (high.position >= p) {
            return low.db + (high.db - low.db) * (p - low.position) / (high.position - low.position);
        }
    }
    return maxDB;  // not-a-number position
}

double position(double db) noexcept {
    // Plus infinity counts as silence here, as in clamp, not as the top of the travel.
    double c = std::isfinite(db) ? std::min(db, maxDB) : minDB;
    if (db <= minDB) c = minDB;
    for (std::size_t k = 1; k < table.size(); ++k) {
        const Point& low = table[k - 1];
        const Point& high = table[k];
        if (high.db >= c) return low.position + (high.position - low.position) * (c - low.db) / (high.db - low.db);
    }
    return 1;
}

std::optional<double> reported(double db) noexcept {
    if (std::isfinite(db)) return db;
    if (std::isinf(db) && db < 0) return minDB;
    return std::nullopt;
}

double interpolate(double from, double to, double t) noexcept {
    // The end gives the target itself, so no rounding from the table is left in it.
    if (t >= 1) return clamp(to);
    const double fraction = t <= 0 ? 0 : t;
    const double start = position(from);
    const double p = start + (position(to) - start) * fraction;
    return p <= 0 ? minDB : db(p);
}

}  // namespace tickwell::FaderLaw
