#pragma once

#include <optional>
#include <string>
#include <vector>

#include "audio/AudioDeviceInfo.hpp"
#include "views/common/ChoiceBox.hpp"

// The entries of the interface and channel pickers of the input and of the LTC output, as plain
// functions of the device list, the choice and the language flag. A device is offered by its
// uid (a QString); none is a null value.
namespace tickwell::DeviceChoices {

// "Select interface" while nothing is chosen, "Not connected" for a chosen device that is not
// listed, then every listed device by name.
std::vector<ChoiceBox::Entry> interfaces(const std::vector<AudioDeviceInfo>& devices, const std::optional<std::string>& uid);

// One entry per channel of `device`, by its name, for its position from 0; "–" for 0 without a
// device.
std::vector<ChoiceBox::Entry> channels(const std::optional<AudioDeviceInfo>& device);

// The picker's value of a device choice, and back.
QVariant uidValue(const std::optional<std::string>& uid);
std::optional<std::string> uidOf(const QVariant& value);

}  // namespace tickwell::DeviceChoices
