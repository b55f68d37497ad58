#pragma once

#include <QWidget>
#include <cstddef>
#include <functional>

#include "views/timeline/TimelineTypes.hpp"

namespace tickwell {

class MuteStripHeader;

// The header of a lane's mute strip (a channel's mute row, a send's ON/OFF row) in the names
// column: the strip's "−" box, title and count on a dark card, indented under its lane. Main
// thread.
class MuteRowCard : public QWidget {
    Q_OBJECT

public:
    static constexpr int channelInset = 22;
    static constexpr int sendInset = 38;

    // `remove` asks and removes the strip.
    MuteRowCard(const LaneBand& band, std::size_t onCount, std::function<void()> remove, QWidget* parent = nullptr);

    MuteStripHeader* header() const { return header_; }
    QRectF cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int leading_;
    int vertical_;
    MuteStripHeader* header_;
};

}  // namespace tickwell
