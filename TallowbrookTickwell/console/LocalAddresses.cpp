/*
 * Collects the dotted IPv4 addresses of console interfaces that are up, each with its medium. The
 * system's list is read and freed in one place, while the filtering works on a list and two
 * functions passed in, so it can run on a hand-made list. No state is kept between calls.
 */
#include "console/LocalAddresses.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netdb.h>
#include <netinet/in.h>

#include <filesystem>
#include <fstream>

#include "console/LV1Net.hpp"

namespace tickwell::LocalAddresses {

namespace {

const std::filesystem::path interfacesFolder = "/sys/class/net";

}  // namespace

std::vector<Entry> fromList(const ifaddrs* list, const std::function<bool(const std::string&)>& isConsoleInterface,
                            const std::function<Medium(const std::string&)>& mediumOf) {
    std::vector<Entry> entries;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // An interface without an address can have a null ifa_addr, so that test must come before
        // the family is read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
        const std::string name = entry->ifa_name;
        if (!isConsoleInterface(name)) continue;
        char host[NI_MAXHOST];
        // NI_NUMERICHOST keeps this to formatting, with no name lookup.
        if (getnameinfo(entry->ifa_addr, sizeof(sockaddr_in), host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0) continue;
        entries.push_back({name, host, mediumOf(name)});
    }
    return entries;
}

std::vector<Entry> list() {
    ifaddrs* addresses = nullptr;
    if (getifaddrs(&addresses) != 0) return {};
    std::vector<Entry> entries = fromList(addresses, &LV1Net::isConsoleInterface, &mediumOf);
    freeifaddrs(addresses);
    return entries;
}

Medium mediumOf(const std::string& interfaceName) {
    if (interfaceName.empty() || interfaceName.find('/') != std::string::npos) return Medium::other;
    const auto folder = interfacesFolder / interfaceName;
    std::error_code ignored;
    // Wireless is tested first because Wi-Fi interfaces usually report the Ethernet type as well
    // and would pass for cable below.
    if (std::filesystem::exists(folder / "wireless", ignored) || std::filesystem::exists(folder / "phy80211", ignored)) {
        return Medium::wifi;
    }
    std::ifstream typeFile(folder / "type");
    int type = 0;
    if (typeFile >> type && type == ARPHRD_ETHER) return Medium::cable;
    return Medium::other;
}

}  // namespace tickwell::LocalAddresses
