/*
 * Turns messages into OSC-style bytes and back. encode() writes the address, the type tags and the
 * argument data, each filled up to a multiple of 4, and frame() puts the TCP header in front.
 * decode() walks the same layout, handing each tag to an ArgReader that keeps its place in the
 * data. One argument that is unknown or does not fit makes the whole message absent, because the
 * position of what follows would be lost.
 */
#include "console/WOI.hpp"

#include <bit>
#include <string>
#include <type_traits>
#include <utility>

#include "console/BigEndian.hpp"
#include "support/UTF8.hpp"

namespace tickwell::WOI {

namespace {

// Adding 3 and clearing the two low bits turns 5 into 8 and leaves 8 as it is.
std::size_t roundUpTo4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// Zero bytes up to the next multiple of 4 (nothing when already there).
void pad(Bytes& out) { out.resize(roundUpTo4(out.size()), 0); }

// Text, a terminating zero, then padding: at least one zero is always written.
void appendText(Bytes& out, std::string_view text) {
    // "abc" takes 4 bytes in all, "abcd" takes 8. The padding goes by the whole buffer's size, so
    // the text has to start at a multiple of 4.
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    pad(out);
}

// Appends one argument's data. Each overload leaves the size a multiple of 4, so padding worked
// out in this separate buffer still fits once it follows the padded address and tags.
struct ArgWriter {
    Bytes& data;
    void operator()(std::int32_t v) const { BigEndian::append(data, static_cast<std::uint32_t>(v)); }
    void operator()(float v) const { BigEndian::append(data, std::bit_cast<std::uint32_t>(v)); }
    void operator()(std::int64_t v) const { BigEndian::append(data, static_cast<std::uint64_t>(v)); }
    void operator()(double v) const { BigEndian::append(data, std::bit_cast<std::uint64_t>(v)); }
    void operator()(const std::string& v) const { appendText(data, v); }
    void operator()(const Bytes& v) const {
        // The length counts the blob without its padding: 5 bytes are written as the word 5, the 5
        // bytes and 3 zeros.
        BigEndian::append(data, static_cast<std::uint32_t>(v.size()));
        data.insert(data.end(), v.begin(), v.end());
        pad(data);
    }
    // The tag alone, "T" or "F", carries the value; Null likewise has no data.
    void operator()(bool) const {}
    void operator()(Arg::Null) const {}
};

// A start past the end finds nothing, so callers may pass a position that padding has carried too
// far.
std::optional<std::size_t> zeroFrom(std::span<const std::uint8_t> bytes, std::size_t from) {
    for (std::size_t i = from; i < bytes.size(); ++i) {
        if (bytes[i] == 0) return i;
    }
    return std::nullopt;
}

// The first multiple of 4 after a terminating zero.
std::size_t afterZero(std::size_t zero) { return (zero + 4) & ~std::size_t{3}; }

// Reads the arguments' data one tag at a time; absent when the bytes do not hold the argument.
class ArgReader {
public:
    // Keeps only a view, so the bytes must outlive the reader. `p` is where the data of the first
    // argument starts.
    explicit ArgReader(std::span<const std::uint8_t> bytes, std::size_t p) : bytes_(bytes), p_(p) {}

    std::optional<Arg> read(std::uint8_t tag) {
        switch (tag) {
        case 'i': return fixed<std::uint32_t, std::int32_t>();
        case 'f': return fixed<std::uint32_t, float>();
        case 'h': return fixed<std::uint64_t, std::int64_t>();
        case 'd': return fixed<std::uint64_t, double>();
        case 's': return text();
        case 'b': return blob();
        case 'T': return Arg(true);
        case 'F': return Arg(false);
        case 'N': return Arg(Arg::Null{});
        // The size of an unknown argument is not known either, so the ones behind it could not be
        // found.
        default: return std::nullopt;
        }
    }

private:
    template <class Word, class Value>
    std::optional<Arg> fixed() {
        if (!fits(sizeof(Word))) return std::nullopt;
        const Word word = BigEndian::read<Word>(bytes_.subspan(p_));
        p_ += sizeof(Word);
        // Floating-point values take over the bits of the word; converting it as a number would
        // turn 0x3F800000 into 1065353216.0 instead of 1.0.
        if constexpr (std::is_floating_point_v<Value>) {
            return Arg(std::bit_cast<Value>(word));
        } else {
            return Arg(static_cast<Value>(word));
        }
    }

    std::optional<Arg> text() {
        const auto zero = zeroFrom(bytes_, p_);
        if (!zero) return std::nullopt;
        std::string value = UTF8::repaired(bytes_.subspan(p_, *zero - p_));
        // A zero at offset 3 leads to 4, a zero at offset 4 leads to 8.
        p_ = afterZero(*zero);
        return Arg(std::move(value));
    }

    std::optional<Arg> blob() {
        if (!fits(4)) return std::nullopt;
        const std::size_t length = BigEndian::read<std::uint32_t>(bytes_.subspan(p_));
        p_ += 4;
        // The length comes from the wire, so it is checked before any byte is copied.
        if (!fits(length)) return std::nullopt;
        Bytes value(bytes_.begin() + static_cast<std::ptrdiff_t>(p_),
                    bytes_.begin() + static_cast<std::ptrdiff_t>(p_ + length));
        p_ = roundUpTo4(p_ + length);
        return Arg(std::move(value));
    }

    // Padding may have carried p past the end.
    bool fits(std::size_t size) const { return p_ <= bytes_.size() && size <= bytes_.size() - p_; }

    std::span<const std::uint8_t> bytes_;
    // The next unread byte, a multiple of 4 after each successful read.
    std::size_t p_;
};

}  // namespace

// Message("/x", {1}) becomes 12 bytes: "/x" and two zeros, ",i" and two zeros, then 00 00 00 01.
Bytes encode(const Message& message) {
    Bytes out;
    appendText(out, message.address);
    std::string tags = ",";
    // The tags stand before the data on the wire, yet both grow argument by argument, so the data
    // waits in its own buffer.
    Bytes data;
    for (const Arg& arg : message.args) {
        tags += arg.tag();
        std::visit(ArgWriter{data}, arg.value());
    }
    appendText(out, tags);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::optional<Message> decode(std::span<const std::uint8_t> bytes) {
    const auto addressEnd = zeroFrom(bytes, 0);
    if (!addressEnd) return std::nullopt;
    Message message(UTF8::repaired(bytes.first(*addressEnd)));
    // This turns away an empty address as well.
    if (!message.address.starts_with('/')) return std::nullopt;

    const std::size_t tagsStart = afterZero(*addressEnd);
    // No type tags at all: a message without arguments.
    if (tagsStart >= bytes.size() || bytes[tagsStart] != ',') return message;
    const auto tagsEnd = zeroFrom(bytes, tagsStart);
    if (!tagsEnd) return std::nullopt;

    // Every tag is one ASCII byte; any other byte, alone or in a multi-byte character, is unknown.
    ArgReader reader(bytes, afterZero(*tagsEnd));
    // Starts behind the comma. Bytes left over after the last argument are ignored.
    for (std::size_t i = tagsStart + 1; i < *tagsEnd; ++i) {
        auto arg = reader.read(bytes[i]);
        if (!arg) return std::nullopt;
        message.args.push_back(std::move(*arg));
    }
    return message;
}

Bytes frame(const Message& message) {
    const Bytes payload = encode(message);
    Bytes out;
    out.reserve(frameHeaderSize + payload.size());
    // Counts the payload without the 12 header bytes, as FrameReader expects: a 12-byte message
    // makes a 24-byte frame with length 12.
    BigEndian::append(out, static_cast<std::uint32_t>(payload.size()));
    BigEndian::append(out, std::uint32_t{2});
    BigEndian::append(out, std::uint32_t{0});
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

}  // namespace tickwell::WOI
