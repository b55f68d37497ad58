#pragma once

#include <optional>

#include "scenes/SceneCue.hpp"
#include "views/scenes/Banner.hpp"

namespace tickwell {

class ScenesAndConsole;

// After a jump or a loss of code the scheduler knows which scene should be current: the
// engineer can send it by hand. Main thread.
class CatchUpBanner : public Banner {
    Q_OBJECT

public:
    explicit CatchUpBanner(ScenesAndConsole& scenes, QWidget* parent = nullptr);

    void present(const SceneCue& cue);
    QLabel& message() { return *message_; }

private:
    QLabel* message_;
    std::optional<SceneCue> cue_;
};

}  // namespace tickwell
