#pragma once

#include <QAbstractButton>
#include <functional>

namespace tickwell {

// The "−" box that removes one sub-row of a channel (a send or pan row, or a mute or ON/OFF
// strip): a bold minus sign 20 points wide on the window colour at half opacity, outlined and
// rounded. It takes no keyboard focus.
class SubRowRemoveButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int boxWidth = 20;
    static constexpr int sendRowHeight = 18;

    SubRowRemoveButton(int height, const QString& help, std::function<void()> action, QWidget* parent = nullptr);

    // The box's height on a mute strip of the given height: 14 to 18 points, 6 less than the strip.
    static int stripBoxHeight(double stripHeight);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int height_;
};

}  // namespace tickwell
