#pragma once

#include <functional>

#include "views/common/FramedButton.hpp"

namespace tickwell {

// A tab button of the window's header: the selected tab is light (`Palette::text`) with dark
// semibold text, the others dark with light regular text. It has no hover highlight.
class TabButton : public FramedButton {
    Q_OBJECT

public:
    TabButton(const QString& title, bool on, std::function<void()> action, QWidget* parent = nullptr);

    bool isOn() const { return on_; }
    void setOn(bool on);

protected:
    Face face() const override;

private:
    bool on_;
};

}  // namespace tickwell
