#include "time/LTCRenderer.hpp"

#include <numeric>

namespace tickwell::LTCRenderer {

namespace {

constexpr std::array<std::uint8_t, 16> syncWord{0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1};

void put(LTCWord& word, int first, int count, int value) {
    for (int i = 0; i < count; ++i) word[static_cast<std::size_t>(first + i)] = static_cast<std::uint8_t>((value >> i) & 1);
}

}  // namespace

void writeFields(LTCWord& word, const Timecode& tc, FrameRate rate) {
    word.fill(0);
    put(word, 0, 4, tc.f % 10);
    put(word, 8, 2, tc.f / 10);
    word[10] = rate.isDrop() ? 1 : 0;
    put(word, 16, 4, tc.s % 10);
    put(word, 24, 3, tc.s / 10);
    put(word, 32, 4, tc.m % 10);
    put(word, 40, 3, tc.m / 10);
    put(word, 48, 4, tc.h % 10);
    put(word, 56, 2, tc.h / 10);
    std::copy(syncWord.begin(), syncWord.end(), word.begin() + 64);
}

LTCWord frameBits(const Timecode& tc, FrameRate rate) {
    LTCWord word;
    writeFields(word, tc, rate);
    const int ones = std::accumulate(word.begin(), word.end(), 0);
    if (ones % 2 != 0) word[rate == FrameRate::fps25 ? 59 : 27] = 1;
    return word;
}

}  // namespace tickwell::LTCRenderer
