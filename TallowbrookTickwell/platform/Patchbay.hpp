#pragma once

#include <QString>

// The desktop's JACK patchbay, where audio and MIDI connections (network MIDI sessions too) are
// made: QjackCtl, in place of macOS's Audio MIDI Setup.
namespace tickwell::Patchbay {

// The name the program's texts give it.
inline const QString name = QStringLiteral("QjackCtl");

enum class Outcome {
    started,
    missing,  // not installed: no "qjackctl" on the PATH
    failed,   // installed, but it could not be started
};

// Starts the patchbay. Main thread; returns at once.
Outcome open();

}  // namespace tickwell::Patchbay
