#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// The network adapters through which the console may be reached, and the one adapter that every
// console socket is bound to once the engineer has picked it.
namespace tickwell::LV1Net {

// One usable interface as offered to the engineer.
struct Adapter {
    std::string id;                   // the interface name (eth0, enp3s0, br0); what is stored
    std::string name;                 // its alias when it has one, else the interface name
    std::optional<std::string> ipv4;  // its first IPv4 address as dotted text

    friend bool operator==(const Adapter&, const Adapter&) = default;
};

// The interfaces that are up and running, not loopback, physical or a bridge, and carry an IPv4
// address (the selected one also without): shorter names first, then in character order.
std::vector<Adapter> adapters();

// Interface name to the alias the administrator gave it (`ip link set ... alias`), the nearest
// thing Linux has to a network-service name. Interfaces without an alias are left out.
std::map<std::string, std::string> serviceNames();

// A physical interface (one with a device behind it) or a bridge; veths, tunnels, loopback and
// the like never carry console traffic.
bool isConsoleInterface(const std::string& interfaceName);

// The process-wide selection: the name of the chosen adapter, absent when sockets are left to
// the routing table. Guarded by a lock of its own that is held only to copy the value.
std::optional<std::string> selectedAdapter();
void setSelectedAdapter(std::optional<std::string> interfaceName);

// Restricts a new socket of either family to the selected adapter; true when the socket may be
// used (always, without a selection), false when the adapter does not exist now or refuses.
bool bindToAdapter(int socket);

}  // namespace tickwell::LV1Net
