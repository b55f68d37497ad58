#pragma once

#include <QWidget>
#include <optional>

#include "support/UUID.hpp"

class QLabel;

namespace tickwell {

class FaderAutomation;
class FaderRow;
class LazyRows;
class Prompts;
class RowCommits;

// The fader points as a table: a column header, then one `FaderRow` per point in the list's
// order (made only while in view), or a two-line hint while there are none. When recording
// produces a point, its row is brought to the middle. Main thread.
class PointTable : public QWidget {
    Q_OBJECT

public:
    explicit PointTable(FaderAutomation& faders, RowCommits& rowCommits, Prompts& prompts, QWidget* parent = nullptr);

    LazyRows& rows() { return *rows_; }
    QLabel& emptyText() { return *empty_; }
    // The row of the point while it is made.
    FaderRow* row(const UUID& id) const;

private:
    void refresh();
    void followRecording();

    FaderAutomation& faders_;
    RowCommits& rowCommits_;
    Prompts& prompts_;
    QLabel* empty_;
    LazyRows* rows_;
    std::optional<UUID> lastRecorded_;
};

}  // namespace tickwell
