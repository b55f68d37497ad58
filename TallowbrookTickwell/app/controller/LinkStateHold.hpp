#pragma once

namespace tickwell {

// Holds the console link's states back while it lives: the scenes area queues a state that
// arrives meanwhile (a modal alert's loop delivers the link's callbacks) and handles it once the
// last hold is gone, since a state handled now would meet a half-applied table. Main thread.
class LinkStateHold {
public:
    explicit LinkStateHold(int& holds) : holds_(holds) { ++holds_; }
    ~LinkStateHold() { --holds_; }
    LinkStateHold(const LinkStateHold&) = delete;
    LinkStateHold& operator=(const LinkStateHold&) = delete;

private:
    int& holds_;
};

}  // namespace tickwell
