/*
 * Turns the audio system's graph into the device entries a user picks from, and supplies the
 * built-in test signal as an entry of the same shape. The listing works on one copy of the graph,
 * so the ports and sample rate in a result belong together.
 */
#include "audio/AudioDeviceInfo.hpp"

#include <QCollator>
#include <QString>
#include <algorithm>
#include <array>
#include <charconv>

#include "platform/AudioSystem.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell {

namespace {

// Keeps what follows the first colon: port 1 "system:capture_1" becomes "1: capture_1". Without a
// colon, find gives npos, npos + 1 wraps to 0 and the whole name stays.
std::string channelName(std::size_t number, const std::string& port) {
    const std::string element = port.substr(port.find(':') + 1);
    std::array<char, 24> digits{};
    const std::string n(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr);
    if (!element.empty()) return n + ": " + element;
    return localized<std::string>("Channel ", "Kanal ") + n;
}

}  // namespace

AudioDeviceInfo AudioDeviceInfo::testSignal() {
    return AudioDeviceInfo{
        .uid = testSignalUID,
        .name = localized<std::string>("Test signal (internal, 25 fps)", "Testsignaal (sisemine, 25 fps)"),
        .objectID = 0,
        .channels = {localized<std::string>("Test signal", "Testsignaal")},
        .sampleRate = 48000,
    };
}

std::vector<AudioDeviceInfo> AudioDeviceInfo::list(AudioSystem& audio, bool output) {
    const AudioSystem::Graph graph = audio.graph();
    std::vector<AudioDeviceInfo> infos;
    for (const AudioSystem::Device& device : output ? graph.sinks : graph.sources) {
        AudioDeviceInfo info{device.name, device.name, device.id, {}, graph.sampleRate};
        // Shown numbers start at 1, whereas AudioInput::start counts channels from 0, so position
        // i here is the channel to pass.
        for (std::size_t i = 0; i < device.ports.size(); ++i) info.channels.push_back(channelName(i + 1, device.ports[i]));
        infos.push_back(std::move(info));
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(infos.begin(), infos.end(), [&](const AudioDeviceInfo& a, const AudioDeviceInfo& b) {
        return collator.compare(QString::fromStdString(a.name), QString::fromStdString(b.name)) < 0;
    });
    return infos;
}

}  // namespace tickwell
