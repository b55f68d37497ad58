#pragma once

#include <functional>

#include "views/common/FramedButton.hpp"

namespace tickwell {

// The program's ordinary push button. It lights up (`Palette::line`) while the pointer is over
// it; disabled, its text turns `Palette::grey` and it does not light up, and its tooltip (which
// says why it is unavailable) still shows.
class BoxButton : public FramedButton {
    Q_OBJECT

public:
    BoxButton(const QString& title, std::function<void()> action, QWidget* parent = nullptr);

protected:
    Face face() const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hover_ = false;
};

}  // namespace tickwell
