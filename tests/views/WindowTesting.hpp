#pragma once

#include <unistd.h>

#include <memory>
#include <string>

#include "ScriptedPrompts.hpp"
#include "TempDir.hpp"
#include "ViewTesting.hpp"
#include "app/UpdateChecker.hpp"
#include "app/controller/Controller.hpp"
#include "platform/AudioSystem.hpp"
#include "platform/LanguageFlag.hpp"
#include "platform/UserDefaults.hpp"

namespace tickwell::testkit {

// An offscreen application with a Controller over a settings file of its own, scripted prompts
// and an update checker that never asks a server, for the window's views. English unless a test
// switches.
struct WindowTest : ViewTest {
    TempDir dir;
    UserDefaults store{dir / "settings.json"};
    AudioSystem audio{"tickwell-window-" + std::to_string(::getpid())};
    ScriptedPrompts prompts;
    UpdateChecker updates{{.server = "http://127.0.0.1:9", .demo = true, .downloads = dir / "downloads", .reveal = {}}};
    std::unique_ptr<Controller> controller;

    WindowTest() { LanguageFlag::shared().switchTo(false, false); }

    // The Controller, not started: no input runs and nothing polls unless the test does.
    Controller& made(bool demo = false) {
        // The last one goes first: its ports hold the names the next one registers.
        controller.reset();
        controller = std::make_unique<Controller>(ControllerEnvironment{
            .store = store,
            .audio = audio,
            .language = LanguageFlag::shared(),
            .prompts = prompts,
            .dataFolder = dir / "data",
            .stateFolder = dir / "state",
            .demo = demo,
            // Announcements of consoles on the machine's networks do not reach the tests.
            .discoveryPort = 0,
        });
        return *controller;
    }

    // Started, with the stored show read and in place.
    Controller& started(bool demo = false) {
        made(demo).start();
        EXPECT_TRUE(spinUntil([&] { return !controller->showFiles().loading(); }, std::chrono::minutes(1)));
        drainEvents();
        return *controller;
    }
};

}  // namespace tickwell::testkit
