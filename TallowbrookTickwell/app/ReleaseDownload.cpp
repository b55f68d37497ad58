#include "app/ReleaseDownload.hpp"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <algorithm>
#include <system_error>
#include <utility>

namespace tickwell {

namespace {

constexpr const char* temporaryName = ".TallowbrookTickwell-XXXXXX.part";

// The closing record of a zip archive: its signature, 18 bytes of counts and offsets, and the
// length of the comment that ends the file.
constexpr qint64 closingRecordSize = 22;
constexpr qint64 maxCommentSize = 0xFFFF;
const QByteArray closingSignature("PK\x05\x06", 4);
const QByteArray entrySignature("PK\x03\x04", 4);

QString filePath(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }

// Whether `file` begins like a zip archive (an entry, or the closing record of an empty archive)
// and ends with a closing record whose comment reaches exactly to the end: a whole archive does,
// a page or an archive cut off midway does not.
bool isZipArchive(QFileDevice& file) {
    const qint64 size = file.size();
    if (size < closingRecordSize || !file.seek(0)) return false;
    const QByteArray head = file.read(4);
    if (head != entrySignature && head != closingSignature) return false;

    const qint64 tailSize = std::min(size, closingRecordSize + maxCommentSize);
    if (!file.seek(size - tailSize)) return false;
    const QByteArray tail = file.read(tailSize);
    if (tail.size() != tailSize) return false;
    for (qsizetype at = tail.lastIndexOf(closingSignature, tailSize - closingRecordSize); at >= 0;
         at = at == 0 ? -1 : tail.lastIndexOf(closingSignature, at - 1)) {
        const auto commentSize = static_cast<unsigned char>(tail[at + 20]) | static_cast<unsigned char>(tail[at + 21]) << 8;
        if (at + closingRecordSize + commentSize == tailSize) return true;
    }
    return false;
}

// A status that the server sent, as opposed to a transfer that broke down.
bool answeredByServer(const QNetworkReply& reply) {
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) return false;
    const QNetworkReply::NetworkError error = reply.error();
    return error == QNetworkReply::NoError ||
           (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
           (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

}  // namespace

ReleaseDownload::ReleaseDownload(QNetworkAccessManager& network, const QNetworkRequest& request,
                                 const std::filesystem::path& folder, Destination destination, Done done, QObject* parent)
    : QObject(parent),
      file_(std::make_unique<QTemporaryFile>(filePath(folder / temporaryName))),
      destination_(std::move(destination)),
      done_(std::move(done)) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    if (!file_->open()) {
        QMetaObject::invokeMethod(this, [this] { report(Outcome::failed); }, Qt::QueuedConnection);
        return;
    }
    reply_ = network.get(request);
    reply_->setParent(this);
    connect(reply_, &QNetworkReply::readyRead, this, &ReleaseDownload::write);
    connect(reply_, &QNetworkReply::finished, this, &ReleaseDownload::finished);
}

ReleaseDownload::~ReleaseDownload() {
    // Aborting reports the end at once; nobody is waiting for it any more.
    if (reply_ != nullptr) {
        reply_->disconnect(this);
        reply_->abort();
    }
}

void ReleaseDownload::write() {
    const QByteArray chunk = reply_->readAll();
    if (writeFailed_ || chunk.isEmpty()) return;
    if (file_->write(chunk) != chunk.size()) {
        writeFailed_ = true;
        reply_->abort();
    }
}

void ReleaseDownload::finished() {
    write();
    if (writeFailed_ || !answeredByServer(*reply_) || !file_->flush()) return report(Outcome::failed);
    if (reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) return report(Outcome::refused);
    if (!isZipArchive(*file_)) return report(Outcome::notZip);
    const std::filesystem::path target = destination_();
    if (!file_->rename(filePath(target))) return report(Outcome::failed);
    file_->setAutoRemove(false);
    report(Outcome::saved, target);
}

void ReleaseDownload::report(Outcome outcome, const std::filesystem::path& saved) {
    file_.reset();
    deleteLater();
    if (Done done = std::exchange(done_, {})) done(outcome, saved);
}

}  // namespace tickwell
