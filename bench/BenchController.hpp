#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "NoPrompts.hpp"
#include "app/controller/Controller.hpp"
#include "platform/AudioSystem.hpp"
#include "platform/LanguageFlag.hpp"
#include "platform/UserDefaults.hpp"

namespace tickwell {

// A Controller over a settings file and folders of its own under the temporary folder, which go
// with it; nothing runs until the benchmark starts it. In demonstration mode nothing is written.
struct BenchController {
    BenchController(const std::string& name, bool demo)
        : dir(madeFolder(name)),
          store(dir / "settings.json"),
          audio(name + "-" + std::to_string(::getpid())),
          c(ControllerEnvironment{
              .store = store,
              .audio = audio,
              .language = LanguageFlag::shared(),
              .prompts = prompts,
              .dataFolder = dir / "data",
              .stateFolder = dir / "state",
              .demo = demo,
              // Announcements of consoles on the machine's networks do not reach the benchmarks.
              .discoveryPort = 0,
          }) {}
    ~BenchController() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    BenchController(const BenchController&) = delete;
    BenchController& operator=(const BenchController&) = delete;

    std::filesystem::path dir;
    UserDefaults store;
    AudioSystem audio;
    NoPrompts prompts;  // nothing is asked
    Controller c;

private:
    static std::filesystem::path madeFolder(const std::string& name) {
        std::filesystem::path folder = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        return folder;
    }
};

}  // namespace tickwell
