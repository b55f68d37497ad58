#pragma once

#include <QAbstractButton>
#include <functional>

namespace tickwell {

// The toolbar's Follow button: a bar and a play triangle in a 30 × 24 box, dark on amber while
// the window follows the play position, grey on the control colour while it does not. It shows
// the state it is given; pressing it only runs the action. Main thread.
class FollowButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit FollowButton(std::function<void()> action, QWidget* parent = nullptr);

    bool isFollowing() const { return following_; }
    void setFollowing(bool following);

    QSize sizeHint() const override { return {30, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool following_ = false;
};

}  // namespace tickwell
