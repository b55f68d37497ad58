#pragma once

#include <QWidget>

#include "views/window/InputHold.hpp"
#include "views/window/SessionOfferBar.hpp"

namespace tickwell {

class Controller;
class HeaderBar;
class UpdateChecker;
class WarningStack;

// Everything the window shows below its title bar: the header with the show's title, badges and
// tab buttons, a rule, the warning bars, and the chosen tab's page filling the rest. It keeps
// which tab is shown (from TB_TAB at start, then the tab buttons and the faders badge) and makes
// each tab's page anew when it is shown, so a page's own state goes with it.
//
// A click on empty space, the first appearance and each change of tab end text editing, so that
// a field commits and no new page starts with a field in edit mode. While a show is being read
// the engineer's input to it is held back (its bar shows the progress), so that edits wait until
// the show is in place. Main thread.
class ContentView : public QWidget {
    Q_OBJECT

public:
    ContentView(Controller& controller, UpdateChecker& updates, SessionOfferBar::Actions offerActions,
                QWidget* parent = nullptr);

    // The first tab: TB_TAB's, or the Clock tab.
    static int initialTab();
    // Ends text editing in the active window; nothing when no window is active.
    static void clearFocus();

    int tab() const { return tab_; }
    void setTab(int tab);
    HeaderBar& header() { return *header_; }
    // Holds back input while a show is read.
    const InputHold& inputHold() const { return hold_; }
    WarningStack& warnings() { return *warnings_; }
    QWidget& page() { return *page_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refreshHeader();
    QWidget* makePage(int tab);
    QWidget* setupHelpPage();

    Controller& c_;
    int tab_;
    bool appeared_ = false;
    HeaderBar* header_;
    WarningStack* warnings_;
    QWidget* page_;
    InputHold hold_{*this};
};

}  // namespace tickwell
