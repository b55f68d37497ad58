#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "PrivateNetwork.hpp"
#include "QtEvents.hpp"
#include "TempDir.hpp"
#include "TestApplication.hpp"
#include "app/controller/Controller.hpp"
#include "faders/AutomationFile.hpp"
#include "platform/UserDefaults.hpp"
#include "shell/TallowbrookTickwellApp.hpp"
#include "support/Json.hpp"
#include "views/common/AppStyle.hpp"

namespace tickwell {
namespace {

// The whole program in this process, stopped the way a terminal or the session stops it. Its
// settings live in a folder of the build that this test empties first; where allowed, it listens
// on a network of its own, away from a show running on the same machine.
TEST(TallowbrookTickwellApp, QuitStepsRunOnSIGTERMAndWriteThePendingAutomationAndSettings) {
    testkit::enterPrivateNetwork();
    const std::filesystem::path config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path settings = config / "TallowbrookTickwell" / "settings.json";
    // The data folder beside the settings folder, whatever the environment names.
    const std::filesystem::path data = config.parent_path() / "quit-data";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    const std::filesystem::path automation = data / "TallowbrookTickwell" / "automation.json";
    std::filesystem::remove(settings);
    std::filesystem::remove(automation);

    testkit::TestApplication<QApplication> app;
    AppStyle::install(app.get());
    TallowbrookTickwellApp program(app.get());
    program.launch();
    Controller& controller = Controller::shared();
    // The engineer's edits come once the stored show is in place.
    ASSERT_TRUE(testkit::spinUntil([&] { return !controller.showFiles().loading(); }));

    // An edit whose save waits for the usual delay, which a quit must not wait for.
    const FaderPoint point(UUID::random(), Timecode{1, 0, 10, 0}, FaderTrack{FaderTrack::channel, 3}, -6);
    controller.faderAutomation().setFaderPoints({point});
    // And one handed to the settings store's writer just before the signal: the store is never
    // taken down, so only the quit's own steps can see it written.
    const std::vector<SceneCue> cues{SceneCue(UUID::random(), {1, 0, 1, 0}, 1, "Bring the choir in")};
    controller.scenes().setCues(cues);
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    const int status = QApplication::exec();
    EXPECT_EQ(status, 0);

    const std::optional<AutomationFile> written = AutomationFile::read(automation);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->faderPoints, std::vector<FaderPoint>{point});
    const std::optional<nlohmann::json> stored = UserDefaults(settings).json("sceneCues");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(Json::as<std::vector<SceneCue>>(*stored), cues);
}

}  // namespace
}  // namespace tickwell
