#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <utility>

#include "LTCSignal.hpp"
#include "LibLTC.hpp"
#include "time/ClockLook.hpp"
#include "time/LTCDecoder.hpp"
#include "time/LTCEncoder.hpp"
#include "time/TimecodeEngine.hpp"

namespace tickwell {
namespace {

using testkit::LTCSignal;

constexpr double rate48k = 48000;

// Drives an engine block by block and keeps every tick and the state seen after each block.
struct EngineRun {
    explicit EngineRun(int flywheelFrames = 10) : engine(rate48k, flywheelFrames) {}

    void feed(const std::vector<float>& samples, std::size_t block = 256) {
        for (std::size_t at = 0; at < samples.size(); at += block) {
            const std::size_t n = std::min(block, samples.size() - at);
            engine.process(std::span<const float>(samples.data() + at, n), [&](const FrameTick& t) { ticks.push_back(t); });
            states.push_back(engine.snapshot().state);
        }
    }

    std::vector<FrameTick> ticksWhere(bool FrameTick::*flag) const {
        std::vector<FrameTick> out;
        std::copy_if(ticks.begin(), ticks.end(), std::back_inserter(out), [&](const FrameTick& t) { return t.*flag; });
        return out;
    }

    TimecodeEngine engine;
    std::vector<FrameTick> ticks;
    std::vector<LockState> states;
};

// White noise of a fixed seed added to `code` at `snrDB` (the code's RMS over the noise's).
std::vector<float> withNoise(std::vector<float> code, double snrDB) {
    double power = 0;
    for (const float x : code) power += static_cast<double>(x) * x;
    const double noiseRMS = std::sqrt(power / static_cast<double>(code.size())) / std::pow(10.0, snrDB / 20.0);
    std::mt19937 random(44);
    std::normal_distribution<float> noise(0.0f, static_cast<float>(noiseRMS));
    for (float& x : code) x += noise(random);
    return code;
}

// The label of word `k` of code that began at `start` (and ran backwards from it when `reverse`).
Timecode labelOfWord(int k, FrameRate rate, const Timecode& start, bool reverse) {
    return Timecode::fromFrameNumber(start.frameNumber(rate) + (reverse ? -k : k), rate);
}

// Ticks whose label or label count the code does not have at their position, over every tick of
// a run of code that began at `start` on the first sample (and ran backwards from it when
// `reverse`).
int wrongLabels(const std::vector<FrameTick>& ticks, FrameRate rate, const Timecode& start, double frameSamples,
                bool reverse = false) {
    int wrong = 0;
    for (const FrameTick& tick : ticks) {
        const auto k = static_cast<int>(std::lround(tick.startSample / frameSamples));
        if (tick.tc != labelOfWord(k, rate, start, reverse) || tick.rate.nominal() != rate.nominal()) ++wrong;
    }
    return wrong;
}

TEST(TimecodeEngine, LocksOnTheThirdFrameInSequence) {
    const Timecode start{1, 0, 0, 0};
    LTCSignal signal(rate48k);
    signal.words(start, 50, FrameRate::fps25);

    std::vector<LTCFrame> decoded;
    LTCDecoder decoder(rate48k);
    decoder.process(signal.samples(), [&](const LTCEvent& e) { decoded.push_back(e.frame); });
    ASSERT_GE(decoded.size(), 3u);

    EngineRun run;
    run.feed(signal.samples());
    ASSERT_FALSE(run.ticks.empty());
    // The first word's sync is the first sync seen; words 1 and 2 bring it to locking, word 3 locks.
    EXPECT_NE(std::find(run.states.begin(), run.states.end(), LockState::locking), run.states.end());
    const FrameTick& first = run.ticks.front();
    EXPECT_TRUE(first.restart);
    EXPECT_FALSE(first.flywheel);
    EXPECT_EQ(decoded[2].tc, (Timecode{1, 0, 0, 3}));
    EXPECT_EQ(first.tc, (Timecode{1, 0, 0, 5}));  // two frames after the decoded label
    EXPECT_EQ(first.rate, FrameRate::fps25);
    EXPECT_NEAR(first.startSample, static_cast<double>(decoded[2].endSample) + 1920.0, 1.0);
    EXPECT_NEAR(first.frameLen, 1920.0, 1.0);

    for (std::size_t i = 1; i < run.ticks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(run.ticks[i].restart);
        EXPECT_FALSE(run.ticks[i].flywheel);
        EXPECT_EQ(run.ticks[i].tc, run.ticks[i - 1].tc.next(FrameRate::fps25));
        EXPECT_NEAR(run.ticks[i].startSample - run.ticks[i - 1].startSample, 1920.0, 2.0);
    }
    const EngineSnapshot& s = run.engine.snapshot();
    EXPECT_EQ(s.state, LockState::running);
    EXPECT_EQ(s.tc, run.ticks.back().tc.previous(FrameRate::fps25));  // the frame now playing
    EXPECT_EQ(s.rate, FrameRate::fps25);
    EXPECT_NEAR(*s.measuredFPS, 25.0, 0.01);
    EXPECT_EQ(s.quality, 1.0);
    EXPECT_EQ(s.badFrames, 0);
    EXPECT_GT(s.peakDB, -7.0);
}

TEST(TimecodeEngine, ReportsPulledDownRatesOnlyAfterSixteenLengths) {
    struct Row {
        FrameRate sent;
        FrameRate early;
    };
    for (const Row& row : {Row{FrameRate::fps2997, FrameRate::fps30}, Row{FrameRate::fps23976, FrameRate::fps24}}) {
        SCOPED_TRACE(std::string(row.sent.label()));
        LTCSignal early(rate48k);
        early.words({2, 0, 0, 0}, 8, row.sent);
        EngineRun run;
        run.feed(early.samples());
        EXPECT_EQ(run.engine.snapshot().rate, row.early);

        LTCSignal later(rate48k);
        later.words({2, 0, 0, 8}, 40, row.sent);
        run.feed(later.samples());
        EXPECT_EQ(run.engine.snapshot().rate, row.sent);
        EXPECT_EQ(run.ticksWhere(&FrameTick::restart).size(), 1u);  // 29.97 and 30 share labels: no unlock
    }
}

TEST(TimecodeEngine, PredictsOneFrameForOneDamagedWordAndContinuesWithoutRestart) {
    LTCSignal signal(rate48k);
    signal.words({1, 0, 0, 0}, 20, FrameRate::fps25)
        .word(Timecode{25, 0, 0, 20}, FrameRate::fps25)  // hours 25: a damaged word
        .words({1, 0, 0, 21}, 10, FrameRate::fps25);
    EngineRun run;
    run.feed(signal.samples(), 64);

    const auto predicted = run.ticksWhere(&FrameTick::flywheel);
    ASSERT_EQ(predicted.size(), 1u);
    EXPECT_EQ(predicted[0].tc, (Timecode{1, 0, 0, 22}));
    EXPECT_NE(std::find(run.states.begin(), run.states.end(), LockState::flywheel), run.states.end());
    EXPECT_EQ(run.ticksWhere(&FrameTick::restart).size(), 1u);
    for (std::size_t i = 1; i < run.ticks.size(); ++i) EXPECT_EQ(run.ticks[i].tc, run.ticks[i - 1].tc.next(FrameRate::fps25));
    EXPECT_EQ(run.engine.snapshot().dropouts, 1);
    EXPECT_EQ(run.engine.snapshot().badFrames, 1);
    EXPECT_EQ(run.engine.snapshot().state, LockState::running);
}

TEST(TimecodeEngine, FlywheelsForItsAllowanceThenUnlocksAndRelocksWithRestart) {
    LTCSignal signal(rate48k);
    signal.words({1, 0, 0, 0}, 20, FrameRate::fps25).silence(1.0);
    EngineRun run(5);
    run.feed(signal.samples());
    const auto predicted = run.ticksWhere(&FrameTick::flywheel);
    ASSERT_EQ(predicted.size(), 5u);
    EXPECT_EQ(run.ticks.back().tc, predicted.back().tc);
    EXPECT_EQ(run.engine.snapshot().dropouts, 1);
    const LockState unlocked = run.engine.snapshot().state;
    EXPECT_TRUE(unlocked == LockState::noCode || unlocked == LockState::noSignal);

    const std::size_t before = run.ticks.size();
    LTCSignal again(rate48k);
    again.words({3, 0, 0, 0}, 10, FrameRate::fps25);
    run.feed(again.samples());
    ASSERT_GT(run.ticks.size(), before);
    EXPECT_TRUE(run.ticks[before].restart);
    EXPECT_EQ(run.engine.snapshot().state, LockState::running);
}

TEST(TimecodeEngine, WithNoFlywheelTheFirstOverdueWordUnlocks) {
    LTCSignal signal(rate48k);
    signal.words({1, 0, 0, 0}, 10, FrameRate::fps25).silence(0.2);
    EngineRun run(0);
    run.feed(signal.samples());
    EXPECT_TRUE(run.ticksWhere(&FrameTick::flywheel).empty());
    EXPECT_EQ(run.engine.snapshot().dropouts, 1);
    EXPECT_NE(run.engine.snapshot().state, LockState::running);
}

// Noise that damages words damages several in a row alike, and two such words would pass for a
// jump: where words were unreadable just before, a jump takes a third word. Code with the
// polarity bit and code without it alike.
TEST(TimecodeEngine, AcceptsAJumpFromItsSecondWordOrAmidDamageFromItsThird) {
    struct Row {
        int damaged;  // unreadable words among the sixteen before the jump
        Timecode firstTick;
    };
    for (const bool polarityBit : {true, false}) {
        for (const Row& row : {Row{0, {5, 0, 0, 3}}, Row{1, {5, 0, 0, 3}}, Row{2, {5, 0, 0, 4}}}) {
            SCOPED_TRACE(::testing::Message() << row.damaged << " damaged" << (polarityBit ? "" : " without the polarity bit"));
            LTCSignal signal(rate48k, polarityBit);
            Timecode tc{1, 0, 0, 0};
            for (int word = 0; word < 20; ++word, tc = tc.next(FrameRate::fps25)) {
                const bool damaged = (word == 12 && row.damaged >= 1) || (word == 16 && row.damaged >= 2);
                signal.word(damaged ? Timecode{25, tc.m, tc.s, tc.f} : tc, FrameRate::fps25);
            }
            signal.words({5, 0, 0, 0}, 10, FrameRate::fps25);
            EngineRun run;
            run.feed(signal.samples(), 64);
            const auto restarts = run.ticksWhere(&FrameTick::restart);
            ASSERT_EQ(restarts.size(), 2u);
            // Confirmed by 05:00:00:01 (or :02), two frames ahead.
            EXPECT_EQ(restarts[1].tc, row.firstTick);
            EXPECT_EQ(run.engine.snapshot().jumps, 1);
            // The damaged words and the new time's words that waited.
            EXPECT_EQ(run.engine.snapshot().badFrames, row.damaged + row.firstTick.f - 2);
            EXPECT_EQ(run.engine.snapshot().state, LockState::running);
        }
    }
}

// Words damaged alike in a row look like a jump. From a source that sets the polarity bit, a word
// with an odd count of ones is damaged, and the damage asks for a third word; from a source that
// leaves the bit at 0, such words are its own and the jump is taken from the second.
TEST(TimecodeEngine, TakesAJumpFromOddWordsOnlyWhereTheSourceLeavesThePolarityBitAt0) {
    struct Row {
        bool polarityBit;
        Timecode firstTick;
    };
    for (const Row& row : {Row{true, {5, 0, 0, 11}}, Row{false, {5, 0, 0, 8}}}) {
        SCOPED_TRACE(row.polarityBit ? "with the polarity bit" : "without the polarity bit");
        LTCSignal signal(rate48k, row.polarityBit);
        signal.words({1, 0, 0, 0}, 20, FrameRate::fps25);
        for (const Timecode& tc : {Timecode{5, 0, 0, 5}, Timecode{5, 0, 0, 6}}) {
            LTCWord bits = signal.bits(tc, FrameRate::fps25);
            if (row.polarityBit) bits[59] ^= 1;
            ASSERT_EQ(std::accumulate(bits.begin(), bits.end(), 0) % 2, 1);
            signal.word(bits, 25.0);
        }
        signal.words({5, 0, 0, 7}, 10, FrameRate::fps25);
        EngineRun run;
        run.feed(signal.samples());
        const auto restarts = run.ticksWhere(&FrameTick::restart);
        ASSERT_EQ(restarts.size(), 2u);
        // With the bit: confirmed by 05:00:00:09 after :07 and :08.
        EXPECT_EQ(restarts[1].tc, row.firstTick);
        EXPECT_EQ(run.engine.snapshot().jumps, 1);
    }
}

TEST(TimecodeEngine, CarriesANewLabelCountFromTheSecondWordThatShowsIt) {
    LTCSignal signal(rate48k);
    signal.words({1, 0, 0, 0}, 50, FrameRate::fps25).words({1, 0, 2, 0}, 90, FrameRate::fps30);
    EngineRun run;
    run.feed(signal.samples());
    const auto restarts = run.ticksWhere(&FrameTick::restart);
    ASSERT_EQ(restarts.size(), 2u);
    // The word 01:00:02:25 is the first that 25 fps cannot have, and might be a damaged one;
    // 01:00:02:26 confirms the count, and its tick is two frames on.
    EXPECT_EQ(restarts[1].tc, (Timecode{1, 0, 2, 28}));
    EXPECT_EQ(restarts[1].rate, FrameRate::fps30);
    // Until that word the code is 25 fps as far as anyone can tell, and the unconfirmed word is
    // bridged by one frame predicted at 25; from the second word on, 30.
    const auto predicted = run.ticksWhere(&FrameTick::flywheel);
    ASSERT_EQ(predicted.size(), 1u);
    EXPECT_EQ(predicted[0].rate, FrameRate::fps25);
    bool changed = false;
    for (std::size_t i = 1; i < run.ticks.size(); ++i) {
        const FrameTick& tick = run.ticks[i];
        SCOPED_TRACE(tick.tc.text(false));
        changed = changed || tick.restart;
        EXPECT_EQ(tick.rate.nominal(), changed ? 30 : 25);
        if (!tick.restart) {
            EXPECT_EQ(tick.tc, run.ticks[i - 1].tc.next(tick.rate));
        }
    }
    EXPECT_EQ(run.engine.snapshot().rate, FrameRate::fps30);
    EXPECT_EQ(run.engine.snapshot().state, LockState::running);
}

TEST(TimecodeEngine, KeepsRunningWhenThirtyBecomesTwentyNineNinetySeven) {
    LTCSignal signal(rate48k);
    signal.words({1, 0, 0, 0}, 60, FrameRate::fps30).words({1, 0, 2, 0}, 90, FrameRate::fps2997);
    EngineRun run;
    run.feed(signal.samples());
    EXPECT_EQ(run.ticksWhere(&FrameTick::restart).size(), 1u);
    EXPECT_EQ(run.engine.snapshot().rate, FrameRate::fps2997);
    EXPECT_EQ(run.engine.snapshot().state, LockState::running);
}

TEST(TimecodeEngine, FollowsReversedCodeBackwards) {
    LTCSignal signal(rate48k);
    LTCWord bits{};
    Timecode tc{1, 0, 0, 10};
    for (int i = 0; i < 30; ++i) {
        bits = LTCRenderer::frameBits(tc, FrameRate::fps25);
        std::reverse(bits.begin(), bits.end());
        signal.word(bits, 25.0);
        tc = tc.previous(FrameRate::fps25);
    }
    EngineRun run;
    run.feed(signal.samples());
    ASSERT_FALSE(run.ticks.empty());
    for (std::size_t i = 1; i < run.ticks.size(); ++i) {
        EXPECT_TRUE(run.ticks[i].reverse);
        EXPECT_EQ(run.ticks[i].tc, run.ticks[i - 1].tc.previous(FrameRate::fps25));
    }
    EXPECT_TRUE(run.engine.snapshot().reverse);
}

// Code in pieces played one after the other (a jump, a new rate or a new direction where one piece
// meets the next), with a stretch of it silenced or not, and what a reader should tick in it.
class SplicedCode {
public:
    enum class Generator {
        libltc,
        libltcWithoutPolarityBit,  // LTC_NO_PARITY: about half the words have an odd count of ones
        testSignal,                // the built-in test signal's encoder, switched from piece to piece
    };
    struct Piece {
        FrameRate rate;
        Timecode start;
        int words = 0;
        bool reverse = false;
        // Words of the piece that no reader can tell from the code before it: a new count shows
        // only in a frame number the old count cannot have, or where a second ends early.
        int alike = 0;
    };
    struct DropOut {
        double at = 0;  // seconds from the start
        double seconds = 0;
    };

    SplicedCode(std::vector<Piece> pieces, DropOut dropOut, Generator generator) : pieces_(std::move(pieces)), dropOut_(dropOut) {
        if (generator == Generator::testSignal) {
            renderTestSignal();
        } else {
            encodeWithLibltc(generator == Generator::libltc);
        }
        const auto from = std::min(samples_.size(), static_cast<std::size_t>(dropOut.at * rate48k));
        const auto to = std::min(samples_.size(), static_cast<std::size_t>((dropOut.at + dropOut.seconds) * rate48k));
        std::fill(samples_.begin() + static_cast<std::ptrdiff_t>(from), samples_.begin() + static_cast<std::ptrdiff_t>(to), 0.0f);
    }

    const std::vector<float>& samples() const { return samples_; }
    FrameRate lastRate() const { return pieces_.back().rate; }

    // Ticks whose label or count the code does not have where they start. Where a piece begins,
    // the two frames ticked from words before it and the one predicted while its first telling
    // word awaits the second are no reader's to know, nor are its words alike the old code.
    int wrongTicks(const std::vector<FrameTick>& ticks) const {
        int wrong = 0;
        for (const FrameTick& tick : ticks) {
            const auto [p, k] = frameOf(tick);
            const Piece& piece = pieces_[p];
            if (p > 0 && k < unknowable(piece)) continue;
            const Timecode label = labelOfWord(k, piece.rate, piece.start, piece.reverse);
            if (tick.tc != label || tick.rate.nominal() != piece.rate.nominal() || tick.rate.isDrop() != piece.rate.isDrop()) {
                ++wrong;
            }
        }
        return wrong;
    }

    // Frames of the code from the first tick on that got none, but where the splices leave them
    // unknowable and where a drop-out longer than the flywheel bridges lets the engine unlock.
    int untickedFrames(const std::vector<FrameTick>& ticks, int flywheelFrames) const {
        std::set<std::pair<std::size_t, int>> ticked;
        for (const FrameTick& tick : ticks) ticked.insert(frameOf(tick));
        if (ticked.empty()) return 0;
        int unticked = 0;
        for (std::size_t p = ticked.begin()->first; p < pieces_.size(); ++p) {
            const Piece& piece = pieces_[p];
            const double frameSamples = rate48k / piece.rate.exact();
            for (int k = p == ticked.begin()->first ? ticked.begin()->second : unknowable(piece); k < piece.words; ++k) {
                const double second = (firstSamples_[p] + k * frameSamples) / rate48k;
                // Relocking takes the word the silence cut, the first sync word after it and three words.
                const bool relocking = dropOut_.seconds * piece.rate.exact() > flywheelFrames && second >= dropOut_.at &&
                                       second < dropOut_.at + dropOut_.seconds + 6 / piece.rate.exact();
                if (!relocking && !ticked.contains({p, k})) ++unticked;
            }
        }
        return unticked;
    }

private:
    static int unknowable(const Piece& piece) { return piece.alike + 3; }

    void encodeWithLibltc(bool polarityBit) {
        for (const Piece& piece : pieces_) {
            firstSamples_.push_back(static_cast<double>(samples_.size()));
            auto code = testkit::LibLTC::encode(rate48k, piece.rate, piece.start, piece.words,
                                                {.reverse = piece.reverse, .polarityBit = polarityBit});
            // Every bit begins with a transition: a piece that would begin on the level the one
            // before ended on is played inverted, as a generator that jumps would go on.
            if (!samples_.empty() && (samples_.back() > 0) == (code.front() > 0)) {
                for (float& x : code) x = -x;
            }
            samples_.insert(samples_.end(), code.begin(), code.end());
        }
    }

    // One encoder for the whole code: each piece's rate, start and direction are set while the
    // last word of the piece before is sent, which then ends at the new speed.
    void renderTestSignal() {
        LTCEncoder encoder(rate48k, pieces_.front().rate, pieces_.front().start, 0.5f);
        float sample = 0;
        const auto renderSample = [&] {
            encoder.render(std::span<float>(&sample, 1));
            samples_.push_back(sample);
        };
        std::int64_t words = 0;
        for (std::size_t p = 0; p < pieces_.size(); ++p) {
            const Piece& piece = pieces_[p];
            encoder.setRate(piece.rate);
            encoder.jump(piece.start);
            encoder.setReverse(piece.reverse);
            for (int k = 0; k < piece.words; ++k) {
                // A word is built as its first sample is rendered.
                do {
                    renderSample();
                } while (encoder.frameCount() == words);
                ++words;
                if (k == 0) firstSamples_.push_back(static_cast<double>(samples_.size() - 1));
            }
        }
        while (true) {
            renderSample();
            if (encoder.frameCount() > words) break;
        }
        samples_.pop_back();  // the first sample of a word beyond the code
    }

    // The piece and its frame where a tick starts.
    std::pair<std::size_t, int> frameOf(const FrameTick& tick) const {
        std::size_t p = pieces_.size() - 1;
        while (p > 0 && tick.startSample < firstSamples_[p] - 0.5 * rate48k / pieces_[p].rate.exact()) --p;
        const double frameSamples = rate48k / pieces_[p].rate.exact();
        return {p, static_cast<int>(std::lround((tick.startSample - firstSamples_[p]) / frameSamples))};
    }

    std::vector<Piece> pieces_;
    DropOut dropOut_;
    std::vector<float> samples_;
    std::vector<double> firstSamples_;
};

// A generator that leaves the polarity bit at 0 sends about half its words with an odd count of
// ones, and so does the built-in test signal: their code is followed exactly as libltc's code
// with the bit, every frame ticked with the code's own label and count, but where no reader can
// know them; the ticks are compared frame by frame.
TEST(TimecodeEngine, FollowsCodeWithOrWithoutThePolarityBitAlike) {
    using Piece = SplicedCode::Piece;
    using Generator = SplicedCode::Generator;
    struct Row {
        const char* condition;
        std::vector<Piece> pieces;
        SplicedCode::DropOut dropOut{};
    };
    const Timecode one{1, 0, 0, 0};
    const Timecode changeAt{1, 0, 2, 0};
    const std::vector<Row> rows = {
        {"23.976", {{FrameRate::fps23976, one, 100}}},
        {"24", {{FrameRate::fps24, one, 100}}},
        {"25", {{FrameRate::fps25, one, 100}}},
        {"29.97", {{FrameRate::fps2997, one, 100}}},
        {"30", {{FrameRate::fps30, one, 100}}},
        {"29.97 DF over a minute that drops labels", {{FrameRate::fps2997df, {1, 0, 59, 0}, 100}}},
        {"29.97 DF over a tenth minute", {{FrameRate::fps2997df, {1, 9, 59, 0}, 100}}},
        {"a jump", {{FrameRate::fps25, one, 50}, {FrameRate::fps25, {5, 0, 0, 0}, 75}}},
        {"a jump back at 29.97 DF", {{FrameRate::fps2997df, {1, 0, 59, 0}, 60}, {FrameRate::fps2997df, {0, 59, 0, 4}, 90}}},
        {"25 to 30", {{FrameRate::fps25, one, 50}, {FrameRate::fps30, changeAt, 90, false, 25}}},
        {"30 to 25", {{FrameRate::fps30, one, 60}, {FrameRate::fps25, changeAt, 75, false, 25}}},
        {"25 to 24", {{FrameRate::fps25, one, 50}, {FrameRate::fps24, changeAt, 72, false, 24}}},
        {"24 to 25", {{FrameRate::fps24, one, 48}, {FrameRate::fps25, changeAt, 75, false, 24}}},
        {"30 to 29.97 DF", {{FrameRate::fps30, one, 60}, {FrameRate::fps2997df, changeAt, 90}}},
        {"29.97 DF to 25", {{FrameRate::fps2997df, one, 60}, {FrameRate::fps25, changeAt, 75, false, 25}}},
        {"backwards", {{FrameRate::fps25, {1, 0, 10, 5}, 75, true}}},
        {"forwards, then back", {{FrameRate::fps25, one, 50}, {FrameRate::fps25, {1, 0, 1, 24}, 50, true}}},
        {"a drop-out the flywheel bridges", {{FrameRate::fps25, one, 100}}, {2.0, 0.2}},
        {"a drop-out longer than the flywheel", {{FrameRate::fps2997df, {1, 0, 59, 0}, 150}}, {1.5, 1.0}},
    };
    for (const Row& row : rows) {
        std::vector<FrameTick> libltcTicks;
        for (const Generator generator : {Generator::libltc, Generator::libltcWithoutPolarityBit, Generator::testSignal}) {
            SCOPED_TRACE(::testing::Message() << row.condition
                                              << (generator == Generator::libltc                     ? " from libltc"
                                                  : generator == Generator::libltcWithoutPolarityBit ? " from libltc without the polarity bit"
                                                                                                     : " from the test signal"));
            const SplicedCode code(row.pieces, row.dropOut, generator);
            EngineRun run;
            run.feed(code.samples());
            ASSERT_FALSE(run.ticks.empty());
            EXPECT_EQ(code.wrongTicks(run.ticks), 0);
            EXPECT_EQ(code.untickedFrames(run.ticks, run.engine.flywheelFrames()), 0);
            EXPECT_EQ(run.engine.snapshot().rate, code.lastRate());
            if (generator == Generator::libltc) {
                libltcTicks = run.ticks;
                continue;
            }
            ASSERT_EQ(run.ticks.size(), libltcTicks.size());
            for (std::size_t i = 0; i < run.ticks.size(); ++i) {
                SCOPED_TRACE(libltcTicks[i].tc.text(libltcTicks[i].rate.isDrop()));
                EXPECT_EQ(run.ticks[i].tc, libltcTicks[i].tc);
                EXPECT_EQ(run.ticks[i].rate.nominal(), libltcTicks[i].rate.nominal());
                EXPECT_EQ(run.ticks[i].rate.isDrop(), libltcTicks[i].rate.isDrop());
                EXPECT_EQ(run.ticks[i].restart, libltcTicks[i].restart);
                EXPECT_EQ(run.ticks[i].flywheel, libltcTicks[i].flywheel);
                // The test signal's words differ in shape, and the last before a new rate is sent
                // at the new speed: its frames stand, and its pulled-down rates are measured, as
                // its own code has them.
                if (generator == Generator::libltcWithoutPolarityBit) {
                    EXPECT_EQ(run.ticks[i].rate, libltcTicks[i].rate);
                    EXPECT_NEAR(run.ticks[i].startSample, libltcTicks[i].startSample, 1.0);
                }
            }
        }
    }
}

TEST(TimecodeEngine, TellsSilenceFromNoiseWithoutCode) {
    EngineRun silent;
    silent.feed(std::vector<float>(48000, 0.0f));
    EXPECT_EQ(silent.engine.snapshot().state, LockState::noSignal);
    EXPECT_EQ(silent.engine.snapshot().peakDB, -120.0);
    EXPECT_EQ(silent.engine.snapshot().quality, std::nullopt);
    EXPECT_EQ(silent.engine.snapshot().rate, std::nullopt);

    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.1f, 0.1f);
    std::vector<float> hiss(48000);
    for (float& x : hiss) x = noise(random);
    EngineRun noisy;
    noisy.feed(hiss);
    EXPECT_EQ(noisy.engine.snapshot().state, LockState::noCode);
    EXPECT_GT(noisy.engine.snapshot().peakDB, -60.0);
    EXPECT_TRUE(noisy.ticks.empty());
}

TEST(TimecodeEngine, SilenceWhileUnlockedEmptiesTheOutcomeHistoryButKeepsCounters) {
    LTCSignal signal(rate48k);
    signal.words({1, 0, 0, 0}, 20, FrameRate::fps25).silence(3.0);
    EngineRun run(2);
    run.feed(signal.samples());
    EXPECT_EQ(run.engine.snapshot().state, LockState::noSignal);
    EXPECT_EQ(run.engine.snapshot().quality, std::nullopt);
    EXPECT_GT(run.engine.snapshot().goodFrames, 0);
}

TEST(TimecodeEngine, ResetCountersClearsStatisticsUntilEightNewOutcomes) {
    LTCSignal signal(rate48k);
    signal.words({1, 0, 0, 0}, 20, FrameRate::fps25).word(Timecode{1, 0, 60, 0}, FrameRate::fps25).words({1, 0, 0, 21}, 10,
                                                                                                         FrameRate::fps25);
    EngineRun run;
    run.feed(signal.samples());
    ASSERT_GT(run.engine.snapshot().badFrames, 0);
    run.engine.resetCounters();
    EXPECT_EQ(run.engine.snapshot().goodFrames, 0);
    EXPECT_EQ(run.engine.snapshot().badFrames, 0);
    EXPECT_EQ(run.engine.snapshot().jumps, 0);
    EXPECT_EQ(run.engine.snapshot().dropouts, 0);
    EXPECT_EQ(run.engine.snapshot().quality, std::nullopt);

    LTCSignal more(rate48k);
    more.words({1, 0, 1, 6}, 7, FrameRate::fps25);
    run.feed(more.samples(), 1920);
    EXPECT_EQ(run.engine.snapshot().quality, std::nullopt);
    LTCSignal eighth(rate48k);
    eighth.words({1, 0, 1, 13}, 2, FrameRate::fps25);
    run.feed(eighth.samples(), 1920);
    EXPECT_EQ(run.engine.snapshot().quality, 1.0);
}

// Code played off its speed: the label count must come from the frame numbers, never from a
// measured length that lies nearer another rate.
TEST(TimecodeEngine, KeepsTheRateOfCodePlayedOffItsSpeedAndTicksEveryFrameWithItsLabel) {
    const FrameRate rates[] = {FrameRate::fps25, FrameRate::fps2997df, FrameRate::fps30};
    const double speeds[] = {0.75, 0.8, 0.9, 1.1, 1.25, 1.4, 1.5};
    for (const FrameRate rate : rates) {
        for (const double speed : speeds) {
            // Starting late in a second, as code may start anywhere, so that its numbers show
            // the count within the first words read (30 fps at 0.8x cannot be told from 24 fps
            // before its frame :24).
            const Timecode start{1, 0, 0, rate.nominal() - 8};
            const int words = 3 * rate.nominal();
            SCOPED_TRACE(::testing::Message() << rate.label() << " at " << speed << "x");
            EngineRun run;
            run.feed(testkit::LibLTC::encode(rate48k, rate, start, words, {.speed = speed}));
            ASSERT_FALSE(run.ticks.empty());

            const double frameSamples = rate48k / (rate.exact() * speed);
            EXPECT_EQ(run.ticksWhere(&FrameTick::restart).size(), 1u);
            EXPECT_TRUE(run.ticksWhere(&FrameTick::flywheel).empty());
            int mislabelled = 0;
            for (std::size_t i = 0; i < run.ticks.size(); ++i) {
                const FrameTick& tick = run.ticks[i];
                EXPECT_EQ(tick.rate, rate) << tick.tc.text(false);
                if (i > 0 && tick.tc != run.ticks[i - 1].tc.next(rate)) ++mislabelled;
                // Word k of the code begins k frames after the first sample.
                const auto k = static_cast<int>(std::lround(tick.startSample / frameSamples));
                if (tick.tc != labelOfWord(k, rate, start, false)) ++mislabelled;
                EXPECT_NEAR(tick.frameLen, frameSamples, frameSamples * 0.005);
            }
            EXPECT_EQ(mislabelled, 0);
            EXPECT_GE(run.ticks.size(), static_cast<std::size_t>(words - 12));
            EXPECT_EQ(run.engine.snapshot().rate, rate);
        }
    }
}

TEST(TimecodeEngine, LocksOnCodeOffItsSpeedOnceItsNumbersShowTheCount) {
    struct Row {
        FrameRate rate;
        double speed;
        Timecode firstTick;  // the first word that shows the count, two frames on
    };
    const Row rows[] = {
        {FrameRate::fps25, 1.25, {1, 0, 1, 2}},  // the second after :24 shows 25
        {FrameRate::fps25, 0.8, {1, 0, 1, 2}},
        {FrameRate::fps30, 1.4, {1, 0, 0, 27}},  // :25 shows 30
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.rate.label() << " at " << row.speed << "x");
        EngineRun run;
        run.feed(testkit::LibLTC::encode(rate48k, row.rate, {1, 0, 0, 0}, 60, {.speed = row.speed}));
        ASSERT_FALSE(run.ticks.empty());
        EXPECT_EQ(run.ticks.front().tc, row.firstTick);
        for (std::size_t i = 1; i < run.ticks.size(); ++i) EXPECT_EQ(run.ticks[i].tc, run.ticks[i - 1].tc.next(row.rate));
    }
}

// An interval across a missed word is two or more frames; it must not enter the measured length,
// also where it would pass for one frame of another rate (two frames of 29.97 at 1.25x are one
// frame of 18.7 fps).
TEST(TimecodeEngine, MissedWordsLeaveTheFrameLengthAtItsMeasure) {
    constexpr FrameRate rate = FrameRate::fps2997df;
    for (const double speed : {1.0, 1.25}) {
        const double nominal = rate48k / (rate.exact() * speed);
        for (const int missed : {1, 2, 5}) {
            SCOPED_TRACE(::testing::Message() << missed << " missed at " << speed << "x");
            LTCSignal signal(rate48k);
            Timecode tc{1, 0, 0, 0};
            for (int word = 0; word < 150; ++word, tc = tc.next(rate)) {
                // Every 20th word and the `missed` - 1 after it arrive damaged (hours 25).
                const bool damaged = word >= 40 && word % 20 < missed;
                signal.word(LTCRenderer::frameBits(damaged ? Timecode{25, tc.m, tc.s, tc.f} : tc, rate), rate.exact() * speed);
            }
            EngineRun run;
            run.feed(signal.samples());
            ASSERT_FALSE(run.ticks.empty());
            EXPECT_EQ(run.ticksWhere(&FrameTick::restart).size(), 1u);
            EXPECT_EQ(run.ticksWhere(&FrameTick::flywheel).size(), static_cast<std::size_t>(missed * 6));
            for (std::size_t i = 0; i < run.ticks.size(); ++i) {
                SCOPED_TRACE(run.ticks[i].tc.text(true));
                if (i > 0) {
                    EXPECT_EQ(run.ticks[i].tc, run.ticks[i - 1].tc.next(rate));
                }
                EXPECT_NEAR(run.ticks[i].frameLen, nominal, nominal * 0.001);
            }
            EXPECT_EQ(run.engine.snapshot().rate, rate);
        }
    }
}

// With every block size, from one a tenth of a word long to one of four words, drop-outs are
// bridged by the same predicted frames and the code resumes without restarting.
TEST(TimecodeEngine, TicksTheSameFramesOverDropOutsWhateverTheBlockSize) {
    LTCSignal signal(rate48k);
    signal.words({1, 0, 0, 0}, 30, FrameRate::fps25)
        .word(Timecode{25, 0, 1, 5}, FrameRate::fps25)
        .words({1, 0, 1, 6}, 10, FrameRate::fps25)
        .word(Timecode{25, 0, 1, 16}, FrameRate::fps25)
        .word(Timecode{25, 0, 1, 17}, FrameRate::fps25)
        .words({1, 0, 1, 18}, 30, FrameRate::fps25);
    EngineRun reference;
    reference.feed(signal.samples(), 32);
    ASSERT_EQ(reference.ticksWhere(&FrameTick::flywheel).size(), 3u);
    ASSERT_EQ(reference.ticksWhere(&FrameTick::restart).size(), 1u);
    for (const std::size_t block : {64, 256, 1024, 2048, 4096, 8192}) {
        SCOPED_TRACE(::testing::Message() << "blocks of " << block);
        EngineRun run;
        run.feed(signal.samples(), block);
        ASSERT_EQ(run.ticks.size(), reference.ticks.size());
        for (std::size_t i = 0; i < run.ticks.size(); ++i) {
            EXPECT_EQ(run.ticks[i].tc, reference.ticks[i].tc);
            EXPECT_EQ(run.ticks[i].flywheel, reference.ticks[i].flywheel);
            EXPECT_EQ(run.ticks[i].restart, reference.ticks[i].restart);
            EXPECT_NEAR(run.ticks[i].startSample, reference.ticks[i].startSample, 0.5);
        }
        EXPECT_EQ(run.engine.snapshot().dropouts, 2);
    }
}

// Audio that never arrived (cycles the audio server skipped) moves the timeline on: the frames
// after the gap keep the positions they have in the code, and the flywheel covers the lost words.
TEST(TimecodeEngine, SkippedAudioKeepsTheFramesAtTheirPositions) {
    const auto code = testkit::LibLTC::encode(rate48k, FrameRate::fps25, {1, 0, 0, 0}, 60);
    const std::size_t gapAt = 40 * 1920 + 300;
    const std::size_t gap = 1024;
    EngineRun run;
    run.feed({code.begin(), code.begin() + static_cast<std::ptrdiff_t>(gapAt)});
    run.engine.skip(static_cast<std::int64_t>(gap), [&](const FrameTick& t) { run.ticks.push_back(t); });
    run.feed({code.begin() + static_cast<std::ptrdiff_t>(gapAt + gap), code.end()});

    ASSERT_FALSE(run.ticks.empty());
    EXPECT_EQ(run.ticksWhere(&FrameTick::restart).size(), 1u);
    EXPECT_EQ(run.ticksWhere(&FrameTick::flywheel).size(), 1u);
    for (std::size_t i = 0; i < run.ticks.size(); ++i) {
        const FrameTick& tick = run.ticks[i];
        SCOPED_TRACE(tick.tc.text(false));
        if (i > 0) {
            EXPECT_EQ(tick.tc, run.ticks[i - 1].tc.next(FrameRate::fps25));
        }
        const double frame = static_cast<double>(tick.tc.frameNumber(FrameRate::fps25) - Timecode{1, 0, 0, 0}.frameNumber(FrameRate::fps25));
        EXPECT_NEAR(tick.startSample, frame * 1920.0, 4.0);
    }
}

// A sample that is no number, or an infinite one (another program's output patched to the
// input), costs the rest of its block, not the code that follows nor the level meter.
TEST(TimecodeEngine, ReadsOnAfterASampleThatIsNoNumber) {
    const auto code = testkit::LibLTC::encode(rate48k, FrameRate::fps25, {1, 0, 0, 0}, 100);
    const std::size_t badAt = 30 * 1920 + 500;
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        std::vector<float> samples = code;
        samples[badAt] = bad;
        EngineRun run;
        run.feed(samples);
        const auto after = std::count_if(run.ticks.begin(), run.ticks.end(), [&](const FrameTick& tick) {
            return !tick.flywheel && tick.startSample > static_cast<double>(badAt);
        });
        EXPECT_GE(after, 60);
        EXPECT_EQ(run.engine.snapshot().state, LockState::running);
        EXPECT_TRUE(std::isfinite(run.engine.snapshot().peakDB));
    }
}

// Noise damages words, and a damaged word's frame digits may read as a number the rate cannot
// have or continue the clock under another count: that one word must not change the count. Nor
// may two words in a row that noise damaged alike jump the clock, from a source with the
// polarity bit or without it.
TEST(TimecodeEngine, NoisyCodeNeverGivesAWrongLabel) {
    constexpr int seconds = 12;
    for (const bool polarityBit : {true, false}) {
        for (const FrameRate rate : {FrameRate::fps25, FrameRate::fps2997df, FrameRate::fps30}) {
            const Timecode start{1, 0, 59, 0};
            const auto code = testkit::LibLTC::encode(rate48k, rate, start, seconds * rate.nominal(), {.polarityBit = polarityBit});
            for (const double snr : {20.0, 12.0, 9.0, 6.0, 3.0}) {
                SCOPED_TRACE(::testing::Message() << rate.label() << " at " << snr << " dB SNR"
                                                  << (polarityBit ? "" : " without the polarity bit"));
                EngineRun run;
                run.feed(withNoise(code, snr), 1024);
                EXPECT_EQ(wrongLabels(run.ticks, rate, start, rate48k / rate.exact()), 0);
                if (snr >= 12.0) {
                    EXPECT_GE(run.ticks.size(), static_cast<std::size_t>(seconds * rate.nominal() * 9 / 10));
                }
            }
        }
    }
}

// Backwards, a step inside a second (:24 to :23) says nothing of the count; only the step from
// :00 to the second before's last label does.
TEST(TimecodeEngine, ReverseCodeLocksWithItsCountFromEveryFrameOfASecond) {
    for (const bool polarityBit : {true, false}) {
        for (const FrameRate rate : {FrameRate::fps25, FrameRate::fps24}) {
            for (int f = 0; f < rate.nominal(); ++f) {
                const Timecode start{1, 0, 10, f};
                SCOPED_TRACE(::testing::Message() << rate.label() << " backwards from " << start.text(false)
                                                  << (polarityBit ? "" : " without the polarity bit"));
                EngineRun run;
                run.feed(testkit::LibLTC::encode(rate48k, rate, start, 2 * rate.nominal() + 5,
                                                 {.reverse = true, .polarityBit = polarityBit}));
                ASSERT_FALSE(run.ticks.empty());
                EXPECT_EQ(run.ticks.front().rate, rate);
                EXPECT_EQ(wrongLabels(run.ticks, rate, start, rate48k / rate.exact(), true), 0);
                EXPECT_EQ(run.ticksWhere(&FrameTick::restart).size(), 1u);
                EXPECT_TRUE(run.engine.snapshot().reverse);
            }
        }
    }
}

TEST(ClockLook, ColoursByLockStateAndArming) {
    EXPECT_EQ(ClockLook::of(LockState::running, false, false), ClockLook::running);
    EXPECT_EQ(ClockLook::of(LockState::flywheel, true, true), ClockLook::flywheel);
    EXPECT_EQ(ClockLook::of(LockState::noCode, true, true), ClockLook::lost);
    EXPECT_EQ(ClockLook::of(LockState::locking, true, false), ClockLook::idle);
    EXPECT_EQ(ClockLook::of(LockState::noSignal, false, true), ClockLook::idle);
}

}  // namespace
}  // namespace tickwell
