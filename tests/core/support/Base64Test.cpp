#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Base64.hpp"

namespace tickwell {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    // RFC 4648, section 10.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, text] : vectors) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(Base64::encode(bytesOf(plain)), text);
        EXPECT_EQ(Base64::decode(text), bytesOf(plain));
    }
}

TEST(Base64, RoundTripsEveryByteValueAtEveryPaddingLength) {
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(255 - i);
    for (std::size_t length : {256u, 255u, 254u}) {
        const std::vector<std::uint8_t> bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
        const std::string text = Base64::encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(Base64::decode(text), bytes) << length;
    }
    EXPECT_EQ(Base64::encode(std::vector<std::uint8_t>{0xFB, 0xFF}), "+/8=");
}

TEST(Base64, RefusesTextThatIsNotTheCanonicalFormOfSomeBytes) {
    const std::string texts[] = {
        "Zg",        // padding missing
        "Zg=",       // padding short
        "Zm9v=",     // length not a multiple of four
        "Zh==",      // spare bits set: not what any byte string encodes to
        "Zm9=",      // spare bits set
        "Z===",      // one symbol cannot hold a byte
        "====",      // padding only
        "Zg==Zg==",  // padding in the middle
        "Zm=v",      // padding before a symbol
        "Zm9\n",     // line break
        " Zm9",      // space
        "Zm9 Zm9v",  // space inside
        "Zm-v",      // URL-safe alphabet
        "Zm_v",      // URL-safe alphabet
        "Zm\xC3\xA4",  // a non-ASCII letter
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Base64::decode(text));
    }
}

}  // namespace
}  // namespace tickwell
