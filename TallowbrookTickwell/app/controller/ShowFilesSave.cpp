// Saving the show: the save question, Save and Save As, and the show writer.
#include <nlohmann/json.hpp>

#include "app/controller/Prompts.hpp"
#include "app/controller/ShowFiles.hpp"
#include "platform/AtomicFile.hpp"
#include "platform/LanguageFlag.hpp"
#include "platform/MainQueue.hpp"
#include "platform/UserDefaults.hpp"

namespace tickwell {

bool ShowFiles::askToSaveChanges() {
    assertMain();
    hooks_.commitRows();
    if (!hasUnsavedChanges()) return true;
    const std::string title = showTitle();
    Prompts::Alert alert;
    alert.style = Prompts::Alert::Style::warning;
    alert.message = localized<std::string>("Save changes?", "Kas salvestan muudatused?");
    alert.information = localized<std::string>("Show \u201c" + title + "\u201d has unsaved changes.",
                                               "Show \u201e" + title + "\u201c on salvestamata.");
    alert.buttons = {localized<std::string>("Save", "Salvesta"), localized<std::string>("Don't Save", "\u00c4ra salvesta"),
                     localized<std::string>("Cancel", "Katkesta")};
    alert.dismissButton = 2;
    switch (env_.prompts.alert(alert).button) {
        case 0:
            // The caller goes on only once the file is written.
            return saveShow(false);
        case 1:
            return true;
        default:
            return false;
    }
}

bool ShowFiles::saveShow(bool background) {
    assertMain();
    // Not yet the show: its automation and levels are still being read.
    if (readingStoredCopy()) return false;
    hooks_.commitRows();
    if (show_.showURL) return writeShow(*show_.showURL, !background);
    return saveShowAs(background);
}

bool ShowFiles::saveShowAs(bool background) {
    assertMain();
    if (readingStoredCopy()) return false;
    hooks_.commitRows();
    Prompts::FilePanel panel;
    panel.title = localized<std::string>("Save show", "Salvesta show");
    panel.extensions = {showFileExtension};
    panel.proposedName = show_.showURL ? show_.showURL->filename().string() : std::string("Show.") + showFileExtension;
    if (show_.showURL) panel.directory = show_.showURL->parent_path();
    const std::optional<std::filesystem::path> path = env_.prompts.saveFile(panel);
    if (!path) return false;
    // Never dropped, not even behind a running save: the engineer chose this file.
    return startShowWrite(*path, !background);
}

bool ShowFiles::writeShow(const std::filesystem::path& path, bool sync) {
    assertMain();
    // A second Save while one runs: the running save writes the show as it was when it began,
    // and a show changed since then stays marked unsaved.
    if (!sync && showSaving()) return true;
    return startShowWrite(path, sync);
}

bool ShowFiles::startShowWrite(const std::filesystem::path& path, bool sync) {
    const ShowFile show = hooks_.currentShow();
    const ShowWrite write{++showWritesAsked_, hooks_.showGeneration()};
    if (sync) {
        // On the writer, so that it lands after every write asked before it.
        bool ok = false;
        showWriter_.sync([&] {
            if (env_.beforeShowWrite) env_.beforeShowWrite();
            ok = writeShowFile(show, path);
        });
        showWritten(ok, path, show, write);
        return ok;
    }
    ++showSavesRunning_;
    showWriter_.async([this, show, path, write, before = env_.beforeShowWrite]() mutable {
        if (before) before();
        const bool ok = writeShowFile(show, path);
        MainQueue::async(*this, [this, ok, show = std::move(show), path, write] {
            --showSavesRunning_;
            showWritten(ok, path, show, write);
        });
    });
    return true;
}

void ShowFiles::finishShowWrites() {
    assertMain();
    showWriter_.sync([] {});
}

bool ShowFiles::writeShowFile(const ShowFile& show, const std::filesystem::path& path) {
    std::string bytes;
    try {
        bytes = show.encode();
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    return !AtomicFile::write(path, bytes);
}

void ShowFiles::showWritten(bool ok, const std::filesystem::path& path, const ShowFile& show, ShowWrite write) {
    assertMain();
    if (!ok) {
        Prompts::Alert alert;
        alert.style = Prompts::Alert::Style::critical;
        alert.message = localized<std::string>("Could not save the file.", "Faili ei saanud salvestada.");
        alert.buttons = {"OK"};
        env_.prompts.alert(alert);
        return;
    }
    // The file holds a show either way, so it is remembered; but it is the current show's own
    // only when no other show replaced it meanwhile and no newer write already landed.
    rememberShow(path, show);
    if (write.generation != hooks_.showGeneration() || write.number < showWriteApplied_) return;
    showWriteApplied_ = write.number;
    show_.showURL = path;
    hooks_.mark(StateGroup::show);
    setSavedShow(show);
    if (storing()) env_.store.set("showPath", path.string());
}

}  // namespace tickwell
