#pragma once

#include <QWidget>
#include <string>
#include <unordered_set>

#include "support/UUID.hpp"
#include "views/timeline/PointSelection.hpp"

class QHBoxLayout;
class QLabel;

namespace tickwell {

class CommitField;
class TimelineModel;

// The toolbar's inspector of the selected fader points: the time of a single point (or how many
// are selected) and their common level or pan, each in a field that applies what is typed. The
// fields belong to one selection: another selection gets fresh fields. Main thread.
class PointInspector : public QWidget {
    Q_OBJECT

public:
    explicit PointInspector(TimelineModel& model, QWidget* parent = nullptr);

    // The selection and the timeline's rate; also after the points changed.
    void setSelection(const std::unordered_set<UUID>& selected, int fps);
    const PointSelection& selection() const { return selection_; }

    QLabel& countLabel() { return *count_; }
    // The time field while exactly one point is selected.
    CommitField* timeField() const { return time_; }
    QLabel& levelLabel() { return *levelLabel_; }
    CommitField& levelField() { return *level_; }
    QLabel& unitLabel() { return *unit_; }

private:
    void rebuildFields();
    void refresh();

    TimelineModel& model_;
    std::unordered_set<UUID> selected_;
    int fps_ = 25;
    PointSelection selection_;
    std::string fieldsKey_;
    QHBoxLayout* row_;
    QLabel* count_;
    CommitField* time_ = nullptr;
    QLabel* levelLabel_;
    CommitField* level_ = nullptr;
    QLabel* unit_;
};

}  // namespace tickwell
