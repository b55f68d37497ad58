#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QVariantMap>

class QIODevice;

namespace tickwell {

// The file format of the user defaults: one JSON object with a member per key, each value in a
// form that keeps its kind across a restart: text as a string, integer as an integer, real as a
// number with a fraction part ("3.0"), flag as true or false, a dictionary of texts as
// {"dictionary": {...}} and data as {"data": "<Base64>"}.
namespace JsonSettingsFormat {

// False when `device` holds no JSON object (or one nested deeper than any stored form).
bool read(QIODevice& device, QVariantMap& map);
bool write(QIODevice& device, const QVariantMap& map);

// A value in none of those forms (written by hand or by a later version): kept as it was and
// written back unchanged, but read as missing.
struct Foreign {
    QByteArray json;
    friend bool operator==(const Foreign&, const Foreign&) = default;
};

}  // namespace JsonSettingsFormat

}  // namespace tickwell

Q_DECLARE_METATYPE(tickwell::JsonSettingsFormat::Foreign)
