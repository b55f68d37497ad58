#pragma once

#include <functional>
#include <string>
#include <vector>

struct ifaddrs;

// This computer's IPv4 addresses on the interfaces that can carry console traffic, for the
// engineer to type into the console's network MIDI setup.
namespace tickwell::LocalAddresses {

enum class Medium { cable, wifi, other };

struct Entry {
    std::string interfaceName;
    std::string address;  // dotted IPv4
    Medium medium = Medium::other;
    friend bool operator==(const Entry&, const Entry&) = default;
};

// Every IPv4 address of an interface that is up, not loopback and a console interface (a
// physical one or a bridge, LV1Net::isConsoleInterface), in the order of the system's list; one
// entry per address. Empty when the list cannot be read. No traffic; returns at once.
std::vector<Entry> list();

// The same over a given address list, with the two questions about an interface passed in.
std::vector<Entry> fromList(const ifaddrs* list, const std::function<bool(const std::string&)>& isConsoleInterface,
                            const std::function<Medium(const std::string&)>& mediumOf);

// Wi-Fi when the interface is wireless, cable when it is Ethernet, from /sys/class/net.
Medium mediumOf(const std::string& interfaceName);

}  // namespace tickwell::LocalAddresses
