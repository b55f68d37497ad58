// Replacing the current show: opening a show file and starting a new show, with the read of a
// show away from the main thread.
#include <cmath>
#include <system_error>

#include "app/controller/Prompts.hpp"
#include "app/controller/ShowFiles.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell {

namespace {

using namespace std::chrono_literals;

// A read shorter than this shows no bar: it would only flicker.
constexpr auto aMoment = 250ms;

std::uint64_t sizeOf(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

}  // namespace

void ShowFiles::openShowPanel() {
    assertMain();
    if (loading() || hooks_.blockIfLive() || !askToSaveChanges()) return;
    Prompts::FilePanel panel;
    panel.title = localized<std::string>("Open show", "Ava show");
    panel.extensions = {showFileExtension};
    if (show_.showURL) panel.directory = show_.showURL->parent_path();
    const std::vector<std::filesystem::path> chosen = env_.prompts.openFiles(panel);
    if (!chosen.empty()) openShow(chosen.front());
}

void ShowFiles::openShow(const std::filesystem::path& path, std::function<void(bool opened)> opened) {
    assertMain();
    if (readingStoredCopy()) {
        if (opened) opened(false);
        return;
    }
    load<ReadShow>(
        path.stem().string(), sizeOf(path),
        [path, plan = hooks_.showPlanner()](ShowReader::Progress& progress) {
            ReadShow read{readShow(path, progress.file()), {}};
            if (read.show) read.plan = plan(*read.show);
            return read;
        },
        [this, path, opened = std::move(opened)](ReadShow read) {
            const bool ok = putOpenedShow(path, std::move(read));
            if (opened) opened(ok);
        });
}

bool ShowFiles::putOpenedShow(const std::filesystem::path& path, ReadShow read) {
    assertMain();
    std::optional<ShowFile>& show = read.show;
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
    rememberShow(path, *show);
    // The lists go into the show's areas, not copied.
    hooks_.applyShow(std::move(*show), std::move(read.plan));
    // Told against what the Controller made of the file, so it opens without unsaved changes.
    setSavedShow(hooks_.currentShow());
    return true;
}

bool ShowFiles::newShow() {
    assertMain();
    if (readingStoredCopy() || hooks_.blockIfLive() || !askToSaveChanges()) return false;
    show_.showURL.reset();
    hooks_.mark(StateGroup::show);
    setSavedShow(std::nullopt);
    hooks_.applyNewShow();
    return true;
}

void ShowFiles::beginReplacement() {
    // A show still being read would replace this one when it came.
    stopLoad();
    storedShow_ = UUID::random();
    show_.sessionNotice.reset();
    show_.sessionError.reset();
    hooks_.mark(StateGroup::show);
}

void ShowFiles::followLoad(Clock::time_point now) {
    if (!show_.loading || now - loadStarted_ < aMoment) return;
    // In whole percent: the bar moves no more often than it can show.
    const double progress = std::round(reader_.fraction() * 100) / 100;
    if (show_.loading->progress == progress) return;
    show_.loading->progress = progress;
    hooks_.mark(StateGroup::show);
}

void ShowFiles::stopLoad() {
    reader_.stop();
    endLoad();
}

void ShowFiles::stopLoadAndWait() {
    stopLoad();
    reader_.finish();
}

void ShowFiles::endLoad() {
    if (!show_.loading) return;
    show_.loading.reset();
    hooks_.mark(StateGroup::show);
}

}  // namespace tickwell
