#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <string>

namespace tickwell {

struct LevelsState;

// What the right-hand part of the timeline toolbar says, as plain functions of the model and the
// language flag: the audio import, the two level recorders, and the hint on the tool in use.
namespace ToolbarStatus {

// The audio import's item: the reading status (with Cancel beside it), else the last notice,
// else the last summary (a click on either clears both).
struct Import {
    QString text;
    bool reading = false;
    friend bool operator==(const Import&, const Import&) = default;
};
std::optional<Import> import(const std::optional<std::string>& readingStatus, const LevelsState& levels);

// A recorder's item: its message in amber, else its recording text in red.
struct Recorder {
    QString text;
    QColor color;
    friend bool operator==(const Recorder&, const Recorder&) = default;
};
// While input recording is on, or while its message stays after it.
std::optional<Recorder> inputRecorder(const LevelsState& levels);
// Only while console level recording is on.
std::optional<Recorder> levelRecorder(const LevelsState& levels);

// How to use the tool in use, the area tool first.
QString hint(bool freeMode, bool drawMode);

}  // namespace ToolbarStatus

}  // namespace tickwell
