#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/LV1Console.hpp"
#include "console/WOIMessage.hpp"

namespace tickwell::testkit {

// An LV1 console on loopback TCP, as far as this program's sessions see one: it takes any number
// of connections, accepts their handshakes, answers pings, pings on its own when asked to, sends
// scripted reports, and records every message it receives with its arrival time. Every
// operation may be called from any thread; its own thread serves the connections.
class FakeConsole {
public:
    using Clock = std::chrono::steady_clock;

    struct Options {
        std::string host = "127.0.0.1";  // a loopback address
        std::uint16_t port = 0;          // 0: a free port, see port()
        // The answer "/handshake" [value] to a client's handshake; absent: none.
        std::optional<std::int32_t> handshakeReply = 1;
        bool answerPings = true;                      // "/pong" with the arguments of every "/ping"
        std::optional<Clock::duration> pingInterval;  // the console's own pings
    };

    // One message the console received.
    struct Received {
        int connection;  // 1 for the first connection accepted, 2 for the next, ...
        Clock::time_point at;
        WOI::Message message;
    };

    // One connection as the console saw it.
    struct Connection {
        int id;
        Clock::time_point acceptedAt;
        std::optional<std::int32_t> clientType;  // from the client's handshake
        std::optional<Clock::time_point> endedAt;
        bool endedByClient = false;  // the client closed it (not hangUp())
    };

    // Answers to one received message, sent back on its connection.
    using Responder = std::function<std::vector<WOI::Message>(const Received&)>;

    explicit FakeConsole(Options options);
    FakeConsole() : FakeConsole(Options{}) {}
    // With the usual behaviour, at another address or port.
    explicit FakeConsole(std::string host, std::uint16_t port = 0);
    ~FakeConsole();
    FakeConsole(const FakeConsole&) = delete;
    FakeConsole& operator=(const FakeConsole&) = delete;

    const std::string& host() const { return options_.host; }
    std::uint16_t port() const { return port_; }

    // A discovered console whose one endpoint is this one.
    LV1Console console(std::string id = "fake-lv1", std::string name = "Fake LV1") const;

    // Reports sent, in order, right after every accepted handshake.
    void setGreeting(std::vector<WOI::Message> reports);
    void setResponder(Responder responder);
    // A silent console still reads and records, but sends nothing: no answers, pings or reports.
    void setSilent(bool silent);

    // To every open connection, or to one.
    void send(const WOI::Message& message);
    void send(int connection, const WOI::Message& message);
    void sendRaw(int connection, std::span<const std::uint8_t> bytes);

    // Closes every open connection from the console's side.
    void hangUp();
    // Closes the listening socket: connection attempts are refused from now on.
    void stopListening();

    std::vector<Received> received() const;
    std::vector<Received> received(std::string_view address) const;
    std::vector<Connection> connections() const;

    // Wait for another thread's doing; false when `timeout` passed first.
    bool waitForMessages(std::string_view address, std::size_t count = 1,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    bool waitForConnections(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    bool waitForEnd(int connection, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Reports as the console sends them.
    struct Meter {
        std::int32_t type;
        std::int32_t index;
        double level;
    };
    static WOI::Message sceneList(const std::map<int, std::string>& scenes);  // scene number (from 1) → name
    static WOI::Message currentSceneIndex(std::int32_t index);              // counted from 0, as on the wire
    static WOI::Message sceneName(const std::string& name);
    static WOI::Message sessionID(const std::string& id);
    static WOI::Message serviceVersion(const std::string& version);
    static WOI::Message trackColor(std::int32_t type, std::int32_t index);
    static WOI::Message meters(const std::vector<Meter>& levels);
    static WOI::Message newSession();

private:
    struct Link;
    void serve();
    void accept();
    void readFrom(int connection);
    void answer(int connection, const WOI::Message& message);
    void pingAll();
    void writeTo(int connection, std::span<const std::uint8_t> bytes);
    void wake() const;
    template <class Condition>
    bool waitUntil(std::chrono::milliseconds timeout, Condition condition) const;

    Options options_;
    std::uint16_t port_ = 0;
    int listener_ = -1;
    int wakeEvent_ = -1;

    std::mutex writeMutex_;  // taken before mutex_; held while a socket is written or closed
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<int, std::unique_ptr<Link>> links_;  // open connections by id
    std::vector<Connection> connections_;
    std::vector<Received> received_;
    std::vector<WOI::Message> greeting_;
    Responder responder_;
    bool silent_ = false;
    bool hangUpRequested_ = false;
    bool stopListeningRequested_ = false;
    bool stopping_ = false;
    std::int32_t pingCounter_ = 0;
    std::vector<std::uint8_t> readBuffer_ = std::vector<std::uint8_t>(65536);  // the server thread's
    std::thread server_;
};

}  // namespace tickwell::testkit
