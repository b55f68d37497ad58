#pragma once

#include <QColor>
#include <QString>

namespace tickwell {

// A status as a view shows it: a `StatusDot` of `color` followed by `text`.
struct StatusPair {
    QString text;
    QColor color;

    friend bool operator==(const StatusPair&, const StatusPair&) = default;
};

}  // namespace tickwell
