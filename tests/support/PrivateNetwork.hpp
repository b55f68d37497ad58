#pragma once

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <QString>
#include <QStringList>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

namespace tickwell::testkit {

// A program started through inPrivateNetwork() runs in a network namespace of its own with only
// its loopback up, so that what it sends and listens for on the standard ports (Art-Net, OSC,
// console discovery) never meets a show running on the same machine. JACK's sockets are files,
// so it still reaches the test server. Making the namespace needs root and util-linux's unshare.
inline bool privateNetworkAvailable() { return std::system("unshare --net true") == 0; }

// What QProcess::start runs for `program` with `arguments` in a namespace of its own. unshare and
// the shell hand their process on to the program, so its id and its signals are the program's.
inline std::pair<QString, QStringList> inPrivateNetwork(const QString& program, const QStringList& arguments) {
    QStringList wrapped{QStringLiteral("--net"), QStringLiteral("sh"), QStringLiteral("-c"),
                        QStringLiteral("ip link set lo up && exec \"$0\" \"$@\""), program};
    wrapped.append(arguments);
    return {QStringLiteral("unshare"), wrapped};
}

// Moves the calling thread, and the threads it starts from then on, into a network namespace of
// its own (with no interface up): for a test that runs the whole program in its own process. False
// where that is not allowed; the test then runs on the machine's network.
inline bool enterPrivateNetwork() { return unshare(CLONE_NEWNET) == 0; }

// Runs `work` on a thread inside the network namespace of the running process `pid`: sockets it
// makes there stay there. False when the namespace could not be entered.
template <class Work>
bool insideNetworkOf(long long pid, Work work) {
    bool entered = false;
    std::thread([&] {
        const int ns = open(("/proc/" + std::to_string(pid) + "/ns/net").c_str(), O_RDONLY | O_CLOEXEC);
        if (ns < 0) return;
        entered = setns(ns, CLONE_NEWNET) == 0;
        close(ns);
        if (entered) work();
    }).join();
    return entered;
}

}  // namespace tickwell::testkit
