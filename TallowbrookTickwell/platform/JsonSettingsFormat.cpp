/*
 * Turns a settings map into one JSON object and back. Reading parses the device's whole content
 * and sends each member through decode; writing builds the object through encode and dumps it in
 * one go. The two halves mirror each other by type: what decode cannot place is wrapped as Foreign
 * with its JSON text, and encode parses that text back into the document.
 */
#include "platform/JsonSettingsFormat.hpp"

#include <QIODevice>
#include <nlohmann/json.hpp>

#include "support/JsonParse.hpp"

namespace tickwell::JsonSettingsFormat {

namespace {

using nlohmann::json;

constexpr const char* dictionaryTag = "dictionary";
constexpr const char* dataTag = "data";

// The length travels with the bytes here and in qtext, so a text with a NUL inside is not cut
// short.
std::string utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString qtext(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QVariant foreign(const json& value) {
    return QVariant::fromValue(Foreign{QByteArray::fromStdString(value.dump())});
}

// Only one member, naming the form.
bool isTagged(const json& value, const char* tag) {
    return value.is_object() && value.size() == 1 && value.contains(tag);
}

QVariant decode(const json& value) {
    switch (value.type()) {
        case json::value_t::string: return qtext(value.get_ref<const std::string&>());
        case json::value_t::boolean: return value.get<bool>();
        case json::value_t::number_integer: return QVariant::fromValue(value.get<qint64>());
        case json::value_t::number_unsigned: {
            // The parser reports every integer without a minus sign as unsigned, so a plain 5
            // arrives here. 9223372036854775808, one above the qint64 maximum, stays foreign
            // instead of turning negative.
            const auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) return foreign(value);
            return QVariant::fromValue(static_cast<qint64>(v));
        }
        case json::value_t::number_float: return value.get<double>();
        default: break;
    }
    if (isTagged(value, dictionaryTag) && value[dictionaryTag].is_object()) {
        QVariantMap dictionary;
        for (const auto& [key, text] : value[dictionaryTag].items()) {
            // One member that is not text makes the whole value foreign: {"dictionary": {"a": "x",
            // "b": 1}} is written back with b intact, not reduced to a.
            if (!text.is_string()) return foreign(value);
            dictionary.insert(qtext(key), qtext(text.get<std::string>()));
        }
        return dictionary;
    }
    if (isTagged(value, dataTag) && value[dataTag].is_string()) {
        const std::string& text = value[dataTag].get_ref<const std::string&>();
        const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        // Bad Base64 yields no result and falls through to foreign, so the original text is kept
        // rather than a partial decoding.
        if (decoded) return *decoded;
    }
    return foreign(value);
}

json encode(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QString: return utf8(value.toString());
        case QMetaType::Bool: return value.toBool();
        // Both widths are written as 64-bit integers, so an Int comes back from decode as a
        // qint64.
        case QMetaType::Int:
        case QMetaType::LongLong: return value.toLongLong();
        case QMetaType::Double: return value.toDouble();
        case QMetaType::QByteArray: return json{{dataTag, value.toByteArray().toBase64().toStdString()}};
        case QMetaType::QVariantMap: {
            json dictionary = json::object();
            const QVariantMap map = value.toMap();
            for (auto it = map.begin(); it != map.end(); ++it) dictionary[utf8(it.key())] = utf8(it.value().toString());
            return json{{dictionaryTag, dictionary}};
        }
        default: break;
    }
    // json::parse throws on malformed text, so a Foreign must hold valid JSON; foreign() ensures
    // that by filling it from dump().
    if (value.canConvert<Foreign>()) return json::parse(value.value<Foreign>().json.toStdString());
    // Not a kind of the store: the writer never hands one over.
    return nullptr;
}

}  // namespace

bool read(QIODevice& device, QVariantMap& map) {
    const QByteArray bytes = device.readAll();
    const json document = Json::parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!document.is_object()) return false;
    // Members are merged in: a key already in the map is replaced and others stay. On failure the
    // map is untouched.
    for (const auto& [key, value] : document.items()) map.insert(qtext(key), decode(value));
    return true;
}

bool write(QIODevice& device, const QVariantMap& map) {
    json document = json::object();
    for (auto it = map.begin(); it != map.end(); ++it) document[utf8(it.key())] = encode(it.value());
    const std::string text = document.dump(2) + "\n";
    return device.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}

}  // namespace tickwell::JsonSettingsFormat
