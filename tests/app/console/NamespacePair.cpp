/*
 * Builds a private network for tests out of two Linux network namespaces joined by a veth pair,
 * with several bridges on the host side. Everything is done by running ip commands through a
 * shell, and the first one that fails ends the setup with its output as the reason. The resulting
 * object owns both namespaces and deletes them when it goes. Their names carry the process id,
 * which lets a later run recognise and remove those of a dead process. A thread joins one of the
 * two sides with enterNamespace().
 */
#include "NamespacePair.hpp"

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

namespace tickwell::testkit {

namespace {

// make() builds names from this and removeLeftovers() parses them, so both rely on the process id
// following it directly.
constexpr const char* prefix = "tickwell-";

// Namespaces of test processes that died before they could remove them.
void removeLeftovers() {
    // With an error code, a directory that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/run/netns", ignored)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        // The id lies between the prefix and the next hyphen: in "tickwell-4242-0-c" the search
        // starts at 9, finds the hyphen at 13 and takes 4 characters.
        const std::string pid = name.substr(std::string(prefix).size(), name.find('-', std::string(prefix).size()) - std::string(prefix).size());
        // A process still in /proc keeps its namespaces, so test runs going on side by side do not
        // delete each other's.
        if (!std::filesystem::exists("/proc/" + pid)) NamespacePair::failureOf("ip netns del " + name);
    }
}

}  // namespace

// A returned value means failure and holds the command with its output; nullopt means it exited
// with status 0.
std::optional<std::string> NamespacePair::failureOf(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return "cannot run " + command;
    std::string output;
    std::array<char, 512> chunk;
    while (const std::size_t got = fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), got);
    // The output has been read to its end by now, so the command cannot be stuck on a full pipe
    // while this waits for it.
    const int status = pclose(pipe);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
    return command + ": " + output;
}

std::optional<NamespacePair> NamespacePair::make(std::string& failure) {
    removeLeftovers();
    static std::atomic<int> counter = 0;
    // The counter keeps several pairs made by one process apart.
    const std::string stem = prefix + std::to_string(getpid()) + "-" + std::to_string(counter++);
    if (const auto failed = failureOf("ip netns add " + stem + "-c")) {
        failure = *failed;
        return std::nullopt;
    }
    // From here on the pair's destructor cleans up after every early return, even when only part
    // of the setup exists.
    NamespacePair pair(stem + "-c", stem + "-h");
    const std::string c = "ip -n " + pair.consoleSide_ + " ";
    const std::string h = "ip -n " + pair.hostSide_ + " ";
    // Order matters: the host namespace must exist before the veth peer is placed in it, and each
    // link before its addresses and master are set.
    const std::vector<std::string> commands{
        "ip netns add " + pair.hostSide_,
        c + "link add lv1 type veth peer name port0 netns " + pair.hostSide_,
        // Fixed link-local addresses without duplicate detection, usable at once.
        c + "link set lv1 addrgenmode none",
        c + "addr add 10.77.0.1/24 dev lv1",
        c + "addr add fe80::c/64 dev lv1 nodad",
        c + "link set lv1 up",
        // Without snooping the bridge hands every group to its host at once.
        h + "link add br0 type bridge forward_delay 0 mcast_snooping 0",
        h + "link set br0 addrgenmode none",
        h + "link set br0 alias 'Stage network'",
        h + "link set port0 addrgenmode none",
        h + "link set port0 master br0",
        h + "addr add 10.77.0.2/24 dev br0",
        h + "addr add fe80::b/64 dev br0 nodad",
        h + "link set port0 up",
        h + "link set br0 up",
        // Bridges carry a link only with a port that is up (at once without a forward delay).
        h + "link add br9 type bridge forward_delay 0",
        h + "link add p9a type veth peer name p9b",
        h + "link set p9a master br9",
        h + "addr add 10.79.0.1/24 dev br9",
        h + "addr add 10.79.0.9/24 dev p9b",
        h + "link add br10 type bridge forward_delay 0",
        h + "link add p10a type veth peer name p10b",
        h + "link set p10a master br10",
        h + "addr add 10.80.0.1/24 dev br10",
        h + "addr add 10.80.0.2/24 dev br10",
        h + "link add br6 type bridge forward_delay 0",
        h + "link set br6 addrgenmode none",
        h + "link add p6a type veth peer name p6b",
        h + "link set p6a master br6",
        h + "addr add fe80::6/64 dev br6 nodad",
        h + "link add brdown type bridge forward_delay 0",
        h + "addr add 10.81.0.1/24 dev brdown",
    };
    // Both ends of each veth pair are listed because a veth has carrier only while its peer is up
    // too. brdown is left out and stays down.
    std::vector<std::string> upLinks{"p9a", "p9b", "br9", "p10a", "p10b", "br10", "p6a", "p6b", "br6"};
    for (const std::string& command : commands) {
        if (const auto failed = failureOf(command)) {
            failure = *failed;
            return std::nullopt;
        }
    }
    for (const std::string& link : upLinks) {
        if (const auto failed = failureOf(h + "link set " + link + " up")) {
            failure = *failed;
            return std::nullopt;
        }
    }
    // The kernel reports carrier changes with a delay of up to a second.
    const std::string allRunning = "for link in br0 br9 br10 br6; do " + h + "-br link show $link | grep -q ' UP ' || exit 1; done";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The loop ends once the shell finds all four bridges up; a single one that is not makes it
    // exit with 1, and the check is repeated.
    while (failureOf(allRunning)) {
        if (std::chrono::steady_clock::now() > deadline) {
            failure = "the bridges of " + pair.hostSide_ + " did not come up";
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Moves into the optional, which empties the local pair's names so that its destructor deletes
    // nothing.
    return pair;
}

NamespacePair::NamespacePair(std::string consoleSide, std::string hostSide)
    : consoleSide_(std::move(consoleSide)), hostSide_(std::move(hostSide)) {}

// Exchanging with empty strings guarantees the empty state that the destructor tests; a plain
// string move would leave it unspecified.
NamespacePair::NamespacePair(NamespacePair&& other) noexcept
    : consoleSide_(std::exchange(other.consoleSide_, {})), hostSide_(std::exchange(other.hostSide_, {})) {}

NamespacePair::~NamespacePair() {
    // Deleting a namespace takes its interfaces with it.
    if (!consoleSide_.empty()) failureOf("ip netns del " + consoleSide_);
    if (!hostSide_.empty()) failureOf("ip netns del " + hostSide_);
}

// Moves only the calling thread; threads it starts afterwards inherit the namespace, while those
// already running stay where they are.
bool enterNamespace(const std::string& name) {
    const int fd = open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool entered = setns(fd, CLONE_NEWNET) == 0;
    // The descriptor is needed only for the switch, as the thread itself then holds on to the
    // namespace.
    close(fd);
    return entered;
}

}  // namespace tickwell::testkit
