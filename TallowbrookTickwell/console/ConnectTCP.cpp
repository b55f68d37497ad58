/*
 * Parses a numeric address, prepares a socket for it and connects with a time limit. The connect
 * itself runs in non-blocking mode so that poll can bound the wait; the original flags are put
 * back before the socket is returned. Failures after the socket exists go through failed, which
 * closes it.
 */
#include "console/ConnectTCP.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/LV1Net.hpp"

namespace tickwell {

namespace {

// Closes the socket and gives -1, with the reason.
int failed(int socket, std::string& error, std::string reason) {
    ::close(socket);
    error = std::move(reason);
    return -1;
}

}  // namespace

int connectTCP(const std::string& host, std::uint16_t port, std::string& error) {
    addrinfo hints{};
    // Numeric only: no name lookup can hold the caller up.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || found == nullptr) {
        error = "bad address " + host;
        return -1;
    }
    // The address is copied out so that the list can be freed here, before the many returns below.
    sockaddr_storage address{};
    const socklen_t addressLength = found->ai_addrlen;
    std::memcpy(&address, found->ai_addr, addressLength);
    const int family = found->ai_family;
    freeaddrinfo(found);

    const int sock = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (sock < 0) return -1;
    // The adapter must be bound before connect, which picks the route and the local address.
    if (!LV1Net::bindToAdapter(sock)) {
        return failed(sock, error, "adapter " + LV1Net::selectedAdapter().value_or("") + " not connected");
    }
    const int on = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // Whole seconds and no microseconds; the limit matters once the socket is blocking again.
    const timeval sendLimit{static_cast<time_t>(consoleSendTimeout.count()), 0};
    setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);

    const int blockingFlags = fcntl(sock, F_GETFL);
    fcntl(sock, F_SETFL, blockingFlags | O_NONBLOCK);
    if (::connect(sock, reinterpret_cast<const sockaddr*>(&address), addressLength) == 0) {
        fcntl(sock, F_SETFL, blockingFlags);
        return sock;
    }
    // The reason text is made from errno before failed closes the socket, which could change
    // errno.
    if (errno != EINPROGRESS) return failed(sock, error, std::strerror(errno));

    pollfd writable{sock, POLLOUT, 0};
    const int timeLimit = static_cast<int>(std::chrono::milliseconds(consoleConnectTimeout).count());
    int ready = 0;
    while ((ready = poll(&writable, 1, timeLimit)) < 0 && errno == EINTR) {
    }
    // 0 means that the time ran out; a poll error ends the attempt with the same reason.
    if (ready <= 0) return failed(sock, error, "timeout");

    // Writable only means that the connect has finished, well or badly; SO_ERROR tells which.
    int pending = 0;
    socklen_t pendingLength = sizeof pending;
    if (getsockopt(sock, SOL_SOCKET, SO_ERROR, &pending, &pendingLength) != 0) pending = errno;
    if (pending != 0) return failed(sock, error, std::strerror(pending));
    fcntl(sock, F_SETFL, blockingFlags);
    return sock;
}

}  // namespace tickwell
