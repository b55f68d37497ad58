#pragma once

#include <algorithm>

namespace tickwell {

// Whether an LTC source sets the polarity-correction bit, judged from the words that continue its
// code. With the bit every word has an even count of ones. Without it the count changes at least
// every third word, whatever the labels, as long as the user bits stay put: frame numbers that
// follow each other never share their parity more than twice in a row.
// Each even word raises the evidence by one, each odd word lowers it by four, so code without
// the bit never reaches the mark of four (twice its longest run of even words), while code with
// it reaches the mark two words after the lock and keeps it through the odd word that noise
// damaged outside its time fields now and then.
// A value type; real-time safe.
class PolarityEvidence {
public:
    void note(bool even) { score_ = even ? std::min(score_ + 1, most) : std::max(score_ - oddCost, 0); }
    bool shown() const { return score_ >= mark; }
    void reset() { score_ = 0; }

private:
    static constexpr int mark = 4;
    static constexpr int most = 16;
    static constexpr int oddCost = 4;

    int score_ = 0;
};

}  // namespace tickwell
