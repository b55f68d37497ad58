#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tickwell {

// A MIDI destination: another client's MIDI input port (PipeWire and a2jmidid show ALSA and
// network MIDI devices as such ports). Its id is derived from the port's full name, so it stays
// the same while the port keeps its name, and is never 0 (our own port) nor the smallest
// 32-bit value (the console link), the two destination values with a meaning of their own.
struct MIDIDest {
    std::int32_t id = 0;
    std::string name;  // the port's full name, "client:port"

    friend bool operator==(const MIDIDest&, const MIDIDest&) = default;

    static std::int32_t idOf(std::string_view portName);

    // Whether `source` is the reply side of `destination`: the other direction of the same
    // device or network session, named alike apart from the words "playback" and "capture"
    // (system:midi_playback_1 and system:midi_capture_1, or a2jmidid's "(playback)" and
    // "(capture)" ports).
    static bool isReplySource(std::string_view source, std::string_view destination);
};

}  // namespace tickwell

template <>
struct std::hash<tickwell::MIDIDest> {
    std::size_t operator()(const tickwell::MIDIDest& dest) const noexcept { return std::hash<std::int32_t>()(dest.id); }
};
