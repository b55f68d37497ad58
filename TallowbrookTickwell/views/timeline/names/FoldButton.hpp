#pragma once

#include <QAbstractButton>
#include <functional>

namespace tickwell {

// The amber chevron at the start of a channel row that folds and unfolds the channel's pan and
// send rows: pointing down while they are open, right while folded. Without a shown pan or send
// it is invisible and takes no clicks, yet keeps its place so the names stay in line.
class FoldButton : public QAbstractButton {
    Q_OBJECT

public:
    FoldButton(bool open, bool enabled, std::function<void()> action, QWidget* parent = nullptr);

    bool open() const { return open_; }
    QSize sizeHint() const override { return {12, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool open_;
};

}  // namespace tickwell
