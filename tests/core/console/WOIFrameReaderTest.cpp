/*
 * Pushes byte streams into FrameReader in pieces of different sizes and checks the messages that
 * come out. push adds to the buffered bytes, cuts off every complete frame, a 12-byte header and
 * its payload, and keeps the rest for the next call. An empty list means that nothing is ready
 * yet, whereas nullopt means that the announced length is too large.
 */
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "WOITestSupport.hpp"
#include "console/WOIFrameReader.hpp"

namespace tickwell::WOI {
namespace {

using namespace std::string_view_literals;
using Messages = std::vector<Message>;

// Builds frames that frame cannot, with a raw payload that need not be a message and free choice
// of the two later header words.
Bytes frameOf(const Bytes& payload, std::uint32_t word4 = 2, std::uint32_t word8 = 0) {
    return join({be32(static_cast<std::uint32_t>(payload.size())), be32(word4), be32(word8), payload});
}

const Message ping("/ping", {std::int64_t{1'700'000'000'000'000}, 3});
const Message sceneList("/Notify/SceneList", {2, 0, "Intro", 1, "Finale"});
const Message goodbye("/handshake", {-1, -1, 6});

// A stream with every kind of frame: messages, an empty frame, a payload that is no message,
// header words that are not 2 and 0.
const Bytes stream = join({
    frame(ping),
    frameOf({}),
    frame(sceneList),
    frameOf(text("no slash\0\0\0\0"sv)),
    frameOf(encode(goodbye), 7, 9),
});
// Five frames give three messages: the empty one and the one without a slash yield nothing, and
// the words 7 and 9 do not matter. It has to stand below the messages, as it copies them during
// initialisation.
const Messages streamMessages = {ping, sceneList, goodbye};

TEST(WOIFrameReader, CutsAStreamSplitAtEveryPositionIntoTheSameMessages) {
    const std::span<const std::uint8_t> bytes(stream);
    // Both ends are included, so one of the two pushes is empty at the first and last cut.
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        FrameReader reader;
        const auto first = reader.push(bytes.first(cut));
        const auto second = reader.push(bytes.subspan(cut));
        ASSERT_TRUE(first && second);
        Messages all = *first;
        all.insert(all.end(), second->begin(), second->end());
        EXPECT_EQ(all, streamMessages);
        EXPECT_TRUE(reader.buf().empty());
    }
}

TEST(WOIFrameReader, CutsAStreamPushedOneByteAtATime) {
    FrameReader reader;
    Messages all;
    for (std::uint8_t byte : stream) {
        const auto messages = reader.push(std::span(&byte, 1));
        ASSERT_TRUE(messages.has_value());
        all.insert(all.end(), messages->begin(), messages->end());
    }
    EXPECT_EQ(all, streamMessages);
}

TEST(WOIFrameReader, WaitsForTheRestOfAFrame) {
    const Bytes framed = frame(ping);
    FrameReader reader;
    // 11 bytes are one short of a header, so not even the length may be acted on.
    EXPECT_EQ(reader.push(std::span(framed).first(11)), Messages{});
    EXPECT_EQ(reader.buf().size(), 11u);
    EXPECT_EQ(reader.push(std::span(framed).subspan(11)), Messages{ping});
}

TEST(WOIFrameReader, ReturnsEveryCompleteFrameOfOnePushInOrder) {
    FrameReader reader;
    const Bytes third = frame(goodbye);
    // The third frame is cut after its header and eight bytes of payload; those 20 bytes must wait
    // in the buffer.
    const Bytes two = join({frame(sceneList), frame(ping), Bytes(third.begin(), third.begin() + 20)});
    EXPECT_EQ(reader.push(two), (Messages{sceneList, ping}));
    EXPECT_EQ(reader.buf().size(), 20u);
}

TEST(WOIFrameReader, SkipsAPayloadThatIsNoMessageAndAnEmptyFrame) {
    FrameReader reader;
    // The length still tells where the next frame begins, so a payload that does not decode costs
    // only itself.
    const Bytes bytes = join({frameOf(text("/a\0\0,x\0\0"sv)), frameOf({}), frame(ping)});
    EXPECT_EQ(reader.push(bytes), Messages{ping});
    EXPECT_TRUE(reader.buf().empty());
    EXPECT_EQ(reader.push(frameOf({})), Messages{});
    EXPECT_TRUE(reader.buf().empty());
}

TEST(WOIFrameReader, WaitsForTheLongestAllowedPayload) {
    FrameReader reader;
    // 0xFFFFFF, or 16,777,215 bytes, is the last length accepted; one more is refused in the next
    // test.
    EXPECT_EQ(reader.push(join({be32(0xFFFFFF), be32(2), be32(0)})), Messages{});
    EXPECT_EQ(reader.buf().size(), 12u);
}

TEST(WOIFrameReader, GivesUpAStreamThatAnnouncesALongerPayload) {
    for (std::uint32_t length : {0x1000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(length);
        FrameReader reader;
        const Bytes broken = join({be32(length), be32(2), be32(0)});
        // A message cut earlier in the same push is not delivered; the broken header stays.
        EXPECT_EQ(reader.push(join({frame(ping), broken, frame(ping)})), std::nullopt);
        // The first ping has been cut off already, so the buffer begins at the broken header.
        // Without a usable length there is no way to find the frame behind it.
        EXPECT_EQ(reader.buf(), join({broken, frame(ping)}));
    }
}

TEST(WOIFrameReader, ChecksTheLengthOnlyOnceTheWholeHeaderIsThere) {
    FrameReader reader;
    // Eleven bytes already contain the excessive length, but the refusal comes only with the
    // twelfth.
    EXPECT_EQ(reader.push(join({be32(0x1000000), be32(2), {0, 0, 0}})), Messages{});
    EXPECT_EQ(reader.push(Bytes{0}), std::nullopt);
}

}  // namespace
}  // namespace tickwell::WOI
