#pragma once

#include <QWidget>
#include <cstddef>
#include <functional>

#include "faders/FaderTrack.hpp"

class QLabel;

namespace tickwell {

// What the header of a mute strip (or a send's ON/OFF strip) holds, left to right: the "−" box
// that removes the strip, "Mute auto" or "ON/OFF auto", and the count of mute-on changes when
// there are any. Its context menu has the removal too. The names column lays it out and hands
// in the count; `remove` asks and removes.
class MuteStripHeader : public QWidget {
    Q_OBJECT

public:
    MuteStripHeader(const FaderTrack& track, double stripHeight, std::size_t onCount, std::function<void()> remove,
                    QWidget* parent = nullptr);

    // Updates the count beside the title; hidden at 0.
    void setOnCount(std::size_t count);
    QLabel* countLabel() const { return count_; }
    // The context menu's one entry.
    QString removeText() const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    FaderTrack track_;
    std::function<void()> remove_;
    QLabel* count_ = nullptr;
};

}  // namespace tickwell
