#pragma once

#include <chrono>
#include <thread>

namespace tickwell::testkit {

// Waits until `condition` holds, checking every few milliseconds; false when `timeout` passed
// first. For conditions that another thread makes true.
template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace tickwell::testkit
