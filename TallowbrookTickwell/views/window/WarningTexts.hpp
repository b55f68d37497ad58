#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "app/controller/ShowState.hpp"
#include "audio/AudioDeviceInfo.hpp"
#include "platform/AudioSystem.hpp"

namespace tickwell {

// What the window's warning bars say and when, as plain functions of the Controller's fields and
// the language flag, so they are tested without widgets.
namespace WarningTexts {

struct Warning {
    QString text;
    QColor color;
    friend bool operator==(const Warning&, const Warning&) = default;
};

// The input conditions, each as the Controller publishes it.
struct InputConditions {
    bool micDenied = false;
    std::optional<std::string> inputError;
    bool deviceMissing = false;
    bool audioStalled = false;
    AudioSystem::Server server = AudioSystem::Server::unknown;  // named where it is the cause
};

// The built-in test signal stands in for real time code: shown while it is the chosen input,
// unless `screenshot` (the environment holds TB_SCREENSHOT, whatever its value). Red while the
// scenes are armed.
std::optional<Warning> testSignal(const std::vector<AudioDeviceInfo>& devices, const std::optional<std::string>& deviceUID,
                                  bool scenesArmed, bool screenshot);

// At most one warning about the audio input: the first that applies of a refused permission, an
// input error, a missing interface and an interface that sends no audio. An interface missing
// because no JACK server is reached says why.
std::optional<Warning> input(const InputConditions& conditions);

// While what the program keeps between starts cannot be written (a full disk): which file and
// why, that it is tried again, and where the engineer's work is safe.
std::optional<Warning> storage(const std::optional<StoreFailure>& failure);

// Whether the chosen input device is set and not among `devices`.
bool deviceMissing(const std::vector<AudioDeviceInfo>& devices, const std::optional<std::string>& deviceUID);

}  // namespace WarningTexts

}  // namespace tickwell
