/*
 * Runs one console connection across a queue and two detached threads. The connect thread tries
 * the endpoints and posts the outcome to the queue, where the read thread is started and the
 * handshake sent; the read thread blocks on the socket and posts decoded messages back. Session
 * state changes on the queue, so it has no lock. The threads hold the relay strongly but the
 * session weakly, so they can still dispose of the socket after the session has gone. Closing an
 * open session only shuts its socket down; the read thread then ends and has the descriptor
 * closed.
 */
#include "console/Session.hpp"

#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "console/ComputerName.hpp"
#include "console/ConnectTCP.hpp"
#include "console/SessionRelay.hpp"
#include "console/WOI.hpp"
#include "console/WOICommands.hpp"
#include "console/WOIFrameReader.hpp"

namespace tickwell {

namespace {

constexpr std::size_t readBufferSize = 65536;

std::int64_t microsecondsSince1970() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

Session::Session(LV1Console console, std::string clientID, SerialQueue& q, Now now)
    : console_(std::move(console)),
      clientID_(std::move(clientID)),
      q_(q),
      now_(std::move(now)),
      relay_(std::make_shared<SessionRelay>(q)),
      lastRX_(now_()) {}

// Cuts the relay's way to the queue and shuts the socket down, so a blocked read returns and its
// thread ends.
Session::~Session() { relay_->sessionGone(); }

void Session::connect() {
    std::thread([weak = weak_from_this(), relay = relay_, console = console_] {
        std::string error;
        int socket = -1;
        for (const std::string& endpoint : console.endpoints) {
            socket = connectTCP(endpoint, console.port, error);
            if (socket >= 0) break;
        }
        // The socket has one owner at each step: the session if it still exists when the task
        // runs, the task itself if not, and this thread if the post is refused.
        const bool handedOver = relay->post([weak, socket, error] {
            if (const auto session = weak.lock()) {
                session->connected(socket, error);
            } else if (socket >= 0) {
                ::close(socket);
            }
        });
        if (!handedOver && socket >= 0) ::close(socket);
    }).detach();
}

void Session::connected(int socket, const std::string& error) {
    // The session was closed while the connect thread was still trying, so the late socket is
    // dropped unused.
    if (closed_) {
        if (socket >= 0) ::close(socket);
        return;
    }
    if (socket < 0) {
        close(error.empty() ? "no address" : error, true);
        return;
    }
    fd_ = socket;
    lastRX_ = now_();
    startReading(socket);
    for (const WOI::Message& message : WOI::handshake(clientLabel + " (" + computerName() + ")", clientID_, clientType)) {
        send(message);
    }
    // A failed handshake write has already closed the session, and onOpen must not follow
    // onClosed.
    if (closed_) return;
    if (const auto opened = onOpen) opened();  // a copy: the owner may close the session inside
    if (!closed_) startPing();
}

void Session::startReading(int socket) {
    relay_->adopt(socket);
    std::thread([relay = relay_, weak = weak_from_this(), socket] {
        pthread_setname_np(pthread_self(), "LV1 read");
        std::vector<std::uint8_t> buffer(readBufferSize);
        WOI::FrameReader reader;
        std::string reason;
        for (;;) {
            const ssize_t got = ::read(socket, buffer.data(), buffer.size());
            if (got == 0) {
                reason = "closed by console";
                break;
            }
            if (got < 0) {
                if (errno == EINTR) continue;
                reason = std::strerror(errno);
                break;
            }
            auto messages = reader.push(std::span(buffer.data(), static_cast<std::size_t>(got)));
            if (!messages) {
                reason = "bad data";
                break;
            }
            const bool handedOver = relay->post([weak, messages = std::move(*messages)] {
                if (const auto session = weak.lock()) session->handle(messages);
            });
            if (!handedOver) break;
        }
        // The socket is closed on the queue, after the session has let go of its number.
        const bool handedOver = relay->post([relay, weak, reason] {
            // If the session was closed first, this call does nothing, so the end of stream caused
            // by its own shutdown is not reported as the console closing.
            if (const auto session = weak.lock()) session->close(reason, true);
            relay->closeSocket();
        });
        if (!handedOver) relay->closeSocket();
    }).detach();
}

void Session::startPing() {
    pingTimer_ = q_.every(pingInterval, [weak = weak_from_this(), counter = std::int32_t{0}]() mutable {
        const auto session = weak.lock();
        if (!session || session->closed_) return;
        // The limit is exclusive: with ticks on whole seconds after the last data, 5 s of silence
        // still sends a ping and the tick at 6 s closes.
        if (session->now_() - session->lastRX_ > silenceLimit) {
            session->close("no data from console", true);
            return;
        }
        ++counter;
        session->send(WOI::Message("/ping", {microsecondsSince1970(), counter}));
    });
}

void Session::handle(const std::vector<WOI::Message>& messages) {
    if (closed_) return;
    lastRX_ = now_();  // any bytes count as life, even without a whole message
    for (const WOI::Message& message : messages) {
        if (closed_) return;
        // Callbacks are called through copies: the owner may close the session inside.
        if (message.address == "/ping") {
            send(WOI::Message("/pong", message.args));
        } else if (message.address == "/Notify/Meters") {
            if (const auto meters = onMeters) meters(message);
        } else if (message.address != "/pong") {
            if (const auto deliver = onMessage) deliver(message);
        }
    }
}

void Session::send(const WOI::Message& message) {
    if (fd_ < 0 || closed_) return;
    const WOI::Bytes bytes = WOI::frame(message);
    std::size_t written = 0;
    // One call may take only part of the frame, say 600 of 1000 bytes; the next round then sends
    // the 400 left from offset 600. MSG_NOSIGNAL turns a broken connection into an error return
    // instead of a SIGPIPE.
    while (written < bytes.size()) {
        const ssize_t n = ::send(fd_, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            close("send timed out", true);
            return;
        }
        written += static_cast<std::size_t>(n);
    }
}

void Session::close(std::optional<std::string> reason, bool notify) {
    if (closed_) return;
    closed_ = true;
    pingTimer_.cancel();
    if (fd_ >= 0) {
        // Wakes the read thread, which hands the socket back to this queue to be closed.
        ::shutdown(fd_, SHUT_RDWR);
        fd_ = -1;
    }
    // onClosed is moved out first so that it can still run; clearing the callbacks also releases
    // whatever they capture.
    const auto closedCallback = std::move(onClosed);
    onClosed = nullptr;
    onMessage = nullptr;
    onMeters = nullptr;
    onOpen = nullptr;
    if (notify && closedCallback) {
        const auto keepAlive = weak_from_this().lock();  // the owner may drop the session inside
        closedCallback(reason);
    }
}

}  // namespace tickwell
