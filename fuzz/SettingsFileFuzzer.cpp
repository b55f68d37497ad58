#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/JsonSettingsFormat.hpp"

using namespace tickwell;

namespace {

std::optional<QVariantMap> readSettings(const QByteArray& bytes) {
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    QVariantMap map;
    if (!JsonSettingsFormat::read(file, map)) return std::nullopt;
    return map;
}

QByteArray writeSettings(const QVariantMap& map) {
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    if (!JsonSettingsFormat::write(file, map)) std::abort();
    return file.data();
}

}  // namespace

// A settings file edited by hand, damaged or written by a later version: refused or read, never
// a crash; what is read is written back so that it reads as the same settings, and writing
// those again gives the same file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto settings = readSettings(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!settings) return 0;
    const QByteArray written = writeSettings(*settings);
    const auto again = readSettings(written);
    if (!again || *again != *settings || writeSettings(*again) != written) std::abort();
    return 0;
}
