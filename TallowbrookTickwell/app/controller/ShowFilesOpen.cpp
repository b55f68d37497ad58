// Replacing the current show: opening a show file and starting a new show.
#include "app/controller/Prompts.hpp"
#include "app/controller/ShowFiles.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell {

void ShowFiles::openShowPanel() {
    assertMain();
    if (hooks_.blockIfLive() || !askToSaveChanges()) return;
    Prompts::FilePanel panel;
    panel.title = localized<std::string>("Open show", "Ava show");
    panel.extensions = {showFileExtension};
    if (show_.showURL) panel.directory = show_.showURL->parent_path();
    const std::vector<std::filesystem::path> chosen = env_.prompts.openFiles(panel);
    if (!chosen.empty()) openShow(chosen.front());
}

bool ShowFiles::openShow(const std::filesystem::path& path) {
    assertMain();
    const std::optional<ShowFile> show = readShow(path);
    if (!show) {
        // Forgotten in every mode: the offer of known shows must not name it again.
        std::vector<KnownShow> known = loadKnownShows();
        std::erase_if(known, [&](const KnownShow& entry) { return entry.path == path.string(); });
        saveKnownShows(known);
        Prompts::Alert alert;
        alert.style = Prompts::Alert::Style::warning;
        alert.message = localized<std::string>("This file is not a Tallowbrook Tickwell show.",
                                               "See fail ei ole Tallowbrook Tickwell show.");
        alert.buttons = {"OK"};
        env_.prompts.alert(alert);
        return false;
    }
    show_.showURL = path;
    hooks_.mark(StateGroup::show);
    hooks_.applyShow(*show);
    // Told against what the Controller made of the file, so it opens without unsaved changes.
    savedShow_ = hooks_.currentShow();
    rememberShow(path, *show);
    return true;
}

bool ShowFiles::newShow() {
    assertMain();
    if (hooks_.blockIfLive() || !askToSaveChanges()) return false;
    show_.showURL.reset();
    hooks_.mark(StateGroup::show);
    savedShow_.reset();
    hooks_.applyNewShow();
    return true;
}

void ShowFiles::beginReplacement() {
    storedShow_ = UUID::random();
    show_.sessionNotice.reset();
    show_.sessionError.reset();
    hooks_.mark(StateGroup::show);
}

}  // namespace tickwell
