#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>

namespace tickwell::testkit {

// A named pipe at `path`, where a reader that opens it without care waits for a writer forever.
class Fifo {
public:
    explicit Fifo(std::filesystem::path path) : path_(std::move(path)) { made_ = ::mkfifo(path_.c_str(), 0600) == 0; }
    bool made() const { return made_; }
    const std::filesystem::path& path() const { return path_; }

    // Runs `read` on a thread of its own and tells whether it returned within `limit`. A read
    // still waiting then is released (a writer opens the pipe and goes), so that a fault fails
    // the test instead of hanging it.
    bool returnsWithin(const std::function<void()>& read, std::chrono::seconds limit = std::chrono::seconds(10)) const {
        std::future<void> done = std::async(std::launch::async, read);
        if (done.wait_for(limit) == std::future_status::ready) {
            done.get();
            return true;
        }
        while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
            const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
        }
        return false;
    }

private:
    std::filesystem::path path_;
    bool made_ = false;
};

}  // namespace tickwell::testkit
