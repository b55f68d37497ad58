#pragma once

#include <QAbstractButton>
#include <functional>

namespace tickwell {

// The amber HAND badge of a lane row whose strip is held by hand: a click sends the fader back
// to its automation line. It takes no keyboard focus.
class HandBadge : public QAbstractButton {
    Q_OBJECT

public:
    explicit HandBadge(std::function<void()> action, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tickwell
