#pragma once

#include <QString>
#include <filesystem>
#include <functional>

#include "scenes/SessionOffer.hpp"
#include "views/window/WarnBar.hpp"

namespace tickwell {

// The offer that comes when the console has a session open that the current show does not
// belong to: an amber bar naming the session's scene count and the saved shows that match it,
// with controls to open a matching show, start a new show from the console's scenes, or keep
// the current show for this session (only while the table has rows).
class SessionOfferBar : public WarnBar {
    Q_OBJECT

public:
    // What the bar's controls do; the window wires them to the Controller.
    struct Actions {
        std::function<void(const std::filesystem::path& show)> open;
        std::function<void()> newShow;
        std::function<void()> keepShow;
    };

    // `tableEmpty`: the scene table has no rows. Texts in the language in use.
    SessionOfferBar(const SessionOffer& offer, bool tableEmpty, Actions actions, QWidget* parent = nullptr);

    // The bar's message for `offer`.
    static QString message(const SessionOffer& offer, bool tableEmpty);
    // A show's name as the bar shows it: the file name without its extension, cut to 31
    // characters and "…" when it is longer than 32.
    static QString showName(const std::filesystem::path& show);

private:
    static QWidget* controls(const SessionOffer& offer, bool tableEmpty, Actions actions);
};

}  // namespace tickwell
