/*
 * Thins recorded samples by splitting spans at their farthest sample, and moves time codes by
 * whole frames in integer arithmetic. The two functions share no state.
 */
#include "faders/FaderRecording.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "faders/FaderLaw.hpp"

namespace tickwell::FaderRecording {

std::vector<Point> simplify(const std::vector<Point>& samples, double tolerance) {
    if (samples.size() < 3) return samples;
    std::vector<bool> kept(samples.size(), false);
    kept.front() = kept.back() = true;
    // Spans still to be checked, as index pairs whose ends are already kept; a list instead of
    // recursion, so long recordings do not deepen the call stack.
    std::vector<std::pair<std::size_t, std::size_t>> work{{0, samples.size() - 1}};
    while (!work.empty()) {
        const auto [a, b] = work.back();
        work.pop_back();
        if (b - a < 2) continue;
        const double pa = FaderLaw::position(samples[a].db);
        const double pb = FaderLaw::position(samples[b].db);
        const double span = samples[b].t - samples[a].t;
        double worst = -1;
        std::size_t at = a;
        for (std::size_t i = a + 1; i < b; ++i) {
            // Two samples at the same instant leave nothing to divide by, so everything between
            // them is measured against the first one's position.
            const double u = span > 0 ? (samples[i].t - samples[a].t) / span : 0;
            const double deviation = std::abs(FaderLaw::position(samples[i].db) - (pa + u * (pb - pa)));
            if (deviation > worst) {
                worst = deviation;
                at = i;
            }
        }
        // The split sample lies strictly between `a` and `b`, so both new spans are shorter and
        // the loop must end.
        if (worst > tolerance) {
            kept[at] = true;
            work.emplace_back(a, at);
            work.emplace_back(at, b);
        }
    }
    std::vector<Point> result;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (kept[i]) result.push_back(samples[i]);
    }
    return result;
}

Timecode adding(const Timecode& tc, double seconds, int fps) noexcept {
    const std::int64_t perSecond = fps < 2 ? 1 : fps;
    const std::int64_t perDay = perSecond * 86400;
    const std::int64_t n = (std::int64_t{tc.h} * 3600 + std::int64_t{tc.m} * 60 + tc.s) * perSecond + tc.f;
    // Only the frame count within a day matters; reducing it in floating point first is exact and
    // keeps any number of seconds away from integer overflow.
    const double inDay = std::fmod(std::round(seconds * static_cast<double>(perSecond)), static_cast<double>(perDay));
    const std::int64_t d = std::isfinite(inDay) ? static_cast<std::int64_t>(inDay) : 0;
    // A C++ remainder keeps the sign of its dividend, hence the second step: at 25 fps one frame
    // before 00:00:00:00 is -1, which becomes 2159999 and so 23:59:59:24.
    const std::int64_t w = ((n + d) % perDay + perDay) % perDay;
    const std::int64_t s = w / perSecond;
    return Timecode{static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60), static_cast<int>(s % 60),
                    static_cast<int>(w % perSecond)};
}

}  // namespace tickwell::FaderRecording
