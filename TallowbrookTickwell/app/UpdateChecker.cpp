/*
 * Asks a server for its newest release, keeps it as an offer when it is newer than the running
 * program, and downloads it on request. An answer travels from `check` through `takeReply` and
 * `releaseIn` to `setAvailable`; a `ReleaseDownload` reports its end to a callback that sets the
 * download state. The offer, the download state and the dismissal change through setters that skip
 * equal values and mark a group in `changes_`, from which `changed` is emitted. `download` does
 * nothing until a check has stored an offer.
 */
#include "app/UpdateChecker.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <nlohmann/json.hpp>

#include "platform/LanguageFlag.hpp"
#include "app/ReleaseDownload.hpp"
#include "platform/FileViewer.hpp"
#include "platform/UserDefaults.hpp"
#include "support/JsonParse.hpp"
#include "support/Version.hpp"

namespace tickwell {

namespace {

using nlohmann::json;

// Both paths begin with a slash because `address` joins them directly to a server address that
// ends without one.
constexpr const char* versionPath = "/api/app-version?product=tickwell";
constexpr const char* downloadPath = "/download/";
// Like the platform's default HTTP session: a transfer that sends nothing for a minute has failed.
constexpr int idleTimeoutMs = 60'000;

std::string utf8(const QByteArray& bytes) { return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())); }

// The notes under `code` when every value of `notes` is a list of strings; otherwise none.
std::optional<std::vector<std::string>> notesIn(const json& notes, const char* code) {
    // Every language is checked before `code` is looked up, so one malformed list discards all
    // notes: {"en": ["a"], "et": "b"} gives none for "en" either. This also means the conversion
    // at the end meets only strings.
    for (const json& lines : notes) {
        if (!lines.is_array()) return std::nullopt;
        for (const json& line : lines) {
            if (!line.is_string()) return std::nullopt;
        }
    }
    const auto found = notes.find(code);
    if (found == notes.end()) return std::nullopt;
    return found->get<std::vector<std::string>>();
}

// The notes in Estonian when asked for and there, else in English, else none.
std::vector<std::string> chosenNotes(const json& reply, bool estonian) {
    const auto notes = reply.find("notes");
    if (notes == reply.end() || !notes->is_object()) return {};
    if (estonian) {
        // An empty Estonian list counts as there, so it is returned and English is not tried.
        if (auto lines = notesIn(*notes, "et")) return *std::move(lines);
    }
    return notesIn(*notes, "en").value_or(std::vector<std::string>{});
}

}  // namespace

UpdateChecker& UpdateChecker::shared() {
    // Never destroyed: the window and the menus may reach it until the process ends.
    static UpdateChecker* const checker = [] {
        const bool demo = QCoreApplication::arguments().contains(QStringLiteral("--demo"));
        // The server and the demonstration flag are read once, here; a later change to the setting
        // does not reach this object. The application object must exist by now for its arguments
        // to be read.
        auto* made = new UpdateChecker({serverIn(UserDefaults::standard()), demo, downloadFolder(), FileViewer::reveal});
        if (QCoreApplication* app = QCoreApplication::instance()) {
            // The destructor never runs for this object, so quitting is what drops a running
            // transfer and its temporary file.
            QObject::connect(app, &QCoreApplication::aboutToQuit, made, [made] { made->stopDownload(); });
        }
        return made;
    }();
    return *checker;
}

std::string UpdateChecker::serverIn(const UserDefaults& store) { return store.text(serverKey).value_or(defaultServer); }

std::filesystem::path UpdateChecker::downloadFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    return std::filesystem::path(QFile::encodeName(folder).toStdString());
}

UpdateChecker::UpdateChecker(Environment environment, QObject* parent)
    : QObject(parent),
      environment_(std::move(environment)),
      changes_(*this, [this](unsigned groups) { Q_EMIT changed(Groups::fromInt(static_cast<int>(groups))); }) {}

// A transfer is a child of this object, and children are deleted by the QObject destructor, after
// the members. Without this call `network_` would be destroyed first.
UpdateChecker::~UpdateChecker() {
    // Before the network manager goes: the transfer's reply still refers to it.
    stopDownload();
}

void UpdateChecker::setDismissed(bool dismissed) {
    if (dismissed_ == dismissed) return;
    dismissed_ = dismissed;
    changes_.mark(static_cast<unsigned>(Group::dismissed));
}

// Notes are compared along with the version, so the same version with different notes still counts
// as a change.
void UpdateChecker::setAvailable(std::optional<Release> release) {
    if (available_ == release) return;
    available_ = std::move(release);
    changes_.mark(static_cast<unsigned>(Group::available));
}

void UpdateChecker::setDownload(Download download) {
    if (download_ == download) return;
    download_ = std::move(download);
    changes_.mark(static_cast<unsigned>(Group::download));
}

std::optional<QUrl> UpdateChecker::address(const std::string& path) const {
    // Strict mode rejects malformed text instead of repairing it. A server setting of just "host"
    // yields no scheme, and therefore no address.
    const QUrl url(QString::fromStdString(environment_.server + path), QUrl::StrictMode);
    const bool http = url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    if (!url.isValid() || !http || url.host().isEmpty()) return std::nullopt;
    return url;
}

QNetworkRequest UpdateChecker::request(const QUrl& url) const {
    QNetworkRequest request(url);
    request.setTransferTimeout(idleTimeoutMs);
    return request;
}

void UpdateChecker::check(std::function<void(bool ok)> done) {
    // `done` may be empty, so both paths below call it through this wrapper. Each request holds
    // its own copy, which lets overlapping checks report separately.
    auto finish = [done = std::move(done)](bool ok) {
        if (done) done(ok);
    };
    const std::optional<QUrl> url = environment_.demo ? std::nullopt : address(versionPath);
    if (!url) {
        // Queued so that `done` never runs inside `check` itself, just as with a real request.
        // With `this` as the context, the call is dropped if the checker is destroyed first.
        QMetaObject::invokeMethod(this, [finish] { finish(false); }, Qt::QueuedConnection);
        return;
    }
    QNetworkReply* reply = network_.get(request(*url));
    connect(reply, &QNetworkReply::finished, this, [this, reply, finish] {
        // The reply is still emitting `finished`, so its deletion is deferred; it also stays valid
        // for `takeReply` on the next line.
        reply->deleteLater();
        finish(takeReply(*reply));
    });
}

// A false result leaves the earlier offer in place, so a failed check does not withdraw a release
// found before.
bool UpdateChecker::takeReply(QNetworkReply& reply) {
    if (reply.error() != QNetworkReply::NoError || reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        return false;
    }
    std::optional<Release> offered = releaseIn(utf8(reply.readAll()), isEstonian());
    if (!offered) return false;
    // An equal or older version clears the offer, and the check still counts as successful.
    setAvailable(isNewerVersion(offered->version, currentVersion) ? std::move(offered) : std::nullopt);
    return true;
}

std::optional<UpdateChecker::Release> UpdateChecker::releaseIn(std::string_view reply, bool estonian) {
    const json body = Json::parse(reply);
    if (!body.is_object()) return std::nullopt;
    // The tests run in this order because `get_ref` throws on a value that is not a string.
    // Missing or malformed notes, unlike a bad version, do not reject the release.
    const auto version = body.find("version");
    // The version becomes part of a file name: only plain numbers and dots are taken.
    if (version == body.end() || !version->is_string() || !isPlainVersion(version->get_ref<const std::string&>())) {
        return std::nullopt;
    }
    return Release{version->get<std::string>(), chosenNotes(body, estonian)};
}

void UpdateChecker::checkManually() {
    // `takeReply` has updated `available_` before this callback runs, so the offer read here
    // belongs to the check just finished. The bar is brought back even when the check failed.
    check([this](bool ok) {
        setDismissed(false);
        if (!ok) {
            alert(localized<std::string>("Could not check for updates.", "Uuendusi ei saanud kontrollida."),
                  localized<std::string>("Check the internet connection.", "Kontrolli internetiühendust."));
        } else if (available_) {
            alert(versionAvailableText(available_->version), localized<std::string>("Use the bar at the top of the window to download it.",
                                                                                "Allalaadimiseks kasuta riba akna ülaosas."));
        } else {
            alert(localized<std::string>("You have the latest version.", "Sul on uusim versioon."), std::string(currentVersion));
        }
    });
}

void UpdateChecker::showWhatsNew() {
    if (!available_) return;
    std::string text;
    for (const std::string& line : available_->notes) text += (text.empty() ? "• " : "\n• ") + line;
    if (available_->notes.empty()) text = localized<std::string>("No notes for this version.", "Selle versiooni kohta märkmeid pole.");
    alert(localized("What's new in " + available_->version, "Mis on uut versioonis " + available_->version), text);
}

void UpdateChecker::alert(const std::string& message, const std::string& informative) const {
    if (prompts_.alert) prompts_.alert(message, informative);
}

std::string UpdateChecker::versionAvailableText(const std::string& version) {
    return localized("Version " + version + " is available.", "Saadaval on versioon " + version + ".");
}

std::string UpdateChecker::downloadIdentifier(const Release& release) { return "TallowbrookTickwell-" + release.version + ".zip"; }

std::filesystem::path UpdateChecker::downloadDestination(std::string_view version) const {
    const std::string stem = "TallowbrookTickwell-" + std::string(version);
    std::filesystem::path destination = environment_.downloads / (stem + ".zip");
    // The link itself is examined, not its target, so a dangling symbolic link also counts as a
    // taken name. With "-1.2.zip" and "-1.2-2.zip" present, version 1.2 gets "-1.2-3.zip".
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(destination)); ++n) {
        destination = environment_.downloads / (stem + "-" + std::to_string(n) + ".zip");
    }
    return destination;
}

void UpdateChecker::download(const std::string& identifier) {
    if (!available_ || download_.kind == Download::Kind::running) return;
    // The address is resolved before the state changes, so an invalid one cannot leave the
    // download marked as running.
    const std::optional<QUrl> url = address(downloadPath + identifier);
    if (!url) return;
    setDownload(Download::running());
    // Saved under the version it was started for, even if a check changes the offer meanwhile.
    const std::string version = available_->version;
    // The transfer deletes itself after reporting, which turns the guarded `transfer_` null. If
    // its temporary file cannot be opened, it reports through a queued call, so the callback does
    // not run before this assignment. The destination is asked for only once the body has arrived,
    // so names taken during the transfer are noticed.
    transfer_ = new ReleaseDownload(
        network_, request(*url), environment_.downloads, [this, version] { return downloadDestination(version); },
        [this](ReleaseDownload::Outcome outcome, const std::filesystem::path& saved) {
            switch (outcome) {
                case ReleaseDownload::Outcome::saved:
                    setDownload(Download::done());
                    if (environment_.reveal) environment_.reveal(saved);
                    return;
                case ReleaseDownload::Outcome::failed:
                    return setDownload(Download::failed(localized<std::string>(
                        "Download failed. Check the internet connection.", "Allalaadimine ebaõnnestus. Kontrolli internetiühendust.")));
                // The server did answer here, so the text leaves out the advice about the
                // connection.
                case ReleaseDownload::Outcome::refused:
                    return setDownload(Download::failed(localized<std::string>("Download failed.", "Allalaadimine ebaõnnestus.")));
                case ReleaseDownload::Outcome::notZip:
                    return setDownload(Download::failed(localized<std::string>(
                        "Download failed: the server did not send a zip archive.",
                        "Allalaadimine ebaõnnestus: server ei saatnud zip-arhiivi.")));
            }
        },
        this);
}

// Deleting null does nothing, so this may be called with no transfer or after one has deleted
// itself. A dropped transfer sends no report and `download_` stays at running, which would block a
// further `download`; the callers are the destructor and the quit handler.
void UpdateChecker::stopDownload() { delete transfer_.data(); }

}  // namespace tickwell
