#pragma once

#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QTemporaryFile;

namespace tickwell {

// One transfer of a release archive. The body is written as it arrives into a temporary file in
// the folder the archive is kept in (unnamed where the file system allows, else hidden), so
// keeping it is a rename on the same file system that never replaces a file, and a transfer that
// fails, or is dropped, leaves no file behind. Main thread; reports once and
// then deletes itself (later, on the event loop). Deleting it earlier drops the transfer without
// a report.
class ReleaseDownload : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        saved,    // a complete zip archive, kept under its destination
        failed,   // no answer, a transfer that broke off, or a file that could not be written
        refused,  // the server answered with a status other than 200
        notZip,   // status 200, but the body is not a complete zip archive
    };
    using Destination = std::function<std::filesystem::path()>;
    using Done = std::function<void(Outcome outcome, const std::filesystem::path& saved)>;

    // Starts the transfer. `destination` is asked for the name to keep the archive under once
    // the body has arrived whole.
    ReleaseDownload(QNetworkAccessManager& network, const QNetworkRequest& request, const std::filesystem::path& folder,
                    Destination destination, Done done, QObject* parent);
    ~ReleaseDownload() override;
    ReleaseDownload(const ReleaseDownload&) = delete;
    ReleaseDownload& operator=(const ReleaseDownload&) = delete;

private:
    void write();
    void finished();
    void report(Outcome outcome, const std::filesystem::path& saved = {});

    std::unique_ptr<QTemporaryFile> file_;
    QNetworkReply* reply_ = nullptr;
    Destination destination_;
    Done done_;
    bool writeFailed_ = false;
};

}  // namespace tickwell
