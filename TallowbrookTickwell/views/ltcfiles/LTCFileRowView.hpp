#pragma once

#include <QWidget>
#include <set>

#include "app/LTCFileMaker.hpp"

class QLabel;

namespace tickwell {

class BoxButton;
class LTCFileCell;
class StatusDot;

// One row of the LTC Files table: the Name, Start and Length cells, the row's status and its
// remove button ("✕"). Main thread.
class LTCFileRowView : public QWidget {
    Q_OBJECT

public:
    LTCFileRowView(LTCFileMaker& maker, UUID id, QWidget* parent = nullptr);

    UUID id() const { return id_; }
    LTCFileCell& cell(LTCFileMaker::Column column) const;
    // Shows the maker's fields, validity and status; `overlapping` holds the rows whose spans
    // overlap another row's.
    void refresh(const std::set<UUID>& overlapping);

Q_SIGNALS:
    void removed(const UUID& id);

private:
    LTCFileMaker& m_;
    UUID id_;
    LTCFileCell* name_;
    LTCFileCell* start_;
    LTCFileCell* length_;
    StatusDot* dot_;
    QLabel* status_;
    BoxButton* remove_;
};

}  // namespace tickwell
