#include <gtest/gtest.h>

#include <limits>

#include "audio/MIDIDest.hpp"

namespace tickwell {
namespace {

TEST(MIDIDest, IdsAreStableAndDifferBetweenPorts) {
    // The same name gives the same id in every run (stored settings keep it across restarts).
    EXPECT_EQ(MIDIDest::idOf("a2j:Midi Through [14] (playback): Midi Through Port-0"), MIDIDest::idOf("a2j:Midi Through [14] (playback): Midi Through Port-0"));
    EXPECT_EQ(MIDIDest::idOf(""), static_cast<std::int32_t>(2166136261u));  // FNV-1a's offset basis
    EXPECT_NE(MIDIDest::idOf("system:midi_playback_1"), MIDIDest::idOf("system:midi_playback_2"));
}

TEST(MIDIDest, NeverTakesTheIdsOfOurOwnPortOrOfTheConsoleLink) {
    // Names whose hash is exactly 0 and exactly the smallest 32-bit value.
    EXPECT_EQ(MIDIDest::idOf("port:f5qbfqk"), 1);
    EXPECT_EQ(MIDIDest::idOf("port:8nqoebq"), std::numeric_limits<std::int32_t>::min() + 1);
}

TEST(MIDIDest, FindsTheReplySideOfTheSameDevice) {
    const struct {
        const char* source;
        const char* destination;
        bool reply;
    } rows[] = {
        {"system:midi_capture_1", "system:midi_playback_1", true},
        {"system:midi_capture_2", "system:midi_playback_1", false},
        {"a2j:LV1 [20] (capture): LV1 MIDI 1", "a2j:LV1 [20] (playback): LV1 MIDI 1", true},
        {"Midi-Bridge:rtpmidid:(capture_0) LV1", "Midi-Bridge:rtpmidid:(playback_0) LV1", true},
        {"rtpmidi:LV1 session", "rtpmidi:LV1 session", true},
        {"a2j:Other [21] (capture): Other", "a2j:LV1 [20] (playback): LV1 MIDI 1", false},
    };
    for (const auto& row : rows) EXPECT_EQ(MIDIDest::isReplySource(row.source, row.destination), row.reply) << row.source;
}

}  // namespace
}  // namespace tickwell
