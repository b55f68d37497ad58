// What the program keeps between starts by itself, as one show: the show's mark on every stored
// part, the check at start, the warning and the tries again while a part cannot be written, and
// the question at quit while one still cannot.
#include <QtGlobal>
#include <chrono>

#include "app/controller/Controller.hpp"
#include "app/controller/Prompts.hpp"
#include "platform/LanguageFlag.hpp"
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

std::vector<WriteOutcomes::Failure> Controller::unwrittenFiles() const {
    if (!storing()) return {};
    std::vector<WriteOutcomes::Failure> unwritten;
    if (const std::error_code error = env_.store.writeError()) unwritten.emplace_back(env_.store.file(), error);
    for (WriteOutcomes::Failure& failure : wavesAndLevels_.unwrittenFiles()) unwritten.push_back(std::move(failure));
    return unwritten;
}

void Controller::checkStoredWrites(Clock::time_point now) {
    if (!storing()) return;
    const std::vector<WriteOutcomes::Failure> unwritten = unwrittenFiles();
    std::optional<StoreFailure> failure;
    if (!unwritten.empty()) failure = StoreFailure{unwritten.front().first.filename().string(), unwritten.front().second.message()};
    if (failure != show_.storeFailure) {
        show_.storeFailure = failure;
        mark(Group::show);
    }
    if (!failure || now - lastStoreRetry_ < retryEvery) return;
    lastStoreRetry_ = now;
    // Each on its own writer: a newer write of the same thing, handed over meanwhile, wins.
    if (env_.store.writeError()) storeRetryWriter_.write([&store = env_.store] { store.writeAgain(); });
    wavesAndLevels_.writeFailedFilesAgain();
}

void Controller::writeStoredNow() {
    // The automation's write replaces the whole settings file: it carries what a failed write of
    // any other key owed, should the disk have room again.
    saveAutomation(true);
    wavesAndLevels_.writeListFilesNow();
}

bool Controller::askToQuit() {
    assertMain();
    commitRows();
    if (!storing()) return true;
    writeStoredNow();
    const std::vector<WriteOutcomes::Failure> unwritten = unwrittenFiles();
    if (unwritten.empty()) return true;
    std::string what;
    for (const auto& [file, error] : unwritten) {
        if (!what.empty()) what += "; ";
        what += file.filename().string() + ": " + error.message();
    }
    Prompts::Alert alert;
    alert.style = Prompts::Alert::Style::warning;
    alert.message = localized<std::string>("Quit with changes not written?", "Kas v\u00e4ljun kirjutamata muudatustega?");
    alert.information = localized<std::string>(
        "The program's own copy of the show could not be written (" + what +
            "). The changes made since its last successful write are lost when it quits; save the show to another "
            "disk with Save As first.",
        "Programmi enda koopiat showst ei saanud kirjutada (" + what +
            "). Kui v\u00e4ljun, l\u00e4hevad p\u00e4rast viimast \u00f5nnestunud kirjutamist tehtud muudatused "
            "kaotsi; salvesta show enne k\u00e4suga \u201eSalvesta nimega\u2026\u201c teisele kettale.");
    alert.buttons = {localized<std::string>("Save As\u2026", "Salvesta nimega\u2026"),
                     localized<std::string>("Quit Anyway", "V\u00e4lju ikkagi"), localized<std::string>("Cancel", "Katkesta")};
    alert.dismissButton = 2;
    switch (env_.prompts.alert(alert).button) {
        case 0:
            // Quits only once the show is in a file of its own.
            return saveShowAs(false);
        case 1:
            return true;
        default:
            return false;
    }
}

}  // namespace tickwell
