// The input and output settings in the per-user store: one write for all sixteen, and what start-up
// restores of them.
#include "app/controller/InputsOutputs.hpp"
#include "app/controller/StoredNumbers.hpp"
#include "platform/UserDefaults.hpp"

namespace tickwell {

// Everything is written from the current fields, so a setter must assign its field before calling
// this, as setInputOutput() does. The MTC, LTC, Art-Net and OSC switches are left out of the list
// on purpose.
void InputsOutputs::saveSettings() {
    assertMain();
    if (env_.demo) return;
    using Value = std::optional<UserDefaults::Value>;
    // A choice of none goes in as an entry without a value, not as "" or 0: 0 is a usable MIDI
    // destination, as the demonstration settings show.
    const auto text = [](const std::optional<std::string>& value) { return value ? Value(*value) : std::nullopt; };
    const auto number = [](std::optional<std::int32_t> value) {
        return value ? Value(std::int64_t{*value}) : std::nullopt;
    };
    const SceneOutput scene = hooks_.sceneOutput();
    // One write of the file for all sixteen: a change of one setting must not stall the window.
    env_.store.update({
        {"deviceUID", text(input_.deviceUID)},
        {"channel", std::int64_t{input_.channel}},
        {"flywheel", std::int64_t{input_.flywheel}},
        {"mtcDestination", number(input_.mtcDestination)},
        {"sceneDestination", number(scene.destination)},
        {"sceneChannel", std::int64_t{scene.channel}},
        {"outputRate", outputs_.outputRate ? Value(std::string(outputs_.outputRate->label())) : std::nullopt},
        {"offsetText", outputs_.offsetText},
        {"offsetNegative", outputs_.offsetNegative},
        {"ltcDevice", text(outputs_.ltcDevice)},
        {"ltcChannel", std::int64_t{outputs_.ltcChannel}},
        {"ltcLevel", outputs_.ltcLevel},
        {"artIP", outputs_.artIP},
        {"oscIP", outputs_.oscIP},
        {"oscPort", outputs_.oscPort},
        {"oscAddress", outputs_.oscAddress},
    });
}

// Assigns the fields directly instead of going through the setters. Each setter stores all sixteen
// settings, so the first one would overwrite the keys not yet read here with the values still in
// memory. Nothing is started or applied here; the two groups are only marked.
void InputsOutputs::restoreSettings() {
    const UserDefaults& d = env_.store;
    input_.deviceUID = d.text("deviceUID");
    input_.channel = storedInt(d, "channel");
    input_.flywheel = wholeNumber<int>(d, "flywheel").value_or(25);
    input_.mtcEnabled = false;
    input_.mtcDestination = wholeNumber<std::int32_t>(d, "mtcDestination");
    const std::optional<std::string> rate = d.text("outputRate");
    // The rate is stored as its label text, so label() and fromLabel() have to stay each other's
    // inverse.
    outputs_.outputRate = rate ? FrameRate::fromLabel(*rate) : std::nullopt;
    outputs_.offsetText = d.text("offsetText").value_or("00:00:00:00");
    outputs_.offsetNegative = d.flag("offsetNegative").value_or(false);
    outputs_.ltcDevice = d.text("ltcDevice");
    outputs_.ltcChannel = storedInt(d, "ltcChannel");
    // The fallbacks from here and for the offset text, port and pattern repeat the initial values
    // in OutputState; change both together.
    outputs_.ltcLevel = d.number("ltcLevel").value_or(-18);
    outputs_.artIP = d.text("artIP").value_or("");
    outputs_.oscIP = d.text("oscIP").value_or("");
    outputs_.oscPort = d.text("oscPort").value_or("53000");
    outputs_.oscAddress = d.text("oscAddress").value_or("/tallowbrook/timecode");
    hooks_.mark(StateGroup::input);
    hooks_.mark(StateGroup::outputs);
}

void InputsOutputs::restoreDemoSettings() {
    input_.deviceUID = AudioDeviceInfo::testSignalUID;
    input_.channel = 0;
    input_.flywheel = 25;
    input_.mtcEnabled = true;
    input_.mtcDestination = 0;
    // A fresh state puts every output setting and switch back to its default. The device list is
    // moved across first, because it holds what was listed, not a setting, and the assignment
    // below would drop it.
    OutputState demo;
    demo.outputDevices = std::move(outputs_.outputDevices);
    demo.artIP = "127.0.0.1";
    demo.oscIP = "127.0.0.1";
    outputs_ = std::move(demo);
    hooks_.mark(StateGroup::input);
    hooks_.mark(StateGroup::outputs);
}

}  // namespace tickwell
