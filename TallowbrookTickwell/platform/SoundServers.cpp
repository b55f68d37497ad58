/*
 * Looks at the session afresh on each call. The helpers try a socket, check a socket file or
 * search /proc, and the public functions put together the paths and names they look for, partly
 * from environment variables. A probe that fails on its way counts as a no.
 */
#include "platform/SoundServers.hpp"

#include <dirent.h>
#include <dlfcn.h>
#include <jack/jack.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string_view>

namespace tickwell::SoundServers {

namespace {

// A variable that is set but empty counts as unset.
std::string environment(const char* name, std::string fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : std::move(fallback);
}

// A Unix socket that a server listens on: a file left by a server that died refuses.
bool answers(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit too: sun_path has 108 bytes on Linux, so 107 is the longest
    // path.
    if (path.size() >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

bool isSocket(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// A process named `name` that belongs to this user.
bool ownProcessRuns(std::string_view name) {
    const std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
    if (!proc) return false;
    const uid_t me = ::getuid();
    while (const dirent* entry = ::readdir(proc.get())) {
        // Process folders are named by their number, which never starts with 0; other entries are
        // passed over.
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
        const std::string folder = std::string("/proc/") + entry->d_name;
        struct stat info {};
        // A process that ended since it was listed fails here and is skipped.
        if (::stat(folder.c_str(), &info) != 0 || info.st_uid != me) continue;
        std::ifstream comm(folder + "/comm");
        std::string command;
        // The kernel cuts this name to 15 bytes, so a longer `name` would never match.
        if (std::getline(comm, command) && command == name) return true;
    }
    return false;
}

}  // namespace

std::string jackServerName() { return environment("JACK_DEFAULT_SERVER", "default"); }

bool jackdRuns(const std::string& server) {
    // jackd's request socket: "jack_" server "_" user id "_0" in its folder of shared memory.
    return answers("/dev/shm/jack_" + server + "_" + std::to_string(::getuid()) + "_0");
}

bool pipeWireRuns() {
    // With none of these variables set, user 1000 gets /run/user/1000/pipewire-0.
    const std::string runtime =
        environment("PIPEWIRE_RUNTIME_DIR", environment("XDG_RUNTIME_DIR", "/run/user/" + std::to_string(::getuid())));
    // The socket comes first, as its check is cheaper than going through /proc.
    return isSocket(runtime + "/" + environment("PIPEWIRE_REMOTE", "pipewire-0")) && ownProcessRuns("pipewire");
}

bool pipeWireLibjackLoaded() {
    Dl_info library{};
    // The address of jack_client_open leads to the file it was loaded from; a folder such as
    // pipewire-0.3 in that path marks PipeWire's.
    return dladdr(reinterpret_cast<void*>(&jack_client_open), &library) != 0 && library.dli_fname != nullptr &&
           std::string_view(library.dli_fname).find("/pipewire-") != std::string_view::npos;
}

std::string pipeWireJackFolder() { return TICKWELL_PIPEWIRE_JACK_DIR; }

bool pipeWireJackInstalled() { return ::access((pipeWireJackFolder() + "/libjack.so.0").c_str(), R_OK) == 0; }

}  // namespace tickwell::SoundServers
