/*
 * Builds picker entries from the device list and converts between an optional UID and the QVariant
 * that a picker holds. Both directions must agree on null as "none", since ChoiceBox selects an
 * entry by comparing values.
 */
#include "views/common/DeviceChoices.hpp"

#include <algorithm>

#include "platform/LanguageFlag.hpp"

namespace tickwell::DeviceChoices {

std::vector<ChoiceBox::Entry> interfaces(const std::vector<AudioDeviceInfo>& devices, const std::optional<std::string>& uid) {
    std::vector<ChoiceBox::Entry> entries;
    if (!uid) {
        entries.push_back({localized(QStringLiteral("Select interface"), QStringLiteral("Vali helikaart")), QVariant()});
    } else if (std::ranges::find(devices, *uid, &AudioDeviceInfo::uid) == devices.end()) {
        // Keeps the missing device's UID as its value, so the picker still finds the current
        // choice.
        entries.push_back({localized(QStringLiteral("Not connected"), QString::fromUtf8("Pole ühendatud")), uidValue(uid)});
    }
    // The UID is the value, so two devices with the same name stay distinct.
    for (const AudioDeviceInfo& device : devices) entries.push_back({QString::fromStdString(device.name), uidValue(device.uid)});
    return entries;
}

std::vector<ChoiceBox::Entry> channels(const std::optional<AudioDeviceInfo>& device) {
    if (!device) return {{QStringLiteral("\u2013"), 0}};
    std::vector<ChoiceBox::Entry> entries;
    int position = 0;
    for (const std::string& name : device->channels) entries.push_back({QString::fromStdString(name), position++});
    return entries;
}

QVariant uidValue(const std::optional<std::string>& uid) { return uid ? QVariant(QString::fromStdString(*uid)) : QVariant(); }

std::optional<std::string> uidOf(const QVariant& value) {
    // Tested before the conversion, which would turn "none" into an empty UID.
    if (value.isNull()) return std::nullopt;
    return value.toString().toStdString();
}

}  // namespace tickwell::DeviceChoices
