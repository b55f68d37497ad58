#pragma once

#include <QCoreApplication>

namespace tickwell::testkit {

// The Qt application object a test needs for the main queue and the event loop.
template <class App = QCoreApplication>
class TestApplication {
public:
    TestApplication() : app_(argc_, argv_) {}
    TestApplication(const TestApplication&) = delete;
    TestApplication& operator=(const TestApplication&) = delete;

    App& get() { return app_; }

private:
    int argc_ = 1;
    char name_[9] = "tickwell";
    char* argv_[1] = {name_};
    App app_;
};

}  // namespace tickwell::testkit
