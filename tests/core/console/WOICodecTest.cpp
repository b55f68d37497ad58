/*
 * Checks encode, decode and frame against bytes spelled out in the OSC layout: address, type tags
 * behind a comma, then big-endian arguments, with text and blobs padded to four bytes. Fixed bytes
 * reveal a mistake that encode and decode share, which a round trip alone would hide. Decoding
 * tolerates odd padding, trailing bytes and invalid UTF-8, but a missing part of an argument makes
 * it answer nullopt. The literals carry the sv suffix because a plain C string would end at its
 * first zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "WOITestSupport.hpp"

namespace tickwell::WOI {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

struct WireCase {
    const char* name;
    Arg arg;
    Bytes tags;  // type tag section, padded
    Bytes data;  // argument data, padded
};

// Every tag and padding rule, each behind the address "/a" (two bytes of padding).
const WireCase wireCases[] = {
    {"int", Arg(1), text(",i\0\0"sv), be32(1)},
    {"negative int", Arg(-2), text(",i\0\0"sv), be32(0xFFFFFFFE)},
    {"float", Arg(1.5f), text(",f\0\0"sv), be32(0x3FC00000)},
    {"int64", Arg(std::int64_t{1} << 40), text(",h\0\0"sv), be64(0x0000010000000000)},
    {"negative int64", Arg(std::int64_t{-1}), text(",h\0\0"sv), be64(0xFFFFFFFFFFFFFFFF)},
    {"double", Arg(-2.0), text(",d\0\0"sv), be64(0xC000000000000000)},
    {"string of 3 bytes", Arg("abc"), text(",s\0\0"sv), text("abc\0"sv)},
    {"string of 4 bytes", Arg("abcd"), text(",s\0\0"sv), text("abcd\0\0\0\0"sv)},
    {"empty string", Arg(""), text(",s\0\0"sv), text("\0\0\0\0"sv)},
    {"UTF-8 string", Arg("Bühne"), text(",s\0\0"sv), text("B\xC3\xBChne\0\0"sv)},
    {"blob of 5 bytes", Arg(Bytes{1, 2, 3, 4, 5}), text(",b\0\0"sv), join({be32(5), {1, 2, 3, 4, 5, 0, 0, 0}})},
    {"blob of 4 bytes", Arg(Bytes{9, 8, 7, 6}), text(",b\0\0"sv), join({be32(4), {9, 8, 7, 6}})},
    {"empty blob", Arg(Bytes{}), text(",b\0\0"sv), be32(0)},
    {"true", Arg(true), text(",T\0\0"sv), {}},
    {"false", Arg(false), text(",F\0\0"sv), {}},
    {"null", Arg(Arg::Null{}), text(",N\0\0"sv), {}},
};

TEST(WOICodec, EncodesAndDecodesEveryArgumentKindByteForByte) {
    for (const WireCase& c : wireCases) {
        SCOPED_TRACE(c.name);
        const Message message("/a", {c.arg});
        // "/a" and its two zeros fill four bytes, so the tag section begins on a boundary.
        const Bytes wire = join({text("/a\0\0"sv), c.tags, c.data});
        EXPECT_EQ(encode(message), wire);
        EXPECT_EQ(decode(wire), message);
    }
}

TEST(WOICodec, LaysOutSeveralArgumentsInOrderWithTagsPaddedAsAWhole) {
    const Message message("/Set/Aux/Send/Gain", {0, 4, 2, -10.5, "x", true, Bytes{0xAB}, Arg::Null{}});
    // The comma and eight tags are nine characters, padded once to twelve rather than tag by tag.
    // T and N have no data, so the blob directly follows the string and nothing follows the blob.
    const Bytes wire = join({
        text("/Set/Aux/Send/Gain\0\0"sv),
        text(",iiidsTbN\0\0\0"sv),
        be32(0), be32(4), be32(2), be64(0xC025000000000000),
        text("x\0\0\0"sv),
        be32(1), {0xAB, 0, 0, 0},
    });
    EXPECT_EQ(encode(message), wire);
    EXPECT_EQ(decode(wire), message);
}

TEST(WOICodec, AlwaysTerminatesTheAddressAndTheTags) {
    EXPECT_EQ(encode(Message("/ping")), text("/ping\0\0\0,\0\0\0"sv));
    // "/abc" already fills four bytes and still gets four zeros, because a terminator is required;
    // ",iii" below grows to eight bytes for the same reason. Without arguments a lone comma
    // remains as the tag section.
    EXPECT_EQ(encode(Message("/abc")), text("/abc\0\0\0\0,\0\0\0"sv));
    EXPECT_EQ(encode(Message("/abc", {1, 2, 3})), join({text("/abc\0\0\0\0,iii\0\0\0\0"sv), be32(1), be32(2), be32(3)}));
}

TEST(WOICodec, KeepsTheBitPatternOfFloatsThatAreNoNumber) {
    // Both values are NaNs with extra bits set in the payload, which would be lost if decoding
    // replaced them by a standard NaN. The test compares bytes since NaN arguments are never
    // equal.
    const Bytes wire = join({text("/a\0\0,fd\0"sv), be32(0x7FC00001), be64(0xFFF8000000000123)});
    const auto message = decode(wire);
    ASSERT_TRUE(message.has_value());
    ASSERT_EQ(message->args.size(), 2u);
    EXPECT_TRUE(std::isnan(*message->args[0].doubleValue()));
    EXPECT_EQ(encode(*message), wire);
}

TEST(WOICodec, FramesAMessageBehindItsLengthAndTheConstantsTwoAndZero) {
    const Bytes framed = frame(Message("/ping"));
    // The length counts the payload only: eight bytes of address and four of tags make 12, and the
    // whole frame is 24 bytes.
    EXPECT_EQ(framed, join({be32(12), be32(2), be32(0), text("/ping\0\0\0,\0\0\0"sv)}));
}

TEST(WOICodec, RefusesBytesThatAreNoMessage) {
    struct Row {
        const char* name;
        Bytes wire;
    };
    // An unknown tag spoils the whole message, as the size of its data is unknown and later
    // arguments cannot be located. The length 0xFFFFFFFF would wrap if rounded up to four in 32
    // bits, so it must not pass as a small one. In the last row the blob's single byte is followed
    // by three bytes taken as padding, which leaves one byte for the int.
    const Row rows[] = {
        {"empty", {}},
        {"no zero byte", text("/ping"sv)},
        {"address without slash", text("ping\0\0\0\0,\0\0\0"sv)},
        {"empty address", text("\0\0\0\0,\0\0\0"sv)},
        {"unknown tag", join({text("/a\0\0,ixi\0\0\0\0"sv), be32(1), be32(2)})},
        {"tag that is a multi-byte character", text("/a\0\0,\xC3\xA9\0"sv)},
        {"tags without terminating zero", text("/a\0\0,iii"sv)},
        {"int with three bytes left", text("/a\0\0,i\0\0\0\0\0"sv)},
        {"float with three bytes left", text("/a\0\0,f\0\0\0\0\0"sv)},
        {"int64 with seven bytes left", text("/a\0\0,h\0\0\0\0\0\0\0\0\0"sv)},
        {"double with seven bytes left", text("/a\0\0,d\0\0\0\0\0\0\0\0\0"sv)},
        {"string without data", text("/a\0\0,s\0\0"sv)},
        {"string without terminating zero", text("/a\0\0,s\0\0abcd"sv)},
        {"blob without length", text("/a\0\0,b\0\0\0\0\0"sv)},
        {"blob longer than the bytes", join({text("/a\0\0,b\0\0"sv), be32(5), {1, 2, 3, 4}})},
        {"blob length near 2^32", join({text("/a\0\0,b\0\0"sv), be32(0xFFFFFFFF), {1, 2, 3, 4}})},
        {"second argument missing", join({text("/a\0\0,ii\0"sv), be32(1)})},
        {"argument after an unpadded blob end", join({text("/a\0\0,bi\0"sv), be32(1), {7}, be32(1)})},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(decode(row.wire), std::nullopt) << row.name;
    }
}

TEST(WOICodec, ReadsAMessageWithoutTypeTagsAsOneWithoutArguments) {
    struct Row {
        const char* name;
        Bytes wire;
        const char* address;
    };
    // Without a leading comma the rest is not read as arguments, so "iiii" yields none. In the
    // unpadded rows the next boundary lies past the end of the bytes, and that must not count as
    // an error.
    const Row rows[] = {
        {"address alone, unpadded", text("/a\0"sv), "/a"},
        {"address alone", text("/ping\0\0\0"sv), "/ping"},
        {"bytes not starting with a comma", text("/a\0\0iiii\0\0\0\0"sv), "/a"},
        {"comma alone", text("/a\0\0,\0\0\0"sv), "/a"},
        {"comma alone, unpadded", text("/a\0\0,\0"sv), "/a"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(decode(row.wire), Message(row.address)) << row.name;
    }
}

TEST(WOICodec, IgnoresTrailingBytesAndDoesNotCheckPadding) {
    EXPECT_EQ(decode(join({text("/a\0\0,i\0\0"sv), be32(7), text("junk"sv)})), Message("/a", {7}));
    // The x, y, z and Q stand where zeros belong. The reader moves to the next multiple of four
    // whatever the skipped bytes are, and everything after "ab" is left over because the tags name
    // one string.
    EXPECT_EQ(decode(join({text("/a\0x,s\0y"sv), text("ab\0z"sv), text("/b\0Q,TF\0"sv)})), Message("/a", {"ab"}));
    EXPECT_EQ(decode(join({text("/a\0\0,bT\0"sv), be32(1), {5, 0xEE, 0xEE, 0xEE}})), Message("/a", {Bytes{5}, true}));
    // An argument may end exactly at the end of the bytes, without padding after it.
    EXPECT_EQ(decode(join({text("/a\0\0,bT\0"sv), be32(1), {5}})), Message("/a", {Bytes{5}, true}));
}

TEST(WOICodec, ReplacesInvalidUTF8InTextByTheReplacementCharacter) {
    struct Row {
        const char* name;
        std::string_view bytes;
        std::string text;
    };
    // EF BF BD is U+FFFD. A sequence cut short gives one replacement for all its bytes, as E2 82
    // before "b". Bytes that cannot belong together are replaced one by one: A0 may not follow ED,
    // so ED A0 80 gives three.
    const Row rows[] = {
        {"valid", "B\xC3\xBChne \xE2\x82\xAC \xF0\x9F\x8E\xB8"sv, "B\xC3\xBChne \xE2\x82\xAC \xF0\x9F\x8E\xB8"s},
        {"stray byte", "a\xFF" "b"sv, "a\xEF\xBF\xBD" "b"s},
        {"truncated sequence is one replacement", "a\xE2\x82" "b"sv, "a\xEF\xBF\xBD" "b"s},
        {"surrogate bytes each", "\xED\xA0\x80"sv, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"s},
        {"overlong", "\xC0\xAF"sv, "\xEF\xBF\xBD\xEF\xBF\xBD"s},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80"sv, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"s},
        {"truncated at the end", "ok\xF0\x9F\x8E"sv, "ok\xEF\xBF\xBD"s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The same bytes serve as address and as string argument, so replacement is checked in
        // both places. encode is not used, which keeps the invalid bytes under the test's control.
        Bytes wire = join({text("/"sv), text(row.bytes), {0}});
        // Rounds up to a multiple of four after the terminator is added: "/", three bytes and the
        // zero are 5, and (5 + 3) / 4 * 4 = 8.
        wire.resize((wire.size() + 3) / 4 * 4, 0);
        const Bytes tags = text(",s\0\0"sv);
        wire.insert(wire.end(), tags.begin(), tags.end());
        Bytes argument = join({text(row.bytes), {0}});
        argument.resize((argument.size() + 3) / 4 * 4, 0);
        wire.insert(wire.end(), argument.begin(), argument.end());
        EXPECT_EQ(decode(wire), Message("/" + row.text, {row.text}));
    }
}

}  // namespace
}  // namespace tickwell::WOI
