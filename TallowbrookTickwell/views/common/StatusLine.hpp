#pragma once

#include <QFont>
#include <QWidget>

#include "views/common/StatusPair.hpp"

class QLabel;

namespace tickwell {

class StatusDot;

// A status as a line: a `StatusDot` in the status colour, then its text in the inherited text
// colour. Setting the same status again changes nothing.
class StatusLine : public QWidget {
    Q_OBJECT

public:
    // `points` and `weight`: the text's font; `spacing`: between the dot and the text.
    StatusLine(int points, QFont::Weight weight, int spacing, QWidget* parent = nullptr);

    void setStatus(const StatusPair& status);
    StatusPair status() const;

    StatusDot& dot() { return *dot_; }
    QLabel& label() { return *label_; }

private:
    StatusDot* dot_;
    QLabel* label_;
};

}  // namespace tickwell
