#pragma once

#include <QAbstractButton>
#include <functional>

namespace tickwell {

// The large toggle that arms the scene table: red "ARMED" while armed, else "Not armed" on a
// control face that lights up under the pointer. A table that cannot be armed cannot be switched
// on (the button is disabled and faded), but an armed one can always be switched off. The whole
// face answers clicks. Main thread.
class ArmButton : public QAbstractButton {
    Q_OBJECT

public:
    // `setArmed` gets the toggled state on every click.
    explicit ArmButton(std::function<void(bool)> setArmed, QWidget* parent = nullptr);

    void setState(bool armed, bool canArm);
    bool armed() const { return armed_; }
    bool canArm() const { return canArm_; }
    // The face's opacity: faded while disabled.
    qreal opacity() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont faceFont() const;

    bool armed_ = false;
    bool canArm_ = false;
    bool hover_ = false;
};

}  // namespace tickwell
