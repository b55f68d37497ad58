/*
 * Checks that verification accepts files just written and rejects altered ones. The fixture writes
 * a good file before each test, and the tests then read it as it is, replace it, or change its
 * bytes in place. Verification decodes the audio behind the 44-byte header and compares the frames
 * with the Spec, which is its one source for rate and sample rate. The file's first and last frame
 * may go unread, so the expected counts allow for both.
 */
#include <gtest/gtest.h>

#include "FileBytes.hpp"
#include "TempDir.hpp"
#include "ltcfile/LTCFile.hpp"

namespace tickwell {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testkit::readBytes;
using testkit::TempDir;
using testkit::writeBytes;

const auto never = [] { return false; };

// Two seconds at 25 fps and 48 kHz: every frame is exactly 1920 samples (5760 bytes) long, so
// frames can be cut, repeated and damaged by position.
class LTCFileVerifier : public ::testing::Test {
protected:
    static constexpr std::size_t frameBytes = 1920 * 3;

    void SetUp() override { LTCFile::write(spec, file, [](double) {}, never); }

    // Frames count from zero after the header, so frame 20 starts at 44 + 20 * 5760 = 115244. This
    // holds only for the fixture's rate and sample rate.
    static std::size_t frameAt(int k) { return 44 + static_cast<std::size_t>(k) * frameBytes; }

    LTCFile::Check verify() { return LTCFile::verify(spec, file, never); }

    // The folder must be declared before the path, whose initialiser uses it.
    TempDir folder;
    LTCFile::Spec spec{{1, 0, 0, 0}, FrameRate::fps25, 2, 48000, -18};
    std::filesystem::path file = folder / "a.wav";
};

TEST_F(LTCFileVerifier, PassesAFreshFileMissingOnlyItsFirstAndLastFrame) {
    const auto check = verify();
    EXPECT_TRUE(check.ok);
    EXPECT_EQ(check.first, (Timecode{1, 0, 0, 1}));
    EXPECT_EQ(check.last, (Timecode{1, 0, 1, 23}));
    // Two seconds at 25 fps are 50 frames, less the two at the ends.
    EXPECT_EQ(check.decoded, 48);
    EXPECT_EQ(check.bad, 0);
}

TEST_F(LTCFileVerifier, PassesFreshFilesAtEveryRateAndSampleRate) {
    for (FrameRate rate : FrameRate::allCases) {
        for (int sampleRate : {44100, 48000, 96000}) {
            // The two seconds cross 00:10:00:00, a minute at which drop-frame skips no numbers.
            const LTCFile::Spec s{{0, 9, 59, 0}, rate, 2, sampleRate, -24};
            LTCFile::write(s, file, [](double) {}, never);
            const auto check = LTCFile::verify(s, file, never);
            EXPECT_TRUE(check.ok) << rate.label() << " at " << sampleRate << ": " << check.decoded << " decoded, "
                                  << check.bad << " bad";
        }
    }
}

TEST_F(LTCFileVerifier, AllowsTheFirstOrLastFrameToBeReadToo) {
    // A file that is one frame longer on each side than the Spec: the Spec's first and last
    // frames are then reported, and the counts must match the smaller allowances.
    const LTCFile::Spec longer{{0, 59, 59, 24}, FrameRate::fps25, 2.08, 48000, -18};
    LTCFile::write(longer, file, [](double) {}, never);
    const auto check = verify();
    EXPECT_EQ(check.first, spec.start);
    EXPECT_EQ(check.last, spec.lastFrame());
    // 2.08 seconds are 52 frames, from 00:59:59:24 to 01:00:02:00. Without the outer two, the 50
    // frames of the fixture's Spec remain.
    EXPECT_EQ(check.decoded, 50);
    EXPECT_TRUE(check.ok);
}

TEST_F(LTCFileVerifier, FailsAFileWithADamagedMissingOrRepeatedFrame) {
    const Bytes good = readBytes(file);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    {
        // A frame has 80 bits of two cells, so a cell is 1920 / 160 = 12 samples and cell 33 is
        // the second half of bit 16. Inverting the bytes turns a sample v into -v - 1, which flips
        // the level at practically the same strength.
        Bytes damaged = good;
        // Invert one half-bit cell of frame 20's seconds field: a second transition in bit 16.
        for (std::size_t i = frameAt(20) + 33 * 12 * 3; i < frameAt(20) + 34 * 12 * 3; ++i) damaged[i] = ~damaged[i];
        cases.push_back({"damaged", damaged});
    }
    {
        Bytes missing(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(frameAt(20)));
        missing.insert(missing.end(), good.begin() + static_cast<std::ptrdiff_t>(frameAt(21)), good.end());
        cases.push_back({"missing", missing});
    }
    {
        Bytes repeated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(frameAt(21)));
        repeated.insert(repeated.end(), good.begin() + static_cast<std::ptrdiff_t>(frameAt(20)), good.end());
        cases.push_back({"repeated", repeated});
    }
    for (const Case& c : cases) {
        writeBytes(file, c.bytes);
        const auto check = verify();
        EXPECT_FALSE(check.ok) << c.what;
        // The changes begin at frame 20, so the start of the file still decodes and only the
        // overall result may fail.
        EXPECT_EQ(check.first, (Timecode{1, 0, 0, 1})) << c.what;
    }
}

TEST_F(LTCFileVerifier, FailsAFileOfAnotherRate) {
    LTCFile::Spec other = spec;
    // The file's frames are 1920 samples long, while 24 fps would need 2000.
    other.rate = FrameRate::fps24;
    EXPECT_FALSE(LTCFile::verify(other, file, never).ok);
}

TEST_F(LTCFileVerifier, FailsAnEmptyDataPartWithoutFrames) {
    const Bytes bytes = readBytes(file);
    writeBytes(file, Bytes(bytes.begin(), bytes.begin() + 44));
    const auto check = verify();
    // A file with no audio gives a failed check with empty times, not an exception.
    EXPECT_EQ(check, (LTCFile::Check{false, std::nullopt, std::nullopt, 0, 0}));
}

TEST_F(LTCFileVerifier, SkipsTheHeaderUnread) {
    Bytes bytes = readBytes(file);
    std::fill(bytes.begin(), bytes.begin() + 44, 0xFF);
    writeBytes(file, bytes);
    EXPECT_TRUE(verify().ok);
}

TEST_F(LTCFileVerifier, CancelsBeforeDecodingTheBlockJustRead) {
    int asked = 0;
    // The callback refuses at its second call. The count then shows that it is not asked again
    // once it has said yes.
    EXPECT_THROW(LTCFile::verify(spec, file, [&] { return ++asked == 2; }), LTCFile::Cancelled);
    EXPECT_EQ(asked, 2);
}

TEST_F(LTCFileVerifier, ThrowsWhenTheFileCannotBeOpened) {
    EXPECT_THROW(LTCFile::verify(spec, folder / "missing.wav", never), std::system_error);
}

}  // namespace
}  // namespace tickwell
