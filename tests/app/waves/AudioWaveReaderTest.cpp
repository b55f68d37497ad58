/*
 * Makes small sound files and checks how they are turned into one level byte per 20 ms window,
 * with a start time taken from the caller or from the file's broadcast chunk. Most files come from
 * a test helper; those with broken or unusual headers are built byte by byte, because a library
 * would not write them. Expected columns are worked out from the known samples through the same
 * decibel scale that the reader uses. The later tests cover what surrounds the reading: progress,
 * cancelling, bounded memory, pipes that would block, and errors on several threads.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Fifo.hpp"
#include "TempDir.hpp"
#include "TestWav.hpp"
#include "platform/ThreadSanitizer.hpp"
#include "waves/AudioWaveReader.hpp"
#include "waves/LevelShape.hpp"

namespace tickwell {
namespace {

using testkit::TempDir;
using testkit::WavSpec;
using testkit::writeWav;
using Bytes = std::vector<std::uint8_t>;

// Takes the first track; `at` throws if the wave has none.
Bytes columnsOf(const AudioWave& wave) {
    const auto bytes = wave.take.data.at(0).bytes();
    return Bytes(bytes.begin(), bytes.end());
}

// Collects the progress of a read that can be cancelled. The values add up over several reads, so
// a test takes a fresh object for each read it counts.
struct Reports {
    std::vector<double> progress;
    AudioWave read(const std::filesystem::path& file, bool useBWF = false, double start = 0,
                   const std::function<bool()>& cancelled = [] { return false; }) {
        return AudioWaveReader::read(file, useBWF, start, cancelled, [this](double f) { progress.push_back(f); });
    }
};

TEST(AudioWaveReader, TakesTheLoudestChannelOfEveryTwentyMilliseconds) {
    TempDir dir;
    const auto file = dir / "05 Vox.wav";
    // Left silent; right at half of full scale in the first second, -40 dB in the second.
    writeWav(file, {.rate = 48000, .channels = 2, .frames = 96000}, [](sf_count_t f, int c) {
        if (c == 0) return 0.0f;
        const float level = f < 48000 ? 0.5f : 0.01f;
        // The sign alternates from frame to frame, so every window has the same magnitude
        // throughout.
        return f % 2 == 0 ? level : -level;
    });
    const AudioWave wave = AudioWaveReader::read(file, false, 12.5);
    EXPECT_EQ(wave.name, "05 Vox.wav");
    EXPECT_FALSE(wave.lane);
    EXPECT_TRUE(wave.isSane());
    EXPECT_EQ(wave.take.start, 12.5);
    EXPECT_EQ(wave.take.rate, AudioWave::rate);
    EXPECT_EQ(wave.take.tracks, std::vector<FaderTrack>{AudioWave::track});
    // 96,000 frames in windows of 960 make 100 columns. The first 50 are the right channel at 0.5,
    // or -6.02 dB, and the other 50 at 0.01, or -40 dB. Averaging in the silent left channel would
    // give lower bytes.
    Bytes expected(50, LevelShape::byte(20 * std::log10(0.5)));
    expected.resize(100, LevelShape::byte(-40));
    EXPECT_EQ(columnsOf(wave), expected);
    EXPECT_EQ(expected[0], LevelShape::byte(-6.02));
    EXPECT_NE(wave.id, wave.take.id);
}

// A window is the rate divided by 50, rounded down but at least 1, and a remainder gets a column
// of its own. At 11,025 Hz that is 220 frames and not 220.5, so 22,050 frames fill 100 windows and
// leave 50 frames for column 101, although the file lasts exactly 2 s. At 40 Hz the division gives
// 0, so the minimum of one frame applies.
TEST(AudioWaveReader, GivesOneColumnPerWindowAndAShortLastWindow) {
    TempDir dir;
    const struct {
        int rate;
        sf_count_t frames;
        std::size_t columns;
    } rows[] = {
        {48000, 480000, 500},  // 10.00 s
        {48000, 480480, 501},  // 10.01 s: the last window holds 480 frames
        {44100, 441000, 500},  // 882 frames a window
        {11025, 22050, 101},   // 220 frames a window, 19.95 ms apart
        {48000, 1, 1},
        {40, 100, 100},        // below 50 per second a window is one frame
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.rate << " Hz, " << row.frames << " frames");
        const auto file = dir / ("tone-" + std::to_string(row.rate) + "-" + std::to_string(row.frames) + ".wav");
        writeWav(file, {.rate = row.rate, .frames = row.frames}, [](sf_count_t, int) { return 0.25f; });
        const AudioWave wave = AudioWaveReader::read(file, false, 0);
        EXPECT_EQ(wave.take.count(), row.columns);
        // The tone is constant, so a short last window must give the same byte as a full one:
        // missing frames do not lower its level.
        EXPECT_EQ(columnsOf(wave), Bytes(row.columns, LevelShape::byte(20 * std::log10(0.25))));
    }
}

TEST(AudioWaveReader, ReadsAnEmptyFileAsOneTrackWithoutColumnsAndReportsNothing) {
    TempDir dir;
    const auto file = dir / "empty.wav";
    writeWav(file, {.frames = 0});
    Reports reports;
    const AudioWave wave = reports.read(file);
    EXPECT_EQ(wave.take.tracks.size(), 1u);
    EXPECT_EQ(wave.take.count(), 0u);
    // Progress is reported after a buffer has been read, and here there is none.
    EXPECT_TRUE(reports.progress.empty());
}

TEST(AudioWaveReader, ReportsProgressOncePerBufferOfEightySeconds) {
    TempDir dir;
    const auto shortFile = dir / "short.wav";
    // 330,750 frames fit into one buffer of 880,000, so the single report is the final 1.0.
    writeWav(shortFile, {.rate = 11025, .format = SF_FORMAT_WAV | SF_FORMAT_PCM_16, .frames = 11025 * 30});
    Reports once;
    once.read(shortFile);
    EXPECT_EQ(once.progress, std::vector<double>{1.0});

    // 200 s at 11,025 Hz: buffers of 4000 windows of 220 frames, a loud frame in the second one.
    const sf_count_t frames = 11025 * 200;
    // Lies between frames 880,000 and 1,760,000, so in the second buffer. Its column is 1,000,123
    // / 220 = 4546, which comes out right only if columns are counted on from the buffer before.
    const sf_count_t loud = 1'000'123;
    const auto longFile = dir / "long.wav";
    writeWav(longFile, {.rate = 11025, .format = SF_FORMAT_WAV | SF_FORMAT_PCM_16, .frames = frames},
             [&](sf_count_t f, int) { return f == loud ? -1.0f : 0.0f; });
    Reports three;
    const AudioWave wave = three.read(longFile);
    const double buffer = 4000 * 220;
    // Of 2,205,000 frames the first two buffers end at 880,000 and 1,760,000, about 0.40 and 0.80.
    // The third holds the remaining 445,000 and ends at exactly 1.0.
    EXPECT_EQ(three.progress, (std::vector<double>{buffer / frames, 2 * buffer / frames, 1.0}));
    Bytes expected(static_cast<std::size_t>((frames + 219) / 220), 0);
    // The sample is -1.0, so the level comes from the magnitude: full scale is 0 dB on either
    // side. Silent windows stay at byte 0.
    expected[static_cast<std::size_t>(loud / 220)] = LevelShape::byte(0);
    EXPECT_EQ(columnsOf(wave), expected);
}

TEST(AudioWaveReader, StopsBeforeAnyBufferOnceCancelled) {
    TempDir dir;
    const auto file = dir / "long.wav";
    writeWav(file, {.rate = 11025, .format = SF_FORMAT_WAV | SF_FORMAT_PCM_16, .frames = 11025 * 200});

    Reports before;
    // The question comes before the first buffer too, so nothing is read or reported.
    EXPECT_THROW(before.read(file, false, 0, [] { return true; }), AudioWaveReader::Cancelled);
    EXPECT_TRUE(before.progress.empty());

    Reports after;
    int asked = 0;
    // The first answer is no, so one buffer is read and reported. The second is yes and ends the
    // read before the next buffer, which leaves two questions and one report.
    EXPECT_THROW(after.read(file, false, 0, [&] { return ++asked > 1; }), AudioWaveReader::Cancelled);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(after.progress.size(), 1u);

    // The synchronous form has no flag to ask.
    EXPECT_EQ(AudioWaveReader::read(file, false, 0).take.count(), 10023u);
}

TEST(AudioWaveReader, PlacesTheWaveAtItsBroadcastWaveTimeWhenAsked) {
    TempDir dir;
    const auto file = dir / "bwf.wav";
    // The reference counts samples since midnight: 172,800,000 at 48 kHz is 3600 s. When it is
    // asked for, it takes the place of the caller's 99.
    writeWav(file, {.rate = 48000, .frames = 4800, .timeReference = 48000ull * 3600});
    EXPECT_EQ(AudioWaveReader::read(file, true, 99).take.start, 3600);
    EXPECT_EQ(AudioWaveReader::read(file, false, 99).take.start, 99);
    Reports reports;
    EXPECT_EQ(reports.read(file, true, 99).take.start, 3600);

    const auto plain = dir / "plain.wav";
    writeWav(plain, {.rate = 48000, .frames = 4800});
    // A file without a reference falls back to the caller's start, even when its own time is asked
    // for.
    EXPECT_EQ(AudioWaveReader::read(plain, true, 99).take.start, 99);
}

TEST(AudioWaveReader, ReadsTheTimeReferenceOfFilesWrittenByLibsndfile) {
    TempDir dir;
    // A reference of 0 is midnight and differs from having none. 90,000 s is past one day and
    // wraps to 90,000 - 86,400 = 3600, while 172,800 s, two full days, is refused. The last row is
    // 2^32 samples, about 44,739 s at 96 kHz: its lower 32 bits are all zero, so reading just
    // those would give midnight.
    const struct {
        const char* name;
        int rate;
        std::optional<std::uint64_t> reference;
        std::optional<double> seconds;
    } rows[] = {
        {"none.wav", 48000, std::nullopt, std::nullopt},
        {"midnight.wav", 48000, 0, 0},
        {"hour.wav", 48000, 48000ull * 3600, 3600},
        {"second-day.wav", 44100, 44100ull * 90000, 3600},
        {"two-days.wav", 48000, 48000ull * 172800, std::nullopt},
        {"high-half.wav", 96000, 0x1'0000'0000ull, 4294967296.0 / 96000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        writeWav(dir / row.name, {.rate = row.rate, .frames = 100, .timeReference = row.reference});
        EXPECT_EQ(AudioWaveReader::timeReference(dir / row.name), row.seconds);
    }
}

// A mono 16-bit 48 kHz WAVE file made byte by byte: "fmt ", then a "bext" chunk of `bextLength`
// bytes (none for -1), then "data" with 400 bytes of samples that declares `dataSize`. One hour
// at 48 kHz stands where the time reference of a whole "bext" chunk lies: inside the chunk when
// it is long enough, else in the samples after it.
std::vector<char> handMadeWave(int bextLength, std::uint32_t dataSize = 400) {
    std::vector<char> bytes;
    const auto text = [&](const char* id) { bytes.insert(bytes.end(), id, id + 4); };
    // Appends the lowest byte first, as WAVE files store their numbers: 48,000 in four bytes
    // becomes 80 BB 00 00.
    const auto le = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
    };
    text("RIFF");
    le(0, 4);  // the RIFF size is filled in last
    text("WAVE");
    text("fmt ");
    le(16, 4);
    le(1, 2);  // PCM
    le(1, 2);  // one channel
    le(48000, 4);
    // Bytes per second: 48,000 frames of 2 bytes.
    le(96000, 4);
    le(2, 2);
    le(16, 2);
    if (bextLength >= 0) {
        text("bext");
        le(static_cast<std::uint32_t>(bextLength), 4);
        bytes.insert(bytes.end(), static_cast<std::size_t>(bextLength), 0);
    }
    text("data");
    le(dataSize, 4);
    bytes.insert(bytes.end(), 400, 0);
    // The size leaves out the "RIFF" mark and the size field itself, 8 bytes together.
    const std::uint32_t riffSize = static_cast<std::uint32_t>(bytes.size() - 8);
    std::memcpy(bytes.data() + 4, &riffSize, 4);
    if (bextLength >= 0) {
        const std::uint32_t hour = 48000 * 3600;
        // 12 bytes of RIFF header, 24 of the "fmt " chunk and 8 of the "bext" header come first,
        // then 338 bytes within the chunk, so the hour lies at byte 382. With a "bext" length of
        // 320 the chunk ends at 364 and the samples start at 372: the hour then lies in the sound.
        // A reader that does not check the chunk's length would take it for a time.
        std::memcpy(bytes.data() + 12 + 24 + 8 + 338, &hour, 4);
    }
    return bytes;
}

std::filesystem::path saved(const TempDir& dir, const std::string& name, const std::vector<char>& bytes) {
    const auto file = dir / name;
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

TEST(AudioWaveReader, TakesTheTimeReferenceOnlyFromAWholeBroadcastChunk) {
    TempDir dir;
    const struct {
        int bextLength;
        std::optional<double> seconds;
    } rows[] = {
        {602, 3600},
        {0, std::nullopt},
        {200, std::nullopt},
        {320, std::nullopt},
        {400, std::nullopt},  // holds the reference, but not the rest of the standard's chunk
        {-1, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bextLength);
        const auto file = saved(dir, "bext-" + std::to_string(row.bextLength) + ".wav", handMadeWave(row.bextLength));
        EXPECT_EQ(AudioWaveReader::timeReference(file), row.seconds);
        const AudioWave wave = AudioWaveReader::read(file, true, 7);
        // Without a whole chunk the start is the caller's 7, so a time picked out of the samples
        // would show as 3600.
        EXPECT_EQ(wave.take.start, row.seconds.value_or(7));
        EXPECT_EQ(wave.take.count(), 1u);  // 200 frames: one short window
    }
}

TEST(AudioWaveReader, ReadsWhatIsThereWhenTheDataChunkClaimsMore) {
    TempDir dir;
    // From two bytes too many up to the largest 32-bit number. The file still holds 400 bytes, or
    // 200 frames, so one column is right for all of them, and the claimed size must not lead to
    // more buffers.
    for (std::uint32_t claimed : {402u, 96000u, 0x7FFF'FFFFu, 0xFFFF'FFF0u, 0xFFFF'FFFFu}) {
        SCOPED_TRACE(claimed);
        const auto file = saved(dir, "claims-" + std::to_string(claimed) + ".wav", handMadeWave(602, claimed));
        Reports reports;
        const AudioWave wave = reports.read(file, true, 0);
        EXPECT_EQ(wave.take.count(), 1u);
        // The wrong size of the data chunk does not keep the "bext" chunk before it from being
        // read.
        EXPECT_EQ(wave.take.start, 3600);
        EXPECT_LE(reports.progress.size(), 1u);
    }
}

// A text file, a missing file and a folder all give an empty result without an exception. `read`
// throws for the same three.
TEST(AudioWaveReader, FindsNoTimeReferenceInFilesThatAreNoAudio) {
    TempDir dir;
    const auto text = dir / "notes.wav";
    std::ofstream(text) << "not audio\n";
    EXPECT_FALSE(AudioWaveReader::timeReference(text));
    EXPECT_FALSE(AudioWaveReader::timeReference(dir / "missing.wav"));
    EXPECT_FALSE(AudioWaveReader::timeReference(dir.path()));
}

TEST(AudioWaveReader, FailsWithTheLibrarysErrorForFilesThatAreNoAudio) {
    TempDir dir;
    const auto text = dir / "notes.wav";
    std::ofstream(text) << "not audio\n";
    EXPECT_THROW(AudioWaveReader::read(text, false, 0), AudioWaveReader::Failure);
    EXPECT_THROW(AudioWaveReader::read(dir / "missing.wav", true, 0), AudioWaveReader::Failure);
    Reports reports;
    EXPECT_THROW(reports.read(dir.path(), false, 0), AudioWaveReader::Failure);
}

// The buffer follows the channel count only up to a bound: a small file whose header claims 128
// or 256 channels took 1.9 and 3.8 GB of memory for 80 s of buffer. Each read runs in a child
// process of its own, whose peak memory it measures.
TEST(AudioWaveReader, ReadsAFileOfManyChannelsInBuffersOfBoundedSize) {
    TempDir dir;
    for (const int channels : {128, 256}) {
        const auto file = dir / ("many-" + std::to_string(channels) + ".wav");
        // One loud sample in channel 100 of frame 3. The column shows it only if the smaller
        // buffer still covers all channels.
        writeWav(file, {.rate = 48000, .channels = channels, .format = SF_FORMAT_WAV | SF_FORMAT_PCM_16, .frames = 10},
                 [](sf_count_t f, int c) { return f == 3 && c == 100 ? 0.5f : 0.0f; });
        // 10 frames of 256 channels in 16 bits are 5120 bytes, so the file stays tiny whatever its
        // header says.
        ASSERT_LT(std::filesystem::file_size(file), 6000u);
        // The peak that the system reports for a process never goes down, so in one process the
        // first read would hide the next.
        const pid_t child = ::fork();
        // The child leaves through `_exit` on every path, so it neither runs the remaining tests
        // nor deletes the folder that its parent still uses.
        if (child == 0) {
            rusage before{};
            ::getrusage(RUSAGE_SELF, &before);
            int status = 2;
            try {
                const AudioWave wave = AudioWaveReader::read(file, false, 0);
                status = columnsOf(wave) == Bytes{LevelShape::byte(20 * std::log10(0.5))} ? 0 : 3;
            } catch (const std::exception&) {
                status = 4;
            }
            rusage after{};
            ::getrusage(RUSAGE_SELF, &after);
#ifdef TICKWELL_THREAD_SANITIZER
            constexpr long limitKB = 6 * 128 * 1024;  // its shadow memory counts in the peak
#else
            constexpr long limitKB = 128 * 1024;
#endif
            ::_exit(status != 0 ? status : after.ru_maxrss - before.ru_maxrss > limitKB ? 1 : 0);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child ended by a signal, for example when memory runs out, has no exit status to look
        // at.
        ASSERT_TRUE(WIFEXITED(status)) << channels;
        EXPECT_EQ(WEXITSTATUS(status), 0) << channels << " channels (1: more than 128 MB, 3: wrong columns, 4: failed)";
    }
}

TEST(AudioWaveReader, RefusesWhatIsNoRegularFileWithoutWaitingOnIt) {
    TempDir dir;
    // Opening a pipe for reading normally blocks until somebody opens it for writing, and here
    // nobody does. The calls run under a time limit, so one that waits fails the test instead of
    // hanging it.
    const testkit::Fifo fifo(dir / "pipe.wav");
    ASSERT_TRUE(fifo.made());
    bool failed = false;
    EXPECT_TRUE(fifo.returnsWithin([&] {
        try {
            AudioWaveReader::read(fifo.path(), false, 0);
        } catch (const AudioWaveReader::Failure&) {
            failed = true;
        }
    }));
    EXPECT_TRUE(failed);
    // Starts with a value, so that finding it empty below proves that the call returned and said
    // so.
    std::optional<double> reference = 0;
    EXPECT_TRUE(fifo.returnsWithin([&] { reference = AudioWaveReader::timeReference(fifo.path()); }));
    EXPECT_FALSE(reference);
}


// The library keeps the error of a failed open in one place for the whole process: imports on
// two threads at once still each report the error of their own file.
TEST(AudioWaveReader, FilesThatFailOnSeveralThreadsAtOnceEachGiveTheirOwnError) {
    TempDir dir;
    const auto text = dir / "notes.wav";
    std::ofstream(text) << "not audio\n";
    const auto errorOf = [](const std::filesystem::path& file) {
        try {
            AudioWaveReader::read(file, false, 0);
        } catch (const AudioWaveReader::Failure& failure) {
            return std::string(failure.what());
        }
        // No exception was thrown. The word then fails the comparison with the expected error
        // below.
        return std::string("read");
    };
    const std::vector<std::filesystem::path> files{text, dir / "missing.wav"};
    std::vector<std::string> alone;
    for (const auto& file : files) alone.push_back(errorOf(file));
    // The two errors must differ, or a mix-up between the threads would go unnoticed.
    ASSERT_NE(alone[0], alone[1]);

    // Sized before the threads start. Each thread appends to its own inner list and the outer one
    // no longer changes, so no lock is needed.
    std::vector<std::vector<std::string>> seen(files.size());
    {
        // These threads join when the scope ends, so the lists are complete and at rest when they
        // are counted.
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < files.size(); ++i) {
            // The index is copied because the loop moves on while the thread runs.
            threads.emplace_back([&, i] {
                for (int round = 0; round < 200; ++round) seen[i].push_back(errorOf(files[i]));
            });
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        // All 200 rounds have to give the text that the file gave alone; a single error taken from
        // the other thread lowers the count.
        EXPECT_EQ(std::count(seen[i].begin(), seen[i].end(), alone[i]), 200) << files[i];
    }
}

}  // namespace
}  // namespace tickwell
