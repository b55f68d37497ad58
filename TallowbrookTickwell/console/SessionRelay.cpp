/*
 * Guards a queue pointer and a socket number with one mutex for the threads that share them.
 */
#include "console/SessionRelay.hpp"

#include <sys/socket.h>
#include <unistd.h>

namespace tickwell {

bool SessionRelay::post(SerialQueue::Task task) {
    // Holding the lock while enqueuing makes sessionGone() wait, so the queue pointer cannot be
    // cleared midway.
    std::lock_guard guard(mutex_);
    if (queue_ == nullptr) return false;
    queue_->async(std::move(task));
    return true;
}

void SessionRelay::adopt(int socket) {
    std::lock_guard guard(mutex_);
    socket_ = socket;
}

void SessionRelay::closeSocket() {
    std::lock_guard guard(mutex_);
    if (socket_ < 0) return;
    ::close(socket_);
    socket_ = -1;
}

void SessionRelay::sessionGone() {
    std::lock_guard guard(mutex_);
    queue_ = nullptr;
    if (socket_ >= 0) ::shutdown(socket_, SHUT_RDWR);
}

}  // namespace tickwell
