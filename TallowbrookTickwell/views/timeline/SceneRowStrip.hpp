#pragma once

#include <QWidget>

namespace tickwell {

class TimelineModel;

// The scene row over the markers lane: a line and the name of every scene recall of the table,
// each name cut before the next recall. It takes no clicks. Main thread.
class SceneRowStrip : public QWidget {
    Q_OBJECT

public:
    static constexpr int fixedHeight = 17;

    explicit SceneRowStrip(TimelineModel& model, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TimelineModel& model_;
};

}  // namespace tickwell
