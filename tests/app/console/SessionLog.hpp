#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Eventually.hpp"
#include "console/Session.hpp"

namespace tickwell::testkit {

// Records what a session tells its owner, from the session's queue, for a test thread to read.
class SessionLog {
public:
    // Installs all four callbacks on `session` (on its queue, before connect()).
    void attach(Session& session) {
        session.onOpen = [this] { add([&] { ++opened_; }); };
        session.onClosed = [this](const std::optional<std::string>& reason) { add([&] { closed_.push_back(reason); }); };
        session.onMessage = [this](const WOI::Message& message) { add([&] { messages_.push_back(message); }); };
        session.onMeters = [this](const WOI::Message& message) { add([&] { meters_.push_back(message); }); };
    }

    int opened() const {
        std::lock_guard guard(mutex_);
        return opened_;
    }
    std::vector<std::optional<std::string>> closed() const {
        std::lock_guard guard(mutex_);
        return closed_;
    }
    std::vector<WOI::Message> messages() const {
        std::lock_guard guard(mutex_);
        return messages_;
    }
    std::vector<WOI::Message> meters() const {
        std::lock_guard guard(mutex_);
        return meters_;
    }

    bool waitForOpen() const { return eventually([&] { return opened() > 0; }); }
    bool waitForClose(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
        return eventually([&] { return !closed().empty(); }, timeout);
    }
    // The reason of the first close; absent text when closed without one or not closed.
    std::optional<std::string> reason() const {
        const auto all = closed();
        return all.empty() ? std::nullopt : all.front();
    }

private:
    template <class Change>
    void add(Change change) {
        std::lock_guard guard(mutex_);
        change();
    }
    mutable std::mutex mutex_;
    int opened_ = 0;
    std::vector<std::optional<std::string>> closed_;
    std::vector<WOI::Message> messages_;
    std::vector<WOI::Message> meters_;
};

}  // namespace tickwell::testkit
