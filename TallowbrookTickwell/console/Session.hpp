#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/LV1Console.hpp"
#include "console/WOIMessage.hpp"
#include "platform/SerialQueue.hpp"

namespace tickwell {

class SessionRelay;

// One TCP connection to a console: tries its endpoints in order, sends the handshake, pings every
// second, gives up after more than 5 seconds without data, answers the console's pings and hands
// every other message to its owner. Ends once, with a reason.
//
// Always held by a std::shared_ptr (its threads and timer refer to it weakly). The owner creates
// it on its queue `q`, sets `clientType`, `clientLabel` and the callbacks, calls connect(), and
// from then on calls send() and close() only on `q`, where every callback runs too. The queue
// must outlive the session. Destroying a session that was not closed drops the connection
// without any callback.
class Session : public std::enable_shared_from_this<Session> {
public:
    using Clock = SerialQueue::Clock;
    using Now = std::function<Clock::time_point()>;

    static constexpr std::chrono::seconds pingInterval{1};
    static constexpr std::chrono::seconds silenceLimit{5};

    // `now` is where the session reads the time for its silence check; tests move it by hand.
    Session(LV1Console console, std::string clientID, SerialQueue& q, Now now = Clock::now);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Every received message except "/ping", "/pong" and "/Notify/Meters".
    std::function<void(const WOI::Message&)> onMessage;
    // "/Notify/Meters" reports; dropped when not set.
    std::function<void(const WOI::Message&)> onMeters;
    // Once, when the session ends by itself or is closed with notification.
    std::function<void(const std::optional<std::string>& reason)> onClosed;
    // Once, when the connection is up and the handshake has been sent.
    std::function<void()> onOpen;

    std::int32_t clientType = 6;
    std::string clientLabel = "Tallowbrook Tickwell";

    const LV1Console& console() const { return console_; }
    const std::string& clientID() const { return clientID_; }
    bool closed() const { return closed_; }

    // Starts connecting in the background; the outcome arrives on `q` (onOpen, or onClosed).
    void connect();

    // Frames the message and writes it whole; nothing without a connection. A failed write closes
    // the session with "send timed out".
    void send(const WOI::Message& message);

    // Ends the session; the first close wins. With `notify`, onClosed gets the reason. No callback
    // runs after this.
    void close(std::optional<std::string> reason, bool notify);

private:
    void connected(int socket, const std::string& error);
    void startReading(int socket);
    void startPing();
    void handle(const std::vector<WOI::Message>& messages);

    LV1Console console_;
    std::string clientID_;
    SerialQueue& q_;
    Now now_;
    std::shared_ptr<SessionRelay> relay_;
    int fd_ = -1;
    bool closed_ = false;
    Clock::time_point lastRX_;
    SerialQueue::Timer pingTimer_;
};

}  // namespace tickwell
