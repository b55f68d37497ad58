#pragma once

#include <future>
#include <memory>

#include "platform/SerialQueue.hpp"

namespace tickwell::testkit {

// Holds a serial queue from inside: from construction until release(), or until the holder goes,
// the queue runs nothing, neither its tasks nor its doorbells. What is handed to it meanwhile
// waits.
class HeldQueue {
public:
    explicit HeldQueue(SerialQueue& queue) {
        auto holding = std::make_shared<std::promise<void>>();
        std::future<void> held = holding->get_future();
        queue.async([holding, released = release_.get_future().share()] {
            holding->set_value();
            released.wait();
        });
        held.wait();
    }
    ~HeldQueue() { release(); }
    HeldQueue(const HeldQueue&) = delete;
    HeldQueue& operator=(const HeldQueue&) = delete;

    void release() {
        if (released_) return;
        released_ = true;
        release_.set_value();
    }

private:
    std::promise<void> release_;
    bool released_ = false;
};

}  // namespace tickwell::testkit
