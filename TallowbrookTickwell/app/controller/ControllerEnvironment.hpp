#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

#include "audio/NetOutput.hpp"
#include "console/WOIAnnounce.hpp"

namespace tickwell {

class AudioSystem;
class LanguageFlag;
class Prompts;
class UserDefaults;

// What the Controller is built from: the program hands it the real store, JACK client and
// folders; tests a temporary store, their own JACK server and scripted prompts.
struct ControllerEnvironment {
    using Clock = std::chrono::steady_clock;

    UserDefaults& store;
    AudioSystem& audio;
    LanguageFlag& language;
    Prompts& prompts;
    std::filesystem::path dataFolder;   // level and waveform files
    std::filesystem::path stateFolder;  // logs
    bool demo = false;  // demonstration mode: settings and show data are not stored
    std::function<Clock::time_point()> now = Clock::now;
    // Edits of the fader automation within this time are stored together.
    std::chrono::milliseconds automationSaveDelay{1000};
    // Runs on the show writer before each show file is written; tests hold a write back with it.
    std::function<void()> beforeShowWrite{};
    // Runs on the show reader before each show (a show file, the stored copy at start) is read;
    // tests hold a read back with it.
    std::function<void()> beforeShowRead{};
    // Replaces the waveform and level files whole (AtomicFile::write when empty); tests stand in
    // a full disk or a crash with it.
    std::function<std::error_code(const std::filesystem::path&, std::string_view)> writeFile{};
    // The standard ports: where Art-Net targets listen, and where consoles announce themselves.
    // Tests use ports of their own, so that a show running beside them neither disturbs them
    // nor is disturbed.
    std::uint16_t artNetPort = NetOutput::artNetPort;
    std::uint16_t discoveryPort = WOI::discoveryPort;

    // Audio capture permission. Linux has none to ask for, so capture is always allowed; tests
    // script the other answers.
    enum class CaptureAccess { allowed, denied, undecided };
    std::function<CaptureAccess()> captureAccess = [] { return CaptureAccess::allowed; };
    // Asks while undecided; `answer` may be called on any thread.
    std::function<void(std::function<void(bool granted)> answer)> askCaptureAccess{};

    // The program's own: the standard store, the XDG data and state folders, and demonstration
    // mode when the process arguments hold "--demo".
    static ControllerEnvironment standard(AudioSystem& audio, Prompts& prompts);
};

}  // namespace tickwell
