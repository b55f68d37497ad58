#pragma once

#include <QAbstractButton>

namespace tickwell {

// The toolbar's way into the scene fade sheet: "Scene fade…", or an amber dot and "Scene fade on"
// in an amber outline while scene fades are on.
class SceneFadeButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit SceneFadeButton(QWidget* parent = nullptr);

    void setFadeOn(bool on);
    bool fadeOn() const { return on_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool on_ = false;
};

}  // namespace tickwell
