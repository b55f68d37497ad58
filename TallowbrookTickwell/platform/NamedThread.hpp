#pragma once

#include <functional>
#include <stop_token>
#include <string>
#include <thread>

namespace tickwell {

// A thread with a name: the operating system sees the label cut to 15 bytes (its limit), the
// object keeps the full label. Destroying or replacing it asks the body to stop and joins it.
class NamedThread {
public:
    using Body = std::function<void(std::stop_token)>;

    NamedThread() = default;
    NamedThread(std::string label, Body body);

    NamedThread(NamedThread&&) noexcept = default;
    NamedThread& operator=(NamedThread&&) noexcept = default;

    const std::string& label() const { return label_; }
    bool joinable() const { return thread_.joinable(); }

    void requestStop() { thread_.request_stop(); }
    void join() { thread_.join(); }

    // The name the operating system gets for `label`: at most 15 bytes, never ending inside a
    // UTF-8 sequence.
    static std::string osName(const std::string& label);

private:
    std::string label_;
    std::jthread thread_;
};

}  // namespace tickwell
