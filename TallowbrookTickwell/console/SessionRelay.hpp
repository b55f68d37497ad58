#pragma once

#include <mutex>

#include "platform/SerialQueue.hpp"

namespace tickwell {

// What a console session shares with its connect and read threads: the way to the session's
// queue while the session exists, and the connected socket that the read thread reads. The
// socket is closed only here, once, after the session has let go of it (on its queue) or has
// gone, so no thread ever uses a descriptor number that has been handed out again.
class SessionRelay {
public:
    explicit SessionRelay(SerialQueue& queue) : queue_(&queue) {}
    SessionRelay(const SessionRelay&) = delete;
    SessionRelay& operator=(const SessionRelay&) = delete;

    // Hands `task` to the session's queue; false (and the task dropped) once the session is gone.
    bool post(SerialQueue::Task task);

    // The read thread's socket, from now until closeSocket().
    void adopt(int socket);
    void closeSocket();

    // The session is going away: nothing is posted from now on, and a read still blocked on the
    // socket wakes up.
    void sessionGone();

private:
    std::mutex mutex_;
    SerialQueue* queue_;
    int socket_ = -1;
};

}  // namespace tickwell
