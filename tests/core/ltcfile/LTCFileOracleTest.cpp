#include <gtest/gtest.h>
#include <sndfile.h>

#include "FileBytes.hpp"
#include "LibLTC.hpp"
#include "TempDir.hpp"
#include "ltcfile/LTCFile.hpp"
#include "ltcfile/LTCFileSignal.hpp"

namespace tickwell {
namespace {

struct Opened {
    SF_INFO info{};
    std::vector<float> samples;
};

// The file as libsndfile reads it.
Opened openWithLibsndfile(const std::filesystem::path& path) {
    Opened opened;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &opened.info);
    if (file == nullptr) {
        ADD_FAILURE() << "libsndfile: " << sf_strerror(nullptr);
        return opened;
    }
    opened.samples.resize(static_cast<std::size_t>(opened.info.frames));
    EXPECT_EQ(sf_readf_float(file, opened.samples.data(), opened.info.frames), opened.info.frames);
    sf_close(file);
    return opened;
}

// Files read by independent implementations: libsndfile must accept the WAV form, libltc must
// find every frame in order, from the start time to the frame before the end.
TEST(LTCFileOracle, LibsndfileAndLibLTCReadEveryRateAtEverySampleRate) {
    testkit::TempDir folder;
    for (FrameRate rate : FrameRate::allCases) {
        for (int sampleRate : {44100, 48000, 96000}) {
            SCOPED_TRACE(std::string(rate.label()) + " at " + std::to_string(sampleRate));
            const LTCFile::Spec spec{{0, 9, 59, 0}, rate, 3, sampleRate, -18};
            const auto path = folder / "a.wav";
            LTCFile::write(spec, path, [](double) {}, [] { return false; });

            const Opened opened = openWithLibsndfile(path);
            EXPECT_EQ(opened.info.samplerate, sampleRate);
            EXPECT_EQ(opened.info.channels, 1);
            EXPECT_EQ(opened.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
            EXPECT_EQ(opened.info.frames, LTCFileSignal(spec).samples());

            const auto decoded = testkit::LibLTC::decode(opened.samples, sampleRate, rate);
            ASSERT_FALSE(decoded.empty());
            EXPECT_EQ(decoded.front().tc, spec.start);
            EXPECT_EQ(decoded.back().tc, spec.lastFrame().previous(rate));
            Timecode expected = spec.start;
            for (const auto& frame : decoded) {
                ASSERT_EQ(frame.tc, expected);
                EXPECT_EQ(frame.drop, rate.isDrop());
                EXPECT_FALSE(frame.reverse);
                expected = expected.next(rate);
            }
            EXPECT_EQ(static_cast<std::int64_t>(decoded.size()), spec.frames() - 1);
        }
    }
}

// 24-bit mono at 29.97 DF and 44.1 kHz for 20 s holds an odd number of samples, so an odd number
// of data bytes: RIFF wants a pad byte after them, outside the data chunk's size.
TEST(LTCFileOracle, AnOddLengthDataChunkEndsWithRIFFsPadByte) {
    testkit::TempDir folder;
    const LTCFile::Spec spec{{1, 0, 0, 0}, FrameRate::fps2997df, 20, 44100, -18};
    const std::int64_t samples = LTCFileSignal(spec).samples();
    ASSERT_EQ(samples % 2, 1);
    const auto path = folder / "odd.wav";
    LTCFile::write(spec, path, [](double) {}, [] { return false; });

    const Opened opened = openWithLibsndfile(path);
    EXPECT_EQ(opened.info.frames, samples);
    EXPECT_EQ(opened.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    const std::vector<std::uint8_t> bytes = testkit::readBytes(path);
    const auto le32 = [&](std::size_t at) {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(3 * samples);
    ASSERT_EQ(bytes.size(), 44u + dataBytes + 1);
    EXPECT_EQ(le32(40), dataBytes);
    EXPECT_EQ(le32(4), bytes.size() - 8);
    EXPECT_EQ(bytes.back(), 0);
    EXPECT_TRUE(LTCFile::verify(spec, path, [] { return false; }).ok);
}

}  // namespace
}  // namespace tickwell
