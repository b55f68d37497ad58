#pragma once

#include <QAbstractButton>
#include <functional>

#include "views/timeline/names/RemovedLanes.hpp"

namespace tickwell {

// The Lanes badge at the start of a channel row's buttons: how many of the channel's pan and
// send lanes hold automation, amber while some of those are removed (not playing), with a green
// dot on its corner while some are folded (playing). A click opens the channel's send picker.
class LanesBadge : public QAbstractButton {
    Q_OBJECT

public:
    // The dot's overhang beyond the badge's top and trailing edges.
    static constexpr int dotReach = 3;

    LanesBadge(const RemovedLanes::Badge& look, std::function<void()> action, QWidget* parent = nullptr);

    const RemovedLanes::Badge& look() const { return look_; }
    // The badge itself, inside the room kept for the dot.
    QRect badgeRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RemovedLanes::Badge look_;
};

}  // namespace tickwell
