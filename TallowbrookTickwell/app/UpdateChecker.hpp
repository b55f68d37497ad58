#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ProgramVersion.hpp"
#include "platform/CoalescedChanges.hpp"

class QNetworkReply;
class QNetworkRequest;

namespace tickwell {

class ReleaseDownload;
class UserDefaults;

// Asks the update server whether a newer version of the program exists (silently at launch,
// and from the menu with an alert of the result), keeps the newer release it found, and
// downloads that release as a zip archive into the download folder. Main thread only: the
// transfers run on the Qt event loop and their results are handled there. `changed` comes once
// per event-loop turn with the groups that changed.
class UpdateChecker : public QObject {
    Q_OBJECT

public:
    enum class Group : unsigned {
        available = 1,  // available
        download = 2,   // download
        dismissed = 4,  // dismissed
    };
    Q_DECLARE_FLAGS(Groups, Group)
    Q_FLAG(Groups)

    // A newer release the server offers: its version as sent, and its notes in the language in
    // use, one line each.
    struct Release {
        std::string version;
        std::vector<std::string> notes;
        friend bool operator==(const Release&, const Release&) = default;
    };

    // The state of the download of the available release; a failure carries the text to show.
    struct Download {
        enum class Kind { failed, idle, running, done };
        Kind kind = Kind::idle;
        std::string text;

        static Download failed(std::string text) { return {Kind::failed, std::move(text)}; }
        static Download idle() { return {Kind::idle, {}}; }
        static Download running() { return {Kind::running, {}}; }
        static Download done() { return {Kind::done, {}}; }
        friend bool operator==(const Download&, const Download&) = default;
    };

    // The program's own version, which the server's version is compared with.
    static constexpr std::string_view currentVersion = programVersion;
    // The setting that holds the server's address (scheme and host, no trailing slash), and the
    // address used without it.
    static constexpr const char* serverKey = "updateServer";
    static constexpr const char* defaultServer = "https://updates.tallowbrooktickwell.com";

    // What the checker works with.
    struct Environment {
        std::string server;
        // Demonstration mode: no request is ever made.
        bool demo = false;
        // The folder releases are saved to; made when missing.
        std::filesystem::path downloads;
        // Shows a saved file selected in the desktop's file viewer.
        std::function<void(const std::filesystem::path& file)> reveal = {};
    };

    // The modal alert the window installs; without it the alerts are not shown.
    struct Prompts {
        std::function<void(const std::string& message, const std::string& informative)> alert = {};
    };

    // The one checker of the program: the server from the program's settings, demonstration
    // mode when the process was started with "--demo", the XDG download folder and the desktop's
    // file viewer. Created on first use and kept until the process ends.
    static UpdateChecker& shared();

    // The server named in `store`, or the default.
    static std::string serverIn(const UserDefaults& store);
    // The release that the server's reply to a version check offers, with its notes in Estonian
    // or English; nothing when the reply is not one or its version is not plain.
    static std::optional<Release> releaseIn(std::string_view reply, bool estonian);

    explicit UpdateChecker(Environment environment, QObject* parent = nullptr);
    // Stops a download under way; its temporary file goes with it.
    ~UpdateChecker() override;
    UpdateChecker(const UpdateChecker&) = delete;
    UpdateChecker& operator=(const UpdateChecker&) = delete;

    void setPrompts(Prompts prompts) { prompts_ = std::move(prompts); }

    const std::optional<Release>& available() const { return available_; }
    const Download& download() const { return download_; }
    bool dismissed() const { return dismissed_; }

    // Puts the offer away (true, the bar's "Later") until the next manual check.
    void setDismissed(bool dismissed);

    // Asks the server for its newest version and updates `available`; `done` gets whether the
    // server answered with a usable version. Asynchronous: `done` always runs later on the event
    // loop, also when no request could be made. Overlapping checks are allowed; the answer that
    // arrives last wins.
    void check(std::function<void(bool ok)> done = {});

    // The menu command: a check, then an alert that tells its result. Shows the bar again if it
    // was put away.
    void checkManually();

    // An alert with the notes of the available release; nothing when none is available.
    void showWhatsNew();

    // Downloads the available release from the address that `identifier` ends, and on success
    // shows the saved file in the file viewer. Nothing happens when no release is available, a
    // download is already running, or the address is not valid. Only a complete zip archive
    // received with status 200 is kept; anything else fails and leaves no file behind.
    void download(const std::string& identifier);

    // "Version " + version + " is available." in the language in use.
    static std::string versionAvailableText(const std::string& version);

    // The identifier that ends the download address of `release`.
    static std::string downloadIdentifier(const Release& release);

    // Where a release of `version` is saved: "TallowbrookTickwell-" + version + ".zip" in the
    // download folder, or with "-2", "-3", ... before ".zip" when that name is taken.
    std::filesystem::path downloadDestination(std::string_view version) const;

Q_SIGNALS:
    void changed(tickwell::UpdateChecker::Groups groups);

private:
    // The XDG download folder, or the home folder when the desktop names none.
    static std::filesystem::path downloadFolder();
    // The server's address followed by `path`; nothing when that is not an http(s) address.
    std::optional<QUrl> address(const std::string& path) const;
    QNetworkRequest request(const QUrl& url) const;
    bool takeReply(QNetworkReply& reply);
    void setAvailable(std::optional<Release> release);
    void setDownload(Download download);
    void alert(const std::string& message, const std::string& informative) const;
    // Drops a download under way, removing its temporary file.
    void stopDownload();

    Environment environment_;
    Prompts prompts_;
    std::optional<Release> available_;
    Download download_;
    bool dismissed_ = false;
    CoalescedChanges changes_;
    // Last, so that its replies go while the state they report to is still there.
    QNetworkAccessManager network_;
    QPointer<ReleaseDownload> transfer_;
};

}  // namespace tickwell

Q_DECLARE_OPERATORS_FOR_FLAGS(tickwell::UpdateChecker::Groups)
