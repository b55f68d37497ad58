#include "platform/UserDefaults.hpp"

#include <QSettings>
#include <QStandardPaths>
#include <nlohmann/json.hpp>

#include "platform/JsonSettingsFormat.hpp"
#include "platform/ThreadSanitizer.hpp"

namespace tickwell {

namespace {

// Stores of different files still share QSettings' cache and the C library's time zone.
ThreadSanitizer::LibraryLock settingsLibrary;

QString qkey(std::string_view key) {
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

std::string utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::optional<UserDefaults::Value> fromVariant(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QString: return utf8(value.toString());
        case QMetaType::LongLong:
        case QMetaType::Int: return std::int64_t{value.toLongLong()};
        case QMetaType::Double: return value.toDouble();
        case QMetaType::Bool: return value.toBool();
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            return UserDefaults::Data(bytes.begin(), bytes.end());
        }
        case QMetaType::QVariantMap: {
            UserDefaults::Dictionary dictionary;
            const QVariantMap map = value.toMap();
            for (auto it = map.begin(); it != map.end(); ++it) dictionary.emplace(utf8(it.key()), utf8(it.value().toString()));
            return dictionary;
        }
        default: return std::nullopt;  // a foreign value
    }
}

QVariant toVariant(const UserDefaults::Value& value) {
    return std::visit(
        [](const auto& v) -> QVariant {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return QVariant::fromValue(static_cast<qint64>(v));
            } else if constexpr (std::is_same_v<T, UserDefaults::Dictionary>) {
                QVariantMap map;
                for (const auto& [key, text] : v) map.insert(qkey(key), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
                return map;
            } else if constexpr (std::is_same_v<T, UserDefaults::Data>) {
                return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
            } else {
                return QVariant(v);
            }
        },
        value);
}

}  // namespace

UserDefaults& UserDefaults::standard() {
    static UserDefaults store(
        std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString()) /
        "TallowbrookTickwell" / "settings.json");
    return store;
}

UserDefaults::UserDefaults(const std::filesystem::path& file) : file_(file) {
    const ThreadSanitizer::LibraryLock::Held library(settingsLibrary);
    settings_ = std::make_unique<QSettings>(QString::fromStdString(file.string()), JsonSettingsFormat::format());
    if (settings_->status() == QSettings::FormatError) {
        // An unreadable file is kept aside rather than overwritten by the next write.
        const std::filesystem::path aside = file_.string() + ".unreadable";
        std::error_code error;
        std::filesystem::rename(file_, aside, error);
        qWarning("The settings file %s could not be read; it was kept as %s.", file_.c_str(), aside.c_str());
        settings_ = std::make_unique<QSettings>(QString::fromStdString(file.string()), JsonSettingsFormat::format());
    }
    // Every write syncs under the mutex. Without a thread, the store's own deferred sync, which
    // would run on the creating thread outside the mutex while a writer thread sets a value,
    // never comes.
    settings_->moveToThread(nullptr);
}

UserDefaults::~UserDefaults() {
    const ThreadSanitizer::LibraryLock::Held library(settingsLibrary);
    settings_.reset();
}

std::optional<UserDefaults::Value> UserDefaults::object(std::string_view key) const {
    std::lock_guard guard(mutex_);
    const ThreadSanitizer::LibraryLock::Held library(settingsLibrary);
    const QVariant value = settings_->value(qkey(key));
    if (!value.isValid()) return std::nullopt;
    return fromVariant(value);
}

template <class T>
std::optional<T> UserDefaults::as(std::string_view key) const {
    const std::optional<Value> value = object(key);
    if (!value || !std::holds_alternative<T>(*value)) return std::nullopt;
    return std::get<T>(*value);
}

std::optional<std::string> UserDefaults::text(std::string_view key) const { return as<std::string>(key); }
std::optional<std::int64_t> UserDefaults::integer(std::string_view key) const { return as<std::int64_t>(key); }
std::optional<double> UserDefaults::real(std::string_view key) const { return as<double>(key); }
std::optional<bool> UserDefaults::flag(std::string_view key) const { return as<bool>(key); }
std::optional<UserDefaults::Dictionary> UserDefaults::dictionary(std::string_view key) const {
    return as<Dictionary>(key);
}

std::optional<UserDefaults::Data> UserDefaults::data(std::string_view key) const { return as<Data>(key); }

std::optional<double> UserDefaults::number(std::string_view key) const {
    const std::optional<Value> value = object(key);
    if (!value) return std::nullopt;
    if (const auto* integer = std::get_if<std::int64_t>(&*value)) return static_cast<double>(*integer);
    if (const auto* real = std::get_if<double>(&*value)) return *real;
    return std::nullopt;
}

std::optional<nlohmann::json> UserDefaults::json(std::string_view key) const {
    const std::optional<Data> data = as<Data>(key);
    if (!data) return std::nullopt;
    nlohmann::json document = nlohmann::json::parse(data->begin(), data->end(), nullptr, false);
    if (document.is_discarded()) return std::nullopt;
    return document;
}

void UserDefaults::set(std::string_view key, Value value) {
    std::lock_guard guard(mutex_);
    const ThreadSanitizer::LibraryLock::Held library(settingsLibrary);
    settings_->setValue(qkey(key), toVariant(value));
    written();
}

void UserDefaults::update(const std::vector<std::pair<std::string_view, std::optional<Value>>>& changes) {
    std::lock_guard guard(mutex_);
    const ThreadSanitizer::LibraryLock::Held library(settingsLibrary);
    for (const auto& [key, value] : changes) {
        if (value) {
            settings_->setValue(qkey(key), toVariant(*value));
        } else {
            settings_->remove(qkey(key));
        }
    }
    written();
}

void UserDefaults::setJSON(std::string_view key, const nlohmann::json& document) {
    const std::string text = document.dump();
    set(key, Data(text.begin(), text.end()));
}

void UserDefaults::remove(std::string_view key) {
    std::lock_guard guard(mutex_);
    const ThreadSanitizer::LibraryLock::Held library(settingsLibrary);
    settings_->remove(qkey(key));
    written();
}

void UserDefaults::written() {
    settings_->sync();
    if (settings_->status() != QSettings::NoError) {
        qWarning("The settings file %s could not be written.", file_.c_str());
    }
}

}  // namespace tickwell
