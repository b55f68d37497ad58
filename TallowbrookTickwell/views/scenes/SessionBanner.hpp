#pragma once

#include "views/scenes/Banner.hpp"

namespace tickwell {

class ScenesAndConsole;

// The console runs another session than this show's: the engineer can say that the open
// session is the show's. Main thread.
class SessionBanner : public Banner {
    Q_OBJECT

public:
    explicit SessionBanner(ScenesAndConsole& scenes, QWidget* parent = nullptr);

    QLabel& message() { return *message_; }
    void refresh();

private:
    QLabel* message_;
};

}  // namespace tickwell
