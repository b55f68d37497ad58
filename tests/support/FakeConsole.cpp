/*
 * Serves TCP connections on one thread, which polls a wake event, the listening socket and the
 * open links. Bytes from a link become messages in its FrameReader; each message is recorded in
 * received_ and then answered with the built-in replies and those of the responder. Callers on
 * other threads share the state under mutex_, leave requests as flags and wake the server through
 * the eventfd. The server signals changed_ when it has acted, which lets the waiting methods test
 * their conditions again.
 */
#include "FakeConsole.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "console/WOI.hpp"
#include "console/WOIFrameReader.hpp"

namespace tickwell::testkit {

namespace {

// Takes the system clock because the steady Clock used for arrival times has no fixed relation to
// 1970.
std::int64_t microsecondsSince1970() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// The size test comes before any argument is read, and it also covers args[2], which readFrom()
// uses once this returns true.
bool isClientHandshake(const WOI::Message& message) {
    return message.address == "/handshake" && message.args.size() >= 3 && message.args[0].intValue() == 1;
}

}  // namespace

// The reader lives as long as its connection, because TCP may deliver one frame in several reads.
struct FakeConsole::Link {
    int fd;
    WOI::FrameReader reader;
};

FakeConsole::FakeConsole(Options options) : options_(std::move(options)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    // Lets a test listen again on a port whose earlier connections still linger in TIME_WAIT.
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(options_.port);
    if (inet_pton(AF_INET, options_.host.c_str(), &address.sin_addr) != 1 ||
        ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0) {
        // Copied before close(), which may change errno.
        const std::string reason = std::strerror(errno);
        ::close(listener_);
        throw std::runtime_error("the fake console cannot listen on " + options_.host + ":" +
                                 std::to_string(options_.port) + ": " + reason);
    }
    socklen_t length = sizeof address;
    // With port 0 the kernel chooses a free port at bind, and this reads the choice back for
    // port().
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Non-blocking, because serve() reads the event after every poll, including those that
    // something else ended.
    wakeEvent_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Started last, since serve() uses the listener and the wake event from its first round.
    server_ = std::thread([this] { serve(); });
}

FakeConsole::FakeConsole(std::string host, std::uint16_t port) : FakeConsole([&] {
    Options options;
    options.host = std::move(host);
    options.port = port;
    return options;
}()) {}

FakeConsole::~FakeConsole() {
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
    }
    wake();
    // The sockets are closed only after the join, because the server thread may be polling or
    // reading them until then.
    server_.join();
    for (const auto& entry : links_) ::close(entry.second->fd);
    if (listener_ >= 0) ::close(listener_);
    ::close(wakeEvent_);
}

LV1Console FakeConsole::console(std::string id, std::string name) const {
    return LV1Console{std::move(id), std::move(name), port_, {options_.host}, Clock::now(), {}};
}

void FakeConsole::setGreeting(std::vector<WOI::Message> reports) {
    std::lock_guard guard(mutex_);
    greeting_ = std::move(reports);
}

void FakeConsole::setResponder(Responder responder) {
    std::lock_guard guard(mutex_);
    responder_ = std::move(responder);
}

void FakeConsole::setSilent(bool silent) {
    std::lock_guard guard(mutex_);
    silent_ = silent;
}

void FakeConsole::send(const WOI::Message& message) {
    // The ids are copied first because writeTo() takes writeMutex_ and then mutex_; calling it
    // with mutex_ held would lock that mutex twice. A connection that ends in between is skipped
    // by writeTo().
    std::vector<int> open;
    {
        std::lock_guard guard(mutex_);
        for (const auto& entry : links_) open.push_back(entry.first);
    }
    for (const int connection : open) send(connection, message);
}

void FakeConsole::send(int connection, const WOI::Message& message) { writeTo(connection, WOI::frame(message)); }

void FakeConsole::sendRaw(int connection, std::span<const std::uint8_t> bytes) { writeTo(connection, bytes); }

// The server thread does the closing and then clears the flag. Waiting for that means
// connections() already shows the end times when this returns in time.
void FakeConsole::hangUp() {
    {
        std::lock_guard guard(mutex_);
        hangUpRequested_ = true;
    }
    wake();
    waitUntil(std::chrono::seconds(10), [&] { return !hangUpRequested_; });
}

void FakeConsole::stopListening() {
    {
        std::lock_guard guard(mutex_);
        stopListeningRequested_ = true;
    }
    wake();
    waitUntil(std::chrono::seconds(10), [&] { return !stopListeningRequested_; });
}

std::vector<FakeConsole::Received> FakeConsole::received() const {
    std::lock_guard guard(mutex_);
    return received_;
}

std::vector<FakeConsole::Received> FakeConsole::received(std::string_view address) const {
    std::vector<Received> matching;
    std::lock_guard guard(mutex_);
    for (const Received& entry : received_) {
        if (entry.message.address == address) matching.push_back(entry);
    }
    return matching;
}

std::vector<FakeConsole::Connection> FakeConsole::connections() const {
    std::lock_guard guard(mutex_);
    return connections_;
}

bool FakeConsole::waitForMessages(std::string_view address, std::size_t count, std::chrono::milliseconds timeout) const {
    // The condition runs with mutex_ held, so it reads received_ directly; calling received() here
    // would lock the mutex again.
    return waitUntil(timeout, [&] {
        std::size_t found = 0;
        for (const Received& entry : received_) found += entry.message.address == address ? 1 : 0;
        return found >= count;
    });
}

bool FakeConsole::waitForConnections(std::size_t count, std::chrono::milliseconds timeout) const {
    return waitUntil(timeout, [&] { return connections_.size() >= count; });
}

bool FakeConsole::waitForEnd(int connection, std::chrono::milliseconds timeout) const {
    return waitUntil(timeout, [&] {
        // Ids count from 1 and the vector from 0, so connection 1 is at index 0. An id not
        // accepted yet counts as not ended, and the wait goes on.
        return connection >= 1 && static_cast<std::size_t>(connection) <= connections_.size() &&
               connections_[static_cast<std::size_t>(connection - 1)].endedAt.has_value();
    });
}

template <class Condition>
bool FakeConsole::waitUntil(std::chrono::milliseconds timeout, Condition condition) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, condition);
}

// The eventfd keeps a counter, so a wake sent before serve() reaches poll() is not lost: the next
// poll returns at once.
void FakeConsole::wake() const {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wakeEvent_, &one, sizeof one);
}

void FakeConsole::serve() {
    Clock::time_point nextPing = options_.pingInterval ? Clock::now() + *options_.pingInterval : Clock::time_point::max();
    std::vector<pollfd> watched;
    std::vector<int> watchedLinks;
    for (;;) {
        watched.clear();
        watchedLinks.clear();
        {
            // Both locks are needed: writeMutex_ keeps a socket from being closed in the middle of
            // a writeTo(), and mutex_ guards the flags and the lists.
            std::scoped_lock locks(writeMutex_, mutex_);
            if (stopping_) return;
            if (hangUpRequested_) {
                for (const auto& [id, link] : links_) {
                    ::shutdown(link->fd, SHUT_RDWR);
                    ::close(link->fd);
                    connections_[static_cast<std::size_t>(id - 1)].endedAt = Clock::now();
                }
                links_.clear();
                hangUpRequested_ = false;
            }
            if (stopListeningRequested_) {
                if (listener_ >= 0) ::close(listener_);
                listener_ = -1;
                stopListeningRequested_ = false;
            }
            // Releases hangUp() and stopListening(), whose flags are cleared by now.
            changed_.notify_all();
            // The order matters below: wake event, then the listener if open, then the links in
            // the order of watchedLinks.
            watched.push_back({wakeEvent_, POLLIN, 0});
            if (listener_ >= 0) watched.push_back({listener_, POLLIN, 0});
            for (const auto& [id, link] : links_) {
                watched.push_back({link->fd, POLLIN, 0});
                watchedLinks.push_back(id);
            }
        }
        // A negative timeout makes poll() wait without limit, which suits a console that sends no
        // pings.
        int timeout = -1;
        if (nextPing != Clock::time_point::max()) {
            // Rounded up so that 0.4 ms left waits 1 ms; rounding down would give 0 and spin until
            // the ping is due. An overdue ping gives 0, not a negative number.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(nextPing - Clock::now()).count();
            timeout = static_cast<int>(std::max<std::int64_t>(left, 0));
        }
        poll(watched.data(), watched.size(), timeout);
        std::uint64_t drained = 0;
        // Resets the counter to 0; otherwise every later poll would return immediately.
        [[maybe_unused]] const ssize_t ignored = ::read(wakeEvent_, &drained, sizeof drained);
        // With a listener and two links, 4 - 2 = 2; once listening has stopped, 3 - 2 = 1.
        const std::size_t firstLink = watched.size() - watchedLinks.size();
        if (listener_ >= 0 && firstLink == 2 && (watched[1].revents & POLLIN) != 0) accept();
        for (std::size_t i = 0; i < watchedLinks.size(); ++i) {
            // Any event leads to a read, hang-ups and errors included, because the read is what
            // discovers the end of the connection.
            if (watched[firstLink + i].revents == 0) continue;
            if (links_.contains(watchedLinks[i])) readFrom(watchedLinks[i]);
        }
        if (Clock::now() >= nextPing) {
            pingAll();
            // Counted from the planned time and not from now, so small delays do not add up.
            nextPing += *options_.pingInterval;
        }
    }
}

void FakeConsole::accept() {
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    std::lock_guard guard(mutex_);
    // connections_ keeps ended connections too, so an id is not reused and id - 1 stays its index.
    const int id = static_cast<int>(connections_.size()) + 1;
    links_.emplace(id, std::make_unique<Link>(Link{fd, {}}));
    connections_.push_back({id, Clock::now(), std::nullopt, std::nullopt, false});
    changed_.notify_all();
}

void FakeConsole::readFrom(int id) {
    // Only the server thread changes links_, so it may look here without mutex_.
    Link& link = *links_.at(id);
    const ssize_t got = ::read(link.fd, readBuffer_.data(), readBuffer_.size());
    if (got < 0 && errno == EINTR) return;
    // An empty optional stands for end of stream, a read error or a stream the reader rejects, and
    // each of these ends the connection.
    auto messages = got > 0 ? link.reader.push(std::span(readBuffer_.data(), static_cast<std::size_t>(got)))
                            : std::optional<std::vector<WOI::Message>>();
    if (!messages) {
        // The client closed the connection (or broke its stream).
        std::scoped_lock locks(writeMutex_, mutex_);
        ::close(link.fd);
        Connection& connection = connections_[static_cast<std::size_t>(id - 1)];
        connection.endedAt = Clock::now();
        connection.endedByClient = true;
        // Destroys the Link that the reference above points to, so it must follow the last use of
        // link.
        links_.erase(id);
        changed_.notify_all();
        return;
    }
    for (const WOI::Message& message : *messages) {
        {
            std::lock_guard guard(mutex_);
            // Recorded before it is answered, so a test that has seen the reply also finds the
            // message in received().
            received_.push_back({id, Clock::now(), message});
            if (isClientHandshake(message)) {
                connections_[static_cast<std::size_t>(id - 1)].clientType =
                    static_cast<std::int32_t>(*message.args[2].intValue());
            }
            changed_.notify_all();
        }
        answer(id, message);
    }
}

void FakeConsole::answer(int connection, const WOI::Message& message) {
    std::vector<WOI::Message> replies;
    Responder responder;
    {
        std::lock_guard guard(mutex_);
        if (silent_) return;
        // Copied so that it can run without mutex_, which leaves a responder free to call
        // received() or send().
        responder = responder_;
        if (isClientHandshake(message) && options_.handshakeReply) {
            // The greeting depends on the reply: without a handshakeReply neither is sent.
            replies.push_back(WOI::Message("/handshake", {*options_.handshakeReply}));
            replies.insert(replies.end(), greeting_.begin(), greeting_.end());
        }
        if (message.address == "/ping" && options_.answerPings) replies.push_back(WOI::Message("/pong", message.args));
    }
    if (responder) {
        const auto more = responder({connection, Clock::now(), message});
        replies.insert(replies.end(), more.begin(), more.end());
    }
    for (const WOI::Message& reply : replies) send(connection, reply);
}

void FakeConsole::pingAll() {
    {
        std::lock_guard guard(mutex_);
        if (silent_) return;
    }
    send(WOI::Message("/ping", {microsecondsSince1970(), ++pingCounter_}));
}

// Holding writeMutex_ throughout keeps frames from different threads from mixing on the wire.
// mutex_ is held only for the lookup, so a client that reads slowly does not block received() or
// the waits.
void FakeConsole::writeTo(int connection, std::span<const std::uint8_t> bytes) {
    std::lock_guard writing(writeMutex_);
    int fd = -1;
    {
        std::lock_guard guard(mutex_);
        const auto link = links_.find(connection);
        if (link == links_.end()) return;
        fd = link->second->fd;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        // send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error instead of a SIGPIPE that would end the test program.
        const ssize_t n = ::send(fd, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        written += static_cast<std::size_t>(n);
    }
}

// The count comes first, then index and name pairs in ascending order: scenes 1 "Intro" and 3
// "Solo" give 2, 0, "Intro", 2, "Solo".
WOI::Message FakeConsole::sceneList(const std::map<int, std::string>& scenes) {
    std::vector<WOI::Arg> args{static_cast<std::int32_t>(scenes.size())};
    for (const auto& [number, name] : scenes) {
        args.emplace_back(static_cast<std::int32_t>(number - 1));
        args.emplace_back(name);
    }
    return WOI::Message("/Notify/SceneList", std::move(args));
}

WOI::Message FakeConsole::currentSceneIndex(std::int32_t index) { return WOI::Message("/Notify/CurSceneIndex", {index}); }

WOI::Message FakeConsole::sceneName(const std::string& name) { return WOI::Message("/Notify/Scene/Name", {name}); }

WOI::Message FakeConsole::sessionID(const std::string& id) { return WOI::Message("/Notify/CurrentSessionID", {id}); }

WOI::Message FakeConsole::serviceVersion(const std::string& version) {
    return WOI::Message("/Notify/ServiceVersion", {version});
}

WOI::Message FakeConsole::trackColor(std::int32_t type, std::int32_t index) {
    return WOI::Message("/Notify/TrackColor", {type, index, std::int32_t{0}});
}

// The count comes first, then four arguments per meter: type 0, index 4, level -12.5 alone gives
// 1, 0, 4, 0, -12.5.
WOI::Message FakeConsole::meters(const std::vector<Meter>& levels) {
    std::vector<WOI::Arg> args{static_cast<std::int32_t>(levels.size())};
    for (const Meter& meter : levels) {
        args.emplace_back(meter.type);
        args.emplace_back(meter.index);
        args.emplace_back(std::int32_t{0});
        args.emplace_back(static_cast<float>(meter.level));
    }
    return WOI::Message("/Notify/Meters", std::move(args));
}

WOI::Message FakeConsole::newSession() { return WOI::Message("/Device/LinkSettings/NewSession"); }

}  // namespace tickwell::testkit
