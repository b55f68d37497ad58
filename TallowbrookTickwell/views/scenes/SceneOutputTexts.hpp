#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/MIDIDest.hpp"
#include "audio/SceneFeedback.hpp"
#include "views/common/ChoiceBox.hpp"
#include "views/common/StatusPair.hpp"

// What the Scenes tab's clock panel and "Scene output" card say and offer, as plain functions
// of the model and the language flag.
namespace tickwell::SceneOutputTexts {

// The last scene sent and how the console answered, by the reply's copies and age (seconds);
// none before anything was sent. `label`: the scene with the console's name for it.
std::optional<StatusPair> sendFeedback(const std::optional<SceneFeedback>& feedback, double age, const QString& label);
// The feedback line without feedback.
QString nothingSent();

// A hint where to look when a console that can answer did not change scene within a second.
std::optional<QString> unchangedConsoleHint(const std::optional<SceneFeedback>& feedback, double age,
                                            std::optional<std::int32_t> destination);

// What stands between the table and its recalls.
struct OutputFacts {
    std::optional<std::int32_t> destination;
    bool consoleChosen = false;
    bool destinationMissing = false;
    bool hasTimedRows = false;
    int nameProblems = 0;
};
std::optional<StatusPair> outputStatus(const OutputFacts& facts);

// The console's scene under the clock: the other session's scene name, or its scene by
// `label` (none: not known).
QString consoleLine(bool otherSession, const std::optional<std::string>& currentName, const std::optional<QString>& label);

QString armedNote();

// "Select destination" (null), the console link, our own port, "Not connected" for a chosen
// destination that cannot be reached, then every MIDI destination by name.
std::vector<ChoiceBox::Entry> destinationEntries(const std::vector<MIDIDest>& destinations,
                                                 std::optional<std::int32_t> chosen, bool chosenMissing);
QVariant destinationValue(std::optional<std::int32_t> destination);
std::optional<std::int32_t> destinationOf(const QVariant& value);
// "1" to "16" for the channels 0 to 15.
std::vector<ChoiceBox::Entry> channelEntries();

}  // namespace tickwell::SceneOutputTexts
