#pragma once

#include <QObject>
#include <functional>

class QAction;
class QMenuBar;

namespace tickwell {

class Controller;

// The window's menus, in the language in use and built again after a language switch:
// "Tallowbrook Tickwell" (Check for Updates…, Ask Before Deleting Rows, Quit), "File" (the show
// commands) and "Language" (English and Eesti, a pair of which exactly one is checked).
class MainMenus : public QObject {
    Q_OBJECT

public:
    // What the commands do beyond the Controller's own switches. A command left empty has no
    // item.
    struct Commands {
        std::function<void()> checkForUpdates;
        std::function<void()> newShow;
        std::function<void()> openShow;
        std::function<void()> saveShow;
        std::function<void()> saveShowAs;
        std::function<void()> quit;
    };

    MainMenus(QMenuBar& bar, Controller& controller, Commands commands);

    // The item with `text` in the language in use, for tests; null when there is none.
    QAction* action(const QString& text) const;

private:
    void build();

    QMenuBar& bar_;
    Controller& c_;
    Commands commands_;
    bool builtEstonian_ = false;
};

}  // namespace tickwell
