#pragma once

#include <QString>
#include <QWidget>

#include "app/UpdateChecker.hpp"

namespace tickwell {

class BoxButton;
class WarnBar;

// The offer of a newer release at the top of the warning stack: an amber `WarnBar` that says
// what the download of the release is doing, with "What's new", "Download" and "Later". It
// shows nothing, and takes no height, while no release is available, after "Later", and while
// scene recall is armed. Main thread.
class UpdateBar : public QWidget {
    Q_OBJECT

public:
    explicit UpdateBar(UpdateChecker& checker, QWidget* parent = nullptr);

    // The window tells the bar whether scene recall is armed.
    void setScenesArmed(bool armed);

    // Shows the checker's state again in the language in use; the window calls it after a
    // language switch. The bar calls it itself when the checker changes.
    void refresh();

    // The warning bar it shows while it offers a release.
    const WarnBar& bar() const { return *bar_; }

    // The bar's message for the download state of `release`.
    static QString statusText(const UpdateChecker::Release& release, const UpdateChecker::Download& download);

private:
    UpdateChecker& checker_;
    bool scenesArmed_ = false;
    BoxButton* whatsNew_;
    BoxButton* download_;
    BoxButton* later_;
    WarnBar* bar_;
};

}  // namespace tickwell
