#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "waves/BWF.hpp"

namespace tickwell {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// One chunk with the size it declares (its data's length unless given), padded to even length.
Bytes chunk(const std::string& id, Bytes data, std::optional<std::uint32_t> declared = std::nullopt) {
    Bytes out(8 + data.size() + data.size() % 2, 0);
    std::copy(id.begin(), id.end(), out.begin());
    put32(out, 4, declared.value_or(static_cast<std::uint32_t>(data.size())));
    std::copy(data.begin(), data.end(), out.begin() + 8);
    return out;
}

Bytes fmtData(std::uint32_t sampleRate) {
    Bytes data(16, 0);
    data[0] = 1;  // PCM
    data[2] = 2;  // channels
    put32(data, 4, sampleRate);
    return data;
}

Bytes fmt(std::uint32_t sampleRate) { return chunk("fmt ", fmtData(sampleRate)); }

// A "bext" chunk of the standard's minimum length holding the time reference in samples.
Bytes bext(std::uint64_t reference, std::size_t length = 602) {
    Bytes data(length, 0);
    if (length >= 346) {
        put32(data, 338, static_cast<std::uint32_t>(reference));
        put32(data, 342, static_cast<std::uint32_t>(reference >> 32));
    }
    return chunk("bext", data);
}

Bytes wave(std::initializer_list<Bytes> chunks, const std::string& riff = "RIFF", const std::string& form = "WAVE") {
    Bytes out(12);
    std::copy(riff.begin(), riff.end(), out.begin());
    std::copy(form.begin(), form.end(), out.begin() + 8);
    for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
    put32(out, 4, static_cast<std::uint32_t>(out.size() - 8));
    return out;
}

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr std::uint64_t oneHourAt48k = 172'800'000;

TEST(BWF, ReadsTheTimeReferenceInSecondsWhicheverChunkComesFirst) {
    EXPECT_EQ(BWF::timeReference(wave({fmt(48000), bext(oneHourAt48k)})), 3600);
    EXPECT_EQ(BWF::timeReference(wave({bext(oneHourAt48k), fmt(48000)})), 3600);
    EXPECT_EQ(BWF::timeReference(wave({fmt(44100), chunk("LIST", Bytes(30, 7)), bext(44100 * 5025ull)})), 5025);
    EXPECT_EQ(BWF::timeReference(wave({fmt(48000), bext(0)})), 0);
}

TEST(BWF, FoldsTheSecondDayOntoTheFirstAndRefusesTwoDaysOrMore) {
    const struct {
        std::uint64_t reference;
        std::optional<double> seconds;
    } rows[] = {
        {48000ull * 86399, 86399},
        {48000ull * 86400, 0},
        {48000ull * 90000, 3600},
        {48000ull * 172800 - 1, 172800 - 1 / 48000.0 - 86400},
        {48000ull * 172800, std::nullopt},
        {0xFFFF'FFFF'FFFF'FFFFull, std::nullopt},
        {0x0000'0001'0000'0000ull, 4294967296.0 / 48000 - 86400},  // the high half counts
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reference);
        const auto seconds = BWF::timeReference(wave({fmt(48000), bext(row.reference)}));
        ASSERT_EQ(seconds.has_value(), row.seconds.has_value());
        if (seconds) {
            EXPECT_DOUBLE_EQ(*seconds, *row.seconds);
        }
    }
}

TEST(BWF, RefusesHeadsThatAreNotRiffWave) {
    const Bytes good = wave({fmt(48000), bext(oneHourAt48k)});
    EXPECT_FALSE(BWF::timeReference(Bytes(good.begin(), good.begin() + 11)));
    EXPECT_FALSE(BWF::timeReference({}));
    EXPECT_FALSE(BWF::timeReference(wave({fmt(48000), bext(oneHourAt48k)}, "RIFX")));
    EXPECT_FALSE(BWF::timeReference(wave({fmt(48000), bext(oneHourAt48k)}, "RF64")));
    EXPECT_FALSE(BWF::timeReference(wave({fmt(48000), bext(oneHourAt48k)}, "RIFF", "AVI ")));
}

TEST(BWF, NeedsBothASampleRateAndATimeReference) {
    EXPECT_FALSE(BWF::timeReference(wave({fmt(48000)})));
    EXPECT_FALSE(BWF::timeReference(wave({bext(oneHourAt48k)})));
    EXPECT_FALSE(BWF::timeReference(wave({fmt(0), bext(oneHourAt48k)})));
    // Ids are matched exactly: not in another case, and bytes that are not ASCII match nothing.
    Bytes upper = bext(oneHourAt48k);
    std::copy_n("BEXT", 4, upper.begin());
    EXPECT_FALSE(BWF::timeReference(wave({chunk("FMT ", fmtData(48000)), bext(oneHourAt48k)})));
    EXPECT_FALSE(BWF::timeReference(wave({fmt(48000), upper})));
    EXPECT_FALSE(BWF::timeReference(wave({chunk("\xE6mt ", fmtData(48000)), bext(oneHourAt48k)})));
}

TEST(BWF, SkipsThePadByteAfterAChunkOfOddSize) {
    EXPECT_EQ(BWF::timeReference(wave({fmt(48000), chunk("junk", Bytes(5, 0xAA)), bext(oneHourAt48k)})), 3600);
    // Without the pad byte the walk is one byte off and finds no "bext".
    Bytes unpadded = concat(wave({fmt(48000)}), chunk("junk", Bytes(5, 0xAA)));
    unpadded.pop_back();
    EXPECT_FALSE(BWF::timeReference(concat(unpadded, bext(oneHourAt48k))));
}

TEST(BWF, StopsAtTheFirstPointWhereBothValuesAreKnown) {
    // Later chunks are not read: neither a second reference nor a second rate.
    EXPECT_EQ(BWF::timeReference(wave({fmt(48000), bext(oneHourAt48k), bext(2 * oneHourAt48k), fmt(96000)})), 3600);
    // A rate read before the reference is replaced by a later "fmt " that is still before it.
    EXPECT_EQ(BWF::timeReference(wave({fmt(96000), fmt(48000), bext(oneHourAt48k)})), 3600);
}

TEST(BWF, GivesNoneForAReferenceCutOffByTheEndOfTheHead) {
    const Bytes whole = wave({fmt(48000), bext(oneHourAt48k)});
    const std::size_t referenceEnd = 12 + 24 + 8 + 346;  // head, "fmt " chunk, "bext" header, reference
    EXPECT_EQ(BWF::timeReference(Bytes(whole.begin(), whole.begin() + referenceEnd)), 3600);
    EXPECT_FALSE(BWF::timeReference(Bytes(whole.begin(), whole.begin() + referenceEnd - 1)));
    // A "fmt " chunk whose rate lies past the end leaves the rate unknown.
    const Bytes rateCut = wave({bext(oneHourAt48k), fmt(48000)});
    EXPECT_FALSE(BWF::timeReference(Bytes(rateCut.begin(), rateCut.end() - 12)));
}

std::uint64_t le64(const Bytes& bytes, std::size_t at) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// A head whose "bext" chunk declares `length` bytes, with one hour at 48 kHz written where the
// reference would lie in a complete chunk: in its data, the chunk after it, or past both.
Bytes shortBextHead(std::uint32_t length) {
    Bytes head = concat(wave({fmt(48000)}), chunk("bext", Bytes(length, 0)));
    const std::size_t reference = 12 + 24 + 8 + 338;
    head.resize(std::max(head.size(), reference + 8), 0);
    put32(head, reference, static_cast<std::uint32_t>(oneHourAt48k));
    put32(head, reference + 4, 0);
    return head;
}

// A chunk too short to hold its value must not take it from the bytes that follow it.
TEST(BWF, ReadsNoValueFromBeyondTheEndOfItsOwnChunk) {
    for (std::uint32_t length : {0u, 8u, 200u, 338u, 341u, 342u, 345u}) {
        SCOPED_TRACE(length);
        const Bytes head = shortBextHead(length);
        ASSERT_EQ(le64(head, 12 + 24 + 8 + 338), oneHourAt48k) << "the lure is in place";
        EXPECT_FALSE(BWF::timeReference(head));
    }
    EXPECT_EQ(BWF::timeReference(shortBextHead(346)), 3600);
    EXPECT_EQ(BWF::timeReference(wave({fmt(48000), bext(oneHourAt48k, 346)})), 3600);

    // The same holds for a "fmt " chunk too short to hold its sample rate: here the id of the
    // chunk after it reads as 48000.
    const Bytes rateLure = chunk(std::string("\x80\xBB\0\0", 4), Bytes(8, 0));
    EXPECT_FALSE(BWF::timeReference(wave({chunk("fmt ", Bytes{1, 0, 2, 0}), rateLure, bext(oneHourAt48k)})));
    EXPECT_EQ(BWF::timeReference(wave({chunk("fmt ", Bytes{1, 0, 2, 0, 0x80, 0xBB, 0, 0}), bext(oneHourAt48k)})), 3600);
}

TEST(BWF, EndsTheWalkAtChunkSizesPastTheEnd) {
    const Bytes tail = bext(oneHourAt48k);
    for (std::uint32_t declared : {1000u, 0x7FFF'FFFFu, 0xFFFF'FFF7u, 0xFFFF'FFFEu, 0xFFFF'FFFFu}) {
        SCOPED_TRACE(declared);
        // The oversized chunk hides the "bext" behind it instead of wrapping the walk around.
        EXPECT_FALSE(BWF::timeReference(wave({fmt(48000), chunk("data", Bytes(16, 0), declared), tail})));
    }
    // A "bext" chunk that declares more than the head holds still gives its reference when the
    // reference itself lies inside the head.
    Bytes declaredLong = bext(oneHourAt48k);
    put32(declaredLong, 4, 0xFFFF'FFF0u);
    EXPECT_EQ(BWF::timeReference(wave({fmt(48000), Bytes(declaredLong.begin(), declaredLong.begin() + 8 + 400)})), 3600);
}

TEST(BWF, TurnsAReferenceInSamplesIntoATimeOfDay) {
    EXPECT_EQ(BWF::timeOfDay(oneHourAt48k, 48000), 3600);
    EXPECT_EQ(BWF::timeOfDay(44100ull * 90000, 44100), 3600);
    EXPECT_FALSE(BWF::timeOfDay(48000ull * 172800, 48000));
    EXPECT_FALSE(BWF::timeOfDay(1, 0));
    EXPECT_FALSE(BWF::timeOfDay(1, -48000));
}

}  // namespace
}  // namespace tickwell
