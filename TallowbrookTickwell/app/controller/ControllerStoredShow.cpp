// What the program keeps between starts by itself, as one show: the show's mark on every stored
// part, the check at start, and the warning and the tries again while a part cannot be written.
#include <QtGlobal>
#include <chrono>

#include "app/controller/Controller.hpp"
#include "platform/UserDefaults.hpp"

namespace tickwell {

namespace {

using namespace std::chrono_literals;

constexpr auto retryEvery = 5s;
constexpr const char* showMarkKey = "storedShow";
constexpr const char* listFiles[] = {"levels.json", "waves.json", "inputs.json"};

}  // namespace

std::string Controller::storedMarkKey(const char* name) { return std::filesystem::path(name).stem().string() + "Show"; }

void Controller::restoreShowMark() {
    if (!storing()) return;
    if (const std::optional<std::string> text = env_.store.text(showMarkKey)) {
        if (const std::optional<UUID> mark = UUID::parse(*text)) {
            storedShow_ = *mark;
            return;
        }
    }
    // A store of an older version, or none: its parts are taken as they are, as one show.
    std::vector<std::pair<std::string, std::optional<UserDefaults::Value>>> marks{{showMarkKey, storedShow_.text()}};
    for (const char* name : listFiles) marks.emplace_back(storedMarkKey(name), storedShow_.text());
    std::vector<std::pair<std::string_view, std::optional<UserDefaults::Value>>> changes(marks.begin(), marks.end());
    env_.store.update(changes);
}

void Controller::storeShowMark() {
    if (storing()) env_.store.set(showMarkKey, storedShow_.text());
}

bool Controller::storedPartIsCurrent(const char* name) const {
    return env_.store.text(storedMarkKey(name)) == storedShow_.text();
}

void Controller::checkStoredWrites(Clock::time_point now) {
    if (!storing()) return;
    std::optional<StoreFailure> failure;
    if (const std::error_code error = env_.store.writeError()) {
        failure = StoreFailure{env_.store.file().filename().string(), error.message()};
    } else if (const std::optional<WriteOutcomes::Failure> failed = listFileWrites_.failing()) {
        failure = StoreFailure{failed->first.filename().string(), failed->second.message()};
    }
    if (failure != show_.storeFailure) {
        show_.storeFailure = failure;
        mark(Group::show);
    }
    if (!failure || now - lastStoreRetry_ < retryEvery) return;
    lastStoreRetry_ = now;
    // Each on its own writer: a newer write of the same thing, handed over meanwhile, wins.
    if (env_.store.writeError()) storeRetryWriter_.write([&store = env_.store] { store.writeAgain(); });
    const auto failing = [&](const char* name) { return listFileWrites_.failing(env_.dataFolder / name); };
    if (failing("levels.json")) saveLevelTakes();
    if (failing("waves.json")) saveAudioWaves();
    if (failing("inputs.json")) saveInputTakes();
}

}  // namespace tickwell
