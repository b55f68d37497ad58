#pragma once

#include <QString>

// The desktop's JACK patchbay, where audio and MIDI connections (network MIDI sessions too) are
// made: QjackCtl, in place of macOS's Audio MIDI Setup.
namespace tickwell::Patchbay {

// The name the program's texts give it.
inline const QString name = QStringLiteral("QjackCtl");

// Starts the patchbay when it is installed; nothing otherwise. Main thread; returns at once.
void open();

}  // namespace tickwell::Patchbay
