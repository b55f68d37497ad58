/*
 * Checks the writer from its arithmetic up to the file on disk. A Spec gives the frame count, the
 * signal turns that into samples and renders them in chunks, and the writer puts a WAV header
 * before the chunks, asking about cancellation and reporting progress for each second. The audio
 * grows in a hidden temporary file beside the target and takes the target's place only when
 * complete. A failed or cancelled write must therefore leave the old file as it was and no
 * temporary file behind.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <fstream>

#include "FileBytes.hpp"
#include "TempDir.hpp"
#include "ltcfile/LTCFile.hpp"
#include "ltcfile/LTCFileSignal.hpp"

namespace tickwell {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testkit::readBytes;
using testkit::TempDir;

LTCFile::Spec spec(FrameRate rate, double seconds, int sampleRate = 48000, Timecode start = {1, 0, 0, 0}, double dbfs = -18) {
    return {start, rate, seconds, sampleRate, dbfs};
}

// Writes without caring for progress; counts the progress calls.
int writeCounting(const LTCFile::Spec& s, const std::filesystem::path& target, std::vector<double>* values = nullptr) {
    int calls = 0;
    LTCFile::write(
        s, target,
        [&](double f) {
            ++calls;
            if (values) values->push_back(f);
        },
        [] { return false; });
    return calls;
}

// The top byte is cast before its shift because bytes promote to int, and a value of 0x80 or more
// would not fit there after moving 24 bits.
std::uint32_t le32(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Samples are 24-bit little-endian, and only the top byte carries the sign. For C1 E2 EF that
// gives -17 * 65536 + 226 * 256 + 193 = -1056063.
std::int32_t sampleAt(const Bytes& fileBytes, std::int64_t n) {
    const std::size_t at = 44 + static_cast<std::size_t>(n) * 3;
    return static_cast<std::int8_t>(fileBytes[at + 2]) * 65536 + fileBytes[at + 1] * 256 + fileBytes[at];
}

TEST(LTCFileSpec, CountsFramesAndNamesTheLastOneAcrossMidnightAndDropFrames) {
    struct Row {
        LTCFile::Spec spec;
        std::int64_t frames;
        Timecode last;
    };
    // Frame counts round to the nearest whole frame: 300 seconds at 23.976 are 7192.8, so 7193,
    // and 0.01 seconds at 30 are 0.3, so none. Timecode at 23.976 still counts 24 frames to a
    // second, so the last index 7192 is 299 seconds and 16 frames.
    const Row rows[] = {
        {spec(FrameRate::fps25, 300), 7500, {1, 4, 59, 24}},
        {spec(FrameRate::fps23976, 300), 7193, {1, 4, 59, 16}},
        {spec(FrameRate::fps2997df, 60, 48000, {0, 0, 59, 29}), 1798, {0, 1, 59, 28}},
        {spec(FrameRate::fps25, 2, 48000, {23, 59, 59, 24}), 50, {0, 0, 1, 23}},
        {spec(FrameRate::fps30, 0.01), 0, {0, 59, 59, 29}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.spec.rate.label()));
        EXPECT_EQ(row.spec.frames(), row.frames);
        // A Spec without frames has no last frame to compare.
        if (row.frames > 0) {
            EXPECT_EQ(row.spec.lastFrame(), row.last);
        }
    }
}

TEST(LTCFile, MaxSecondsKeepsTheByteCountInside32Bits) {
    EXPECT_EQ(LTCFile::maxSeconds(44100), 32461);
    EXPECT_EQ(LTCFile::maxSeconds(48000), 29824);
    EXPECT_EQ(LTCFile::maxSeconds(96000), 14911);
    for (int rate : {44100, 48000, 96000}) {
        // The larger of the two size fields is RIFF's, which counts the 36 header bytes after it
        // plus the data. At 48 kHz the limit gives 29824 * 144000 + 36 = 4294656036, just under
        // 4294967295.
        const auto samples = LTCFileSignal(spec(FrameRate::fps30, LTCFile::maxSeconds(rate), rate)).samples();
        EXPECT_LE(3 * samples + 36, 0xFFFFFFFFLL) << rate;
    }
}

TEST(LTCFileSignal, CountsSamplesRoundingTheLastCellUp) {
    struct Row {
        FrameRate rate;
        int sampleRate;
        double seconds;
        std::int64_t samples;
    };
    // Lengths follow from whole frames, not from the seconds asked: at 23.976 and 48 kHz a frame
    // is 2002 samples, and 7193 of them make 14400386, which is 386 more than 300 seconds.
    const Row rows[] = {
        {FrameRate::fps25, 48000, 300, 14'400'000},
        {FrameRate::fps23976, 48000, 300, 14'400'386},
        {FrameRate::fps24, 44100, 10, 441'000},
        {FrameRate::fps2997df, 96000, 1, 96'096},  // 30 frames of 3203.2 samples
    };
    for (const Row& row : rows) {
        EXPECT_EQ(LTCFileSignal(spec(row.rate, row.seconds, row.sampleRate)).samples(), row.samples) << row.rate.label();
    }
}

TEST(LTCFile, WavHeaderIsByteExactAndClampsItsSizes) {
    // The data size is 14400000 * 3 = 43200000, or 0x02932E00, and the RIFF size is 0x24 = 36
    // more. The byte rate 0x00023280 is 48000 * 3 = 144000.
    const Bytes expected{'R', 'I', 'F', 'F', 0x24, 0x2E, 0x93, 0x02, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                         16, 0, 0, 0, 1, 0, 1, 0, 0x80, 0xBB, 0, 0, 0x80, 0x32, 0x02, 0,
                         3, 0, 24, 0, 'd', 'a', 't', 'a', 0x00, 0x2E, 0x93, 0x02};
    const auto header = LTCFile::wavHeader(14'400'000, 48000);
    EXPECT_EQ(Bytes(header.begin(), header.end()), expected);

    // Three bytes each make 4294967298, three more than 32 bits can hold. Wrapped round, the data
    // size would read as 2, so both fields stop at their maximum.
    const auto huge = LTCFile::wavHeader(1'431'655'766, 48000);
    EXPECT_EQ(le32(Bytes(huge.begin(), huge.end()), 4), 0xFFFFFFFFu);
    EXPECT_EQ(le32(Bytes(huge.begin(), huge.end()), 40), 0xFFFFFFFFu);
}

TEST(LTCFileWriter, WritesFiveMinutesAt25fpsAsOneSecondChunks) {
    TempDir folder;
    const auto target = folder / "Song 1 LTC 01-00-00-00 25fps.wav";
    std::vector<double> progress;
    EXPECT_EQ(writeCounting(spec(FrameRate::fps25, 300), target, &progress), 300);
    // Exact equality is meant: the last report has to be 1.0 itself, not a sum that comes close.
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_DOUBLE_EQ(progress.front(), 1.0 / 300);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    EXPECT_EQ(std::filesystem::file_size(target), 43'200'044u);
    const Bytes bytes = readBytes(target);
    EXPECT_EQ(le32(bytes, 4), 43'200'036u);
    EXPECT_EQ(le32(bytes, 40), 43'200'000u);
    EXPECT_EQ(testkit::entryNames(folder.path()), std::vector<std::string>{target.filename().string()});
}

TEST(LTCFileWriter, StartsWithANegativeHalfCellAtTheLevelAsked) {
    TempDir folder;
    // Frame units 0: bits 0 and 1 are zeros, each one level for two 12-sample cells.
    writeCounting(spec(FrameRate::fps25, 1), folder / "a.wav");
    const Bytes bytes = readBytes(folder / "a.wav");
    EXPECT_EQ(Bytes(bytes.begin() + 44, bytes.begin() + 47), (Bytes{0xC1, 0xE2, 0xEF}));
    // The level is 8388607 * 10^(-18 / 20), about 1056063. At 25 fps and 48 kHz a cell is 12
    // samples, and a zero bit changes level only at its start, so bit 0 holds for 24 samples.
    for (int n = 0; n < 24; ++n) EXPECT_EQ(sampleAt(bytes, n), -1'056'063) << n;
    for (int n = 24; n < 48; ++n) EXPECT_EQ(sampleAt(bytes, n), 1'056'063) << n;
    EXPECT_EQ(Bytes(bytes.begin() + 44 + 24 * 3, bytes.begin() + 44 + 25 * 3), (Bytes{0x3F, 0x1D, 0x10}));

    writeCounting(spec(FrameRate::fps25, 1, 48000, {1, 0, 0, 0}, 0), folder / "full.wav");
    // Full level is symmetric: -8388607 is used and not -8388608, which has no positive
    // counterpart.
    EXPECT_EQ(sampleAt(readBytes(folder / "full.wav"), 0), -8'388'607);
}

TEST(LTCFileWriter, PutsEachTransitionOnTheFirstSampleAtOrAfterItsCellStart) {
    // 23.976 fps at 48 kHz: cells of 12.5125 samples start at 0, 12.51, 25.03, 37.54, 50.05,
    // 62.56, 75.08, 87.59, 100.1. Frame units 7 sends the bits 1, 1, 1, 0.
    TempDir folder;
    writeCounting(spec(FrameRate::fps23976, 1, 48000, {0, 0, 0, 7}), folder / "a.wav");
    const Bytes bytes = readBytes(folder / "a.wav");
    // Each pair is a first sample and the sign from there on. The zero bit has no transition in
    // its middle, so its run lasts from 76 to 101. The last pair only marks where that run ends.
    const std::vector<std::pair<int, int>> runs{{0, -1}, {13, 1}, {26, -1}, {38, 1}, {51, -1}, {63, 1}, {76, -1}, {101, 1}};
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
        for (int n = runs[i].first; n < runs[i + 1].first; ++n) EXPECT_EQ(sampleAt(bytes, n) > 0 ? 1 : -1, runs[i].second) << n;
    }
}

TEST(LTCFileSignal, KeepsEveryBitStartOnItsCellOverALongFile) {
    // Every bit starts with a transition, so the transitions at even cells show whether the cell
    // starts drift; no transition may fall anywhere but on a cell start.
    for (FrameRate rate : {FrameRate::fps2997, FrameRate::fps23976}) {
        const auto s = spec(rate, 600, 44100);
        LTCFileSignal signal(s);
        // A frame has 80 bits of two cells, hence 160. At 29.97 fps this gives about 9.2 samples,
        // so cell starts mostly fall between samples and a rounded length would soon drift.
        const double cellLength = 44100 / (rate.exact() * 160);
        std::vector<std::uint8_t> chunk(44100 * 3);
        // Position, cell and previous level live outside the chunk loop, because a cell can begin
        // in one chunk and end in the next.
        std::int64_t position = 0;
        std::int64_t cell = 0;
        std::int32_t previous = 0;
        int mismatches = 0;
        while (position < signal.samples()) {
            const auto count = std::min<std::int64_t>(44100, signal.samples() - position);
            // Each call renders the samples that follow those of the call before, so the chunks
            // must be taken in order and the last one cut to what remains.
            signal.render({chunk.data(), static_cast<std::size_t>(count) * 3});
            for (std::int64_t i = 0; i < count; ++i, ++position) {
                // The signal has two levels of opposite sign, so the top byte is enough to tell
                // them apart.
                const std::int32_t value = static_cast<std::int8_t>(chunk[i * 3 + 2]);
                while (static_cast<double>(cell + 1) * cellLength <= static_cast<double>(position)) ++cell;
                // The cell index is already the latest cell begun at this sample, so the sample is
                // a cell start exactly if rounding that start up gives its position.
                const bool cellStart = static_cast<std::int64_t>(std::ceil(static_cast<double>(cell) * cellLength)) == position;
                const bool changed = position == 0 || value != previous;
                // A change is wrong anywhere but on a cell start. No change is wrong at an even
                // cell, where a bit begins, but allowed at an odd one, where it means a zero bit.
                if (changed ? !cellStart : (cellStart && cell % 2 == 0)) ++mismatches;
                previous = value;
            }
        }
        EXPECT_EQ(mismatches, 0) << rate.label();
    }
}

TEST(LTCFileWriter, CarriesTheNextFrameAcrossDropsAndMidnight) {
    // The second frame's units and tens of seconds sit in bits 0-3 and 16-19 of its word; read
    // back through the verifier, which reports the file's frames from the second on.
    struct Row {
        FrameRate rate;
        Timecode start;
        Timecode second;
    };
    // At 29.97 DF the number after 00:00:59:29 is 00:01:00:02, and at 25 fps the day wraps to
    // zero.
    const Row rows[] = {
        {FrameRate::fps2997df, {0, 0, 59, 29}, {0, 1, 0, 2}},
        {FrameRate::fps25, {23, 59, 59, 24}, {0, 0, 0, 0}},
    };
    TempDir folder;
    for (const Row& row : rows) {
        const auto s = spec(row.rate, 1, 48000, row.start);
        writeCounting(s, folder / "a.wav");
        const auto check = LTCFile::verify(s, folder / "a.wav", [] { return false; });
        EXPECT_EQ(check.first, row.second) << row.rate.label();
        EXPECT_TRUE(check.ok);
    }
}

TEST(LTCFileWriter, WritesAnEmptyFileForAZeroFrameSpec) {
    TempDir folder;
    // A quarter of a frame rounds to none: no progress is reported, yet a valid header with a data
    // size of 0 is written.
    EXPECT_EQ(writeCounting(spec(FrameRate::fps25, 0.01), folder / "a.wav"), 0);
    const Bytes bytes = readBytes(folder / "a.wav");
    ASSERT_EQ(bytes.size(), 44u);
    EXPECT_EQ(le32(bytes, 4), 36u);
    EXPECT_EQ(le32(bytes, 40), 0u);
}

// Gives each test a target that already exists with three known bytes, so a changed, missing or
// half-written target shows at once.
class LTCFileReplacement : public ::testing::Test {
protected:
    void SetUp() override { testkit::writeBytes(target, old); }

    // The folder holds the target and nothing else.
    bool onlyTarget() const { return testkit::entryNames(folder.path()) == std::vector<std::string>{target.filename().string()}; }

    TempDir folder;
    std::filesystem::path target = folder / "Song LTC 01-00-00-00 25fps.wav";
    Bytes old{'o', 'l', 'd'};
};

TEST_F(LTCFileReplacement, KeepsTheOldFileUntilTheNewOneIsComplete) {
    int checked = 0;
    LTCFile::write(
        spec(FrameRate::fps25, 3), target,
        [&](double) {
            // This holds even in the last call, where progress is 1.0: the swap comes after the
            // final report.
            EXPECT_EQ(readBytes(target), old);
            // The new file grows in a hidden temporary file beside it.
            const std::vector<std::string> names = testkit::entryNames(folder.path());
            EXPECT_EQ(names.size(), 2u);
            EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& name) { return name.starts_with('.'); }), 1);
            ++checked;
        },
        [] { return false; });
    // Shows that the checks inside the callback really ran, once for each second.
    EXPECT_EQ(checked, 3);
    EXPECT_EQ(std::filesystem::file_size(target), 44u + 3 * 48000 * 3);
    EXPECT_TRUE(onlyTarget());
}

TEST_F(LTCFileReplacement, KeepsThePermissionsOfTheFileItReplaces) {
    using std::filesystem::perms;
    // The new bytes come from another file, which has a mode of its own, so the old one has to be
    // carried over. Group write is the telling bit, as a common umask of 022 would clear it.
    const perms shared = perms::owner_read | perms::owner_write | perms::group_read | perms::group_write | perms::others_read;
    std::filesystem::permissions(target, shared);
    writeCounting(spec(FrameRate::fps25, 1), target);
    EXPECT_EQ(std::filesystem::status(target).permissions(), shared);
}

TEST_F(LTCFileReplacement, CancelLeavesTheOldFileAndNoTemporaryFile) {
    for (int cancelAt : {0, 2}) {
        int asked = 0;
        int progress = 0;
        EXPECT_THROW(LTCFile::write(
                         spec(FrameRate::fps25, 5), target, [&](double) { ++progress; }, [&] { return asked++ == cancelAt; }),
                     LTCFile::Cancelled);
        // Cancellation is asked before each second and progress reported after it. A yes to the
        // first question thus leaves no report, and a yes to the third leaves two.
        EXPECT_EQ(progress, cancelAt);
        EXPECT_EQ(readBytes(target), old);
        EXPECT_TRUE(onlyTarget());
    }
}

TEST_F(LTCFileReplacement, RemovesWhatAKilledWriteLeftAndKeepsNoneOfIt) {
    // A writer killed after its first second of audio leaves its temporary file behind.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit ends the child inside the callback without running destructors, so nothing gets to
    // remove the temporary file, as after a kill. It also keeps the child from going on with the
    // parent's tests.
    if (child == 0) LTCFile::write(spec(FrameRate::fps25, 5, 48000, {}, 0), target, [](double) { ::_exit(0); }, [] { return false; });
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Proves that the leftover exists; otherwise finding the target alone at the end would show
    // nothing.
    ASSERT_EQ(testkit::entryNames(folder.path()).size(), 2u);

    writeCounting(spec(FrameRate::fps25, 1), target);
    EXPECT_EQ(std::filesystem::file_size(target), 44u + 48000 * 3);
    EXPECT_TRUE(LTCFile::verify(spec(FrameRate::fps25, 1), target, [] { return false; }).ok);
    EXPECT_TRUE(onlyTarget());
}

TEST_F(LTCFileReplacement, LeavesTheFilesBesideTheTargetAlone) {
    // What a name such as "<target>.tmp" holds is the user's: neither written through nor moved.
    const auto beside = folder / (target.filename().string() + ".tmp");
    const auto notes = folder / "notes.txt";
    const Bytes kept{'k', 'e', 'p', 't'};
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link to another file" : "a file");
        // Clears the name for the second round, since a symlink cannot be created over an existing
        // entry. Removing acts on the entry itself and is harmless when there is none.
        std::filesystem::remove(beside);
        testkit::writeBytes(notes, kept);
        if (link) {
            std::filesystem::create_symlink(notes, beside);
        } else {
            testkit::writeBytes(beside, kept);
        }
        writeCounting(spec(FrameRate::fps25, 1), target);
        EXPECT_EQ(std::filesystem::file_size(target), 44u + 48000 * 3);
        EXPECT_EQ(std::filesystem::is_symlink(beside), link);
        // Reading follows the link, so the link's own kind is checked separately before this.
        EXPECT_EQ(readBytes(beside), kept);
        EXPECT_EQ(readBytes(notes), kept);
    }
}

TEST_F(LTCFileReplacement, AFailedWriteRemovesTheTemporaryFileAndKeepsTheOldOne) {
    // The file size limit makes write(2) fail with EFBIG after the first second of audio.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, exceeding the limit becomes an error from write instead of ending the
    // process.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // The header and first second take 144044 bytes and fit, while the second would end at 288044.
    // Only the soft limit is lowered, so it can be raised again without privileges.
    limited.rlim_cur = 200'000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    try {
        writeCounting(spec(FrameRate::fps25, 5), target);
        ADD_FAILURE() << "no error";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::file_too_large);
    }
    // The limit applies to the whole process, so it is restored before anything else is done.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(readBytes(target), old);
    EXPECT_TRUE(onlyTarget());
}

TEST(LTCFileWriter, RefusesADirectoryAtTheTargetAndLeavesItAlone) {
    TempDir folder;
    const auto target = folder / "Song LTC 01-00-00-00 25fps.wav";
    std::filesystem::create_directory(target);
    testkit::writeBytes(target / "inside.txt", {'x'});
    try {
        writeCounting(spec(FrameRate::fps25, 1), target);
        ADD_FAILURE() << "no error";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::is_a_directory);
    }
    EXPECT_EQ(readBytes(target / "inside.txt"), Bytes{'x'});
    // The refusal must not leave a temporary file beside the directory either.
    EXPECT_EQ(testkit::entryNames(folder.path()), std::vector<std::string>{target.filename().string()});
}

TEST(LTCFileWriter, ThrowsTheFileSystemErrorForAFolderThatCannotHoldFiles) {
    TempDir folder;
    testkit::writeBytes(folder / "plain", {'x'});  // a regular file where a folder should be
    try {
        writeCounting(spec(FrameRate::fps25, 1), folder / "plain" / "a.wav");
        ADD_FAILURE() << "no error";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::not_a_directory);
    }
}

TEST(LTCFileWriter, RefusesASpecThatWouldOverflowItsArithmetic) {
    TempDir folder;
    // In turn a sample rate of zero, a level above full scale and a length that is not a number.
    // They are refused before any file is created, so the folder stays empty.
    const LTCFile::Spec insane[] = {spec(FrameRate::fps25, 1, 0), spec(FrameRate::fps25, 1, 48000, {}, 3),
                                    spec(FrameRate::fps25, std::nan(""), 48000)};
    for (const auto& s : insane) {
        EXPECT_THROW(writeCounting(s, folder / "a.wav"), std::invalid_argument);
    }
    EXPECT_TRUE(testkit::entryNames(folder.path()).empty());
}

}  // namespace
}  // namespace tickwell
