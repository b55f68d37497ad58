/*
 * Collects announcements under a lock until take empties the vector, after which the next put
 * returns true again.
 */
#include "console/AnnouncementInbox.hpp"

#include <utility>

namespace tickwell {

bool AnnouncementInbox::put(Heard heard) {
    std::lock_guard guard(mutex_);
    // A drop returns false, like a put into an inbox that already holds something.
    if (heard_.size() >= capacity_) return false;
    heard_.push_back(std::move(heard));
    return heard_.size() == 1;
}

std::vector<AnnouncementInbox::Heard> AnnouncementInbox::take() {
    std::lock_guard guard(mutex_);
    return std::exchange(heard_, {});
}

}  // namespace tickwell
