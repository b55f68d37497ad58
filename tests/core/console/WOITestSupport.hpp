/*
 * Builds expected bytes from text and from numbers written most significant byte first, and glues
 * the pieces into one run. For failure output, the PrintTo for a message calls the one for an
 * argument on each entry of args, so both show an argument as its tag and then its value.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string_view>
#include <variant>

#include "console/WOI.hpp"

// Spelling out wire bytes by hand, and printing messages readably when a case fails.
namespace tickwell::WOI {

// Text with embedded zeros: pass a string_view literal ("/a\0\0"sv).
inline Bytes text(std::string_view chars) { return Bytes(chars.begin(), chars.end()); }

// Each cast keeps the low 8 bits, so 0x01020304 becomes 01 02 03 04 whatever the host's byte
// order.
inline Bytes be32(std::uint32_t word) {
    return {static_cast<std::uint8_t>(word >> 24), static_cast<std::uint8_t>(word >> 16),
            static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)};
}

inline Bytes be64(std::uint64_t word) {
    Bytes out = be32(static_cast<std::uint32_t>(word >> 32));
    // Narrowing to 32 bits drops the upper half, which is already in out.
    const Bytes low = be32(static_cast<std::uint32_t>(word));
    out.insert(out.end(), low.begin(), low.end());
    return out;
}

inline Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline void PrintTo(const Arg& arg, std::ostream* os) {
    *os << arg.tag() << ':';
    std::visit(
        [os](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            // The tests are constexpr so that a blob is not compiled against the final branch,
            // which needs a stream operator; a blob shows its size instead of its bytes.
            if constexpr (std::is_same_v<T, Bytes>) {
                *os << "blob[" << value.size() << ']';
            } else if constexpr (std::is_same_v<T, Arg::Null>) {
                *os << "null";
            } else if constexpr (std::is_same_v<T, std::string>) {
                *os << '"' << value << '"';
            } else {
                *os << value;
            }
        },
        arg.value());
}

inline void PrintTo(const Message& message, std::ostream* os) {
    *os << message.address << " [";
    for (std::size_t i = 0; i < message.args.size(); ++i) {
        if (i > 0) *os << ", ";
        PrintTo(message.args[i], os);
    }
    *os << ']';
}

}  // namespace tickwell::WOI
