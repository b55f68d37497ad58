#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "console/WOIAnnounce.hpp"

namespace tickwell {

// The announcements the discovery thread has heard and its queue has not yet taken in. They are
// taken in together, so that a burst costs one publication of the console list; and there are
// never more than `capacity`, so that a flood the queue cannot keep up with costs no memory:
// what does not fit is dropped, and a real console announces again. Any thread.
class AnnouncementInbox {
public:
    struct Heard {
        WOI::Announce announce;
        std::optional<std::string> sender;  // numeric text; an IPv6 one with "%" and its interface
    };

    explicit AnnouncementInbox(std::size_t capacity) : capacity_(capacity) {}

    // True when the inbox was empty: the caller then has the queue take what is in it.
    bool put(Heard heard);
    // Everything put since the last take, oldest first.
    std::vector<Heard> take();

private:
    const std::size_t capacity_;
    std::mutex mutex_;
    std::vector<Heard> heard_;
};

}  // namespace tickwell
