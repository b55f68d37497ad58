/*
 * Finds the network adapters a console could be reached on and holds the process-wide choice among
 * them, which bindToAdapter applies to a socket. The candidates come from getifaddrs, filtered and
 * named by what sysfs says of each interface. The choice is the state shared between threads;
 * readers take a copy under its lock, so no system call runs while the lock is held.
 */
#include "console/LV1Net.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <type_traits>

namespace tickwell::LV1Net {

namespace {

// Nothing here has a destructor that runs at exit: the console threads may still read these
// while the process ends.
constexpr const char* interfacesFolder = "/sys/class/net";

std::mutex& adapterLock() {
    static_assert(std::is_trivially_destructible_v<std::mutex>);
    static std::mutex lock;
    return lock;
}

// Hands out a reference, so callers must hold adapterLock() for as long as they use it.
std::optional<std::string>& selection() {
    static auto* selected = new std::optional<std::string>();  // never destroyed
    return *selected;
}

// A file that is missing or cannot be read gives an empty string, which serviceNames treats as no
// alias.
std::string firstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

bool isConsoleInterface(const std::string& interfaceName) {
    // The name becomes part of a path, so a slash would lead the lookup to another folder.
    if (interfaceName.empty() || interfaceName.find('/') != std::string::npos) return false;
    std::error_code ignored;
    const auto folder = std::filesystem::path(interfacesFolder) / interfaceName;
    // Hardware interfaces have a "device" entry and bridges a "bridge" one; purely virtual ones
    // such as tunnels have neither and are left out.
    return std::filesystem::exists(folder / "device", ignored) || std::filesystem::exists(folder / "bridge", ignored);
}

std::map<std::string, std::string> serviceNames() {
    std::map<std::string, std::string> names;
    std::error_code failed;
    // With the error code passed, a folder that cannot be opened yields an empty map instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(interfacesFolder, failed)) {
        std::string alias = firstLine(entry.path() / "ifalias");
        if (!alias.empty()) names.emplace(entry.path().filename().string(), std::move(alias));
    }
    return names;
}

std::vector<Adapter> adapters() {
    std::set<std::string> candidates;
    std::map<std::string, std::string> ipv4;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
            const unsigned flags = entry->ifa_flags;
            // Entries may come without an address, so this is tested before the family is read
            // below.
            if (entry->ifa_addr == nullptr || (flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0 ||
                (flags & IFF_LOOPBACK) != 0 || !isConsoleInterface(entry->ifa_name)) {
                continue;
            }
            candidates.insert(entry->ifa_name);
            // An interface is listed once per address; the first IPv4 address is the one kept.
            if (entry->ifa_addr->sa_family != AF_INET || ipv4.contains(entry->ifa_name)) continue;
            char text[INET_ADDRSTRLEN];
            const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr) ipv4.emplace(entry->ifa_name, text);
        }
        freeifaddrs(list);
    }
    const auto services = serviceNames();
    const auto selected = selectedAdapter();

    std::vector<std::string> kept;
    for (const std::string& name : candidates) {
        // An adapter without an IPv4 address is left out unless it is the selected one, which
        // stays listed while up and running.
        if (ipv4.contains(name) || name == selected) kept.push_back(name);
    }
    std::sort(kept.begin(), kept.end(), [](const std::string& a, const std::string& b) {
        // Shorter names first puts "eth2" before "eth10", which plain text order would reverse.
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });

    std::vector<Adapter> result;
    for (const std::string& name : kept) {
        const auto service = services.find(name);
        const auto address = ipv4.find(name);
        result.push_back({name, service != services.end() ? service->second : name,
                          address != ipv4.end() ? std::optional(address->second) : std::nullopt});
    }
    return result;
}

std::optional<std::string> selectedAdapter() {
    std::lock_guard guard(adapterLock());
    return selection();
}

void setSelectedAdapter(std::optional<std::string> interfaceName) {
    std::lock_guard guard(adapterLock());
    selection() = std::move(interfaceName);
}

bool bindToAdapter(int socket) {
    const auto selected = selectedAdapter();
    if (!selected) return true;
    // A selected adapter that is not present makes this fail, rather than leave the socket free to
    // use another one.
    if (if_nametoindex(selected->c_str()) == 0) return false;
    // One option serves both families on Linux.
    return setsockopt(socket, SOL_SOCKET, SO_BINDTODEVICE, selected->c_str(),
                      static_cast<socklen_t>(selected->size())) == 0;
}

}  // namespace tickwell::LV1Net
