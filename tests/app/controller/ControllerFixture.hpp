#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <memory>
#include <optional>

#include "ManualClock.hpp"
#include "QtEvents.hpp"
#include "ScriptedPrompts.hpp"
#include "TempDir.hpp"
#include "TestApplication.hpp"
#include "app/controller/Controller.hpp"
#include "platform/AudioSystem.hpp"
#include "platform/LanguageFlag.hpp"
#include "platform/UserDefaults.hpp"

namespace tickwell::testkit {

// The show being read (the stored copy at start, a show file opened) is in place.
inline bool showInPlace(Controller& c) {
    return spinUntil([&] { return !c.showFiles().loading(); }, std::chrono::minutes(1));
}

// Opens the show at `path` as File ▸ Open does and waits until it is in place or refused;
// whether it was opened.
inline bool openedShow(Controller& c, const std::filesystem::path& path) {
    std::optional<bool> opened;
    c.showFiles().openShow(path, [&](bool result) { opened = result; });
    EXPECT_TRUE(spinUntil([&] { return opened.has_value(); }, std::chrono::minutes(1)));
    return opened.value_or(false);
}

// A Controller over a settings file of its own in a temporary folder, with scripted prompts and
// a hand-moved clock. Tests write the store before makeController() and read the file back with
// reopened(), which sees only what reached the disk.
class ControllerFixture : public ::testing::Test {
protected:
    // Tests that step the clock by hand against limits finer than a slow machine's pauses freeze it.
    explicit ControllerFixture(ManualClock::Mode clockMode = ManualClock::Mode::followsRealTime) : clock(clockMode) {}

    // `adjust` changes the environment before the Controller is made of it.
    Controller& makeController(bool demo = false, const std::function<void(ControllerEnvironment&)>& adjust = {}) {
        controller_.reset();
        ControllerEnvironment environment{
            .store = store,
            .audio = audio,
            .language = LanguageFlag::shared(),
            .prompts = prompts,
            .dataFolder = dir / "data",
            .stateFolder = dir / "state",
            .demo = demo,
            .now = [this] { return clock.now(); },
            .automationSaveDelay = saveDelay,
            // Announcements of consoles on the machine's networks do not reach the tests.
            .discoveryPort = 0,
        };
        if (adjust) adjust(environment);
        controller_ = std::make_unique<Controller>(std::move(environment));
        return *controller_;
    }
    // Started, with the stored show read and in place.
    Controller& started(bool demo = false) {
        Controller& controller = makeController(demo);
        controller.start();
        EXPECT_TRUE(showInPlace(controller));
        return controller;
    }

    // Started and wired as the program's start-up wires it: the per-frame tick, the MIDI and
    // device watches, the outputs and the device lists, once the audio system looked for a server.
    Controller& wired(const std::function<void(ControllerEnvironment&)>& adjust = {}) {
        Controller& c = makeController(false, adjust);
        c.start();
        EXPECT_TRUE(showInPlace(c));
        c.installTick();
        c.watchMIDISetup();
        c.inputsOutputs().watchDevices();
        c.inputsOutputs().applyOutputOffset();
        c.inputsOutputs().applyNetOutputs();
        c.inputsOutputs().refreshDevices();
        c.applyMIDISetup();
        serverKnown(c);
        return c;
    }
    // Runs the event loop until the Controller heard whether a server answers: what it lists and
    // starts of the devices there from then on.
    static void serverKnown(Controller& c) {
        EXPECT_TRUE(polledUntil(c, [&] { return c.inputState().server != AudioSystem::Server::unknown; }));
    }
    // Runs the event loop and polls as the 30 Hz timer does, until `condition` holds.
    template <class Condition>
    static bool polledUntil(Controller& c, Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return spinUntil(
            [&] {
                c.poll();
                return condition();
            },
            timeout);
    }
    // Waits for every write that was handed to a background writer: the Controller drains them
    // when it goes.
    void dropController() { controller_.reset(); }

    // The settings file as it is on disk once the store's writes handed over so far landed, read
    // through a copy that no test writes to. The copy goes once read: tests poll this, and a
    // large file copied on every turn of a slow machine's event loop would fill its disk.
    std::unique_ptr<UserDefaults> reopened() {
        store.flush();
        const std::filesystem::path copy = dir / "reopened.json";
        std::error_code ignored;
        std::filesystem::remove(copy, ignored);
        std::filesystem::copy_file(dir / "settings.json", copy, ignored);
        auto file = std::make_unique<UserDefaults>(copy);
        std::filesystem::remove(copy, ignored);
        return file;
    }

    TestApplication<> app;
    TempDir dir;
    UserDefaults store{dir / "settings.json"};
    // The JACK client of the Controllers of this test process.
    static std::string programClient() { return "tickwell-controller-" + std::to_string(::getpid()); }
    AudioSystem audio{programClient()};
    ScriptedPrompts prompts;
    ManualClock clock;
    std::chrono::milliseconds saveDelay{100};

private:
    std::unique_ptr<Controller> controller_;
};

}  // namespace tickwell::testkit
