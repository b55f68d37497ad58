#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <functional>

#include "faders/FaderTrack.hpp"

class QFrame;

namespace tickwell {

class FaderAutomation;
class FaderChoiceList;

// A compact button that names a strip and opens the list of strips, pans and sends below itself;
// choosing an entry (the shown one too) hands it to the owner and closes the list. Each opening
// starts with an empty search over the strips. Main thread.
class FaderChoiceButton : public QAbstractButton {
    Q_OBJECT

public:
    using Choose = std::function<void(const FaderTrack&)>;

    FaderChoiceButton(FaderAutomation& faders, FaderTrack track, Choose choose, QWidget* parent = nullptr);

    FaderTrack track() const { return track_; }
    void setTrack(const FaderTrack& track);

    // Opens the list; the open list while it is shown.
    void openList();
    QFrame* popup() const { return popup_; }
    FaderChoiceList* list() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label() const;

    FaderAutomation& faders_;
    FaderTrack track_;
    Choose choose_;
    QPointer<QFrame> popup_;
    QPointer<FaderChoiceList> list_;
};

}  // namespace tickwell
