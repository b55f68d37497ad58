#pragma once

#include <QCoreApplication>

#include "TempDir.hpp"
#include "platform/UserDefaults.hpp"
#include "TestApplication.hpp"

namespace tickwell::testkit {

// What a maker of the application needs around it: an application object for its main-thread
// reports and a settings store of its own in a fresh folder.
struct MakerSettings {
    testkit::TestApplication<> app;
    TempDir dir;
    UserDefaults d{dir / "settings.json"};
};

}  // namespace tickwell::testkit
