/*
 * Checks which text the timeline toolbar shows for file import, the two recorders and the current
 * tool. The functions under test take plain state and return a text with its look, or nothing when
 * there is nothing to show. They keep no memory of earlier calls, so the tests change one field at
 * a time and ask again to find which field wins.
 */
#include <gtest/gtest.h>

#include "TabTextsTesting.hpp"
#include "app/controller/LevelsState.hpp"
#include "views/common/Palette.hpp"
#include "views/timeline/ToolbarStatus.hpp"

namespace tickwell {
namespace {

using ToolbarStatusTexts = testkit::TabTexts;
using Import = ToolbarStatus::Import;
using Recorder = ToolbarStatus::Recorder;

// The order is reading, then notice, then summary. All three are given at first and then removed
// from the top, so each step uncovers the next. The flag is true only for the reading text.
TEST_F(ToolbarStatusTexts, ReadingHidesAnOlderNoticeWhichShowsAgainWhenTheReadingEnds) {
    LevelsState levels;
    levels.audioNotice = "Could not read a.wav.";
    levels.audioSummary = "2 files added to channels.";
    EXPECT_EQ(ToolbarStatus::import(std::string("Reading files 1/2: b.wav 40%"), levels),
              (Import{QStringLiteral("Reading files 1/2: b.wav 40%"), true}));
    EXPECT_EQ(ToolbarStatus::import(std::nullopt, levels), (Import{QStringLiteral("Could not read a.wav."), false}));
    levels.audioNotice.reset();
    EXPECT_EQ(ToolbarStatus::import(std::nullopt, levels), (Import{QStringLiteral("2 files added to channels."), false}));
    levels.audioSummary.reset();
    EXPECT_EQ(ToolbarStatus::import(std::nullopt, levels), std::nullopt);
}

// A notice wins over the recording flag and does not depend on it, so the message can still be
// read after the recording stops. Amber marks the notice and red a running recording.
TEST_F(ToolbarStatusTexts, AnInputMessageReplacesTheRecordingTextAndOutlivesTheRecording) {
    LevelsState levels;
    EXPECT_EQ(ToolbarStatus::inputRecorder(levels), std::nullopt);
    levels.inputRecording = true;
    EXPECT_EQ(ToolbarStatus::inputRecorder(levels), (Recorder{QStringLiteral("Recording waveform"), Palette::red}));
    levels.inputNotice = "The audio interface did not start.";
    EXPECT_EQ(ToolbarStatus::inputRecorder(levels), (Recorder{QStringLiteral("The audio interface did not start."), Palette::amber}));
    levels.inputRecording = false;
    EXPECT_EQ(ToolbarStatus::inputRecorder(levels), (Recorder{QStringLiteral("The audio interface did not start."), Palette::amber}));
    estonian();
    levels.inputNotice.reset();
    levels.inputRecording = true;
    EXPECT_EQ(ToolbarStatus::inputRecorder(levels), (Recorder{QStringLiteral("Salvestab waveformi"), Palette::red}));
}

// Unlike the input recorder, a notice alone shows nothing here. While recording it does replace
// the normal text, again in amber.
TEST_F(ToolbarStatusTexts, TheConsoleLevelItemShowsOnlyWhileRecording) {
    LevelsState levels;
    levels.levelNotice = "No console connection.";
    EXPECT_EQ(ToolbarStatus::levelRecorder(levels), std::nullopt);
    levels.levelRecording = true;
    EXPECT_EQ(ToolbarStatus::levelRecorder(levels), (Recorder{QStringLiteral("No console connection."), Palette::amber}));
    levels.levelNotice.reset();
    EXPECT_EQ(ToolbarStatus::levelRecorder(levels), (Recorder{QStringLiteral("Recording shape"), Palette::red}));
    estonian();
    EXPECT_EQ(ToolbarStatus::levelRecorder(levels), (Recorder{QStringLiteral("Salvestab kuju"), Palette::red}));
}

// With both modes on, the area tool's hint must win, so the first two cases expect the same text
// whatever drawMode is.
TEST_F(ToolbarStatusTexts, TheHintFollowsTheToolWithTheAreaToolFirst) {
    struct Case {
        bool freeMode;
        bool drawMode;
        const char* english;
        const char* estonian;
    };
    const Case cases[] = {
        {true, true, "Drag (also across rows): automation plays there.", "Lohista (ka üle mitme rea): seal automaatika mängib."},
        {true, false, "Drag (also across rows): automation plays there.", "Lohista (ka üle mitme rea): seal automaatika mängib."},
        {false, true, "Drag on a fader row to draw. Shift = straight line.", "Lohista faderi real, et joonistada. Shift = sirge joon."},
        {false, false, "Ctrl-click or A adds a point (double-click too).", "Ctrl-klõps või A lisab punkti (ka topeltklõps)."},
    };
    for (const Case& c : cases) {
        // The previous round ended in Estonian, so English has to be set again before its text is
        // compared.
        LanguageFlag::shared().switchTo(false, false);
        // Only the beginning is compared, so the hint may go on after the quoted words.
        EXPECT_TRUE(ToolbarStatus::hint(c.freeMode, c.drawMode).startsWith(QString::fromUtf8(c.english))) << c.english;
        estonian();
        EXPECT_TRUE(ToolbarStatus::hint(c.freeMode, c.drawMode).startsWith(QString::fromUtf8(c.estonian))) << c.estonian;
    }
}

}  // namespace
}  // namespace tickwell
