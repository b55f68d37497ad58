/*
 * Fills the main window with the header, the warnings and the page of the chosen tab. Only the
 * current page exists: setTab() makes the new one, swaps it into the layout and deletes the old.
 * The controller's changed signal drives refreshHeader(), which reads all the header's values
 * afresh, and the hold that follows the loading of a show. Keyboard focus is cleared shortly after
 * the first showing and after each change of tab, and by a click on empty space.
 */
#include "views/window/ContentView.hpp"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <cstdlib>

#include "app/controller/Controller.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/clock/ClockTab.hpp"
#include "views/faders/FadersTab.hpp"
#include "views/common/Palette.hpp"
#include "views/common/Rule.hpp"
#include "views/ltcfiles/LTCFileView.hpp"
#include "views/outputs/OutputsTab.hpp"
#include "views/scenes/LV1SetupHelp.hpp"
#include "views/scenes/ScenesView.hpp"
#include "views/window/HeaderBar.hpp"
#include "views/window/WarningStack.hpp"
#include "views/window/WindowTab.hpp"

namespace tickwell {

namespace {

using namespace std::chrono_literals;

// Long enough for a new page's fields to have taken the focus they start with.
constexpr auto focusClearDelay = 150ms;

// The timer hangs on the application, not on a view: clearFocus() is static and needs no
// ContentView to be alive when it fires.
void clearFocusLater() { QTimer::singleShot(focusClearDelay, qApp, &ContentView::clearFocus); }

}  // namespace

// getenv() gives a null pointer when TB_TAB is not set, and that is passed on as it is.
int ContentView::initialTab() { return WindowTab::initial(std::getenv("TB_TAB")); }

// Acts on whichever window of the application is active, which may be a dialog. With none active
// there is nothing to do.
void ContentView::clearFocus() {
    QWidget* window = QApplication::activeWindow();
    if (window == nullptr) return;
    if (QWidget* focused = window->focusWidget()) focused->clearFocus();
}

// makePage() reads `c_` and `tab_`, so both must be declared before `page_` in the class: members
// are set up in the order of their declaration, not of this list.
ContentView::ContentView(Controller& controller, UpdateChecker& updates, SessionOfferBar::Actions offerActions,
                         QWidget* parent)
    : QWidget(parent),
      c_(controller),
      tab_(initialTab()),
      header_(new HeaderBar),
      warnings_(new WarningStack(controller.inputsOutputs(), controller.scenes(), controller.showFiles(), updates, std::move(offerActions))),
      page_(makePage(tab_)) {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Palette::bg);
    colours.setColor(QPalette::WindowText, Palette::text);
    setPalette(colours);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(header_);
    stack->addWidget(horizontalRule());
    stack->addWidget(warnings_);
    stack->addWidget(page_, 1);

    connect(header_, &HeaderBar::tabChosen, this, &ContentView::setTab);
    connect(&c_, &Controller::changed, this, [this](Controller::Groups groups) {
        using G = Controller::Group;
        // The groups the header's values depend on. A value added to refreshHeader() that changes
        // with another group needs that group here too, or the header goes stale.
        if (groups.testAnyFlags(G::show | G::sceneRecall | G::automation | G::preferences | G::sceneTable | G::levels |
                                G::outputs | G::console | G::consoleValues)) {
            refreshHeader();
        }
        if (groups.testFlag(G::show)) hold_.setHeld(c_.showFiles().loading());
    });
    // The signal tells only of later changes, so the starting state is read once here.
    refreshHeader();
    hold_.setHeld(c_.showFiles().loading());
}

void ContentView::setTab(int tab) {
    // Choosing the open tab again keeps its page; going on would build it anew and lose what the
    // page itself holds.
    if (tab == tab_) return;
    tab_ = tab;
    QWidget* page = makePage(tab);
    // replaceWidget() puts the new page in the old one's place and returns the old layout item,
    // which is now ours to delete. That does not delete the widget, hence the next line. The old
    // page goes at once, so setTab() must not be called from a handler still running inside it.
    delete layout()->replaceWidget(page_, page);
    delete page_;
    page_ = page;
    // The header takes the chosen tab from `tab_`, so this has to follow the assignment above.
    refreshHeader();
    clearFocusLater();
}

void ContentView::refreshHeader() {
    // Empty when the show has no file; the tooltip is then made from an empty path.
    const std::optional<std::filesystem::path>& url = c_.showState().showURL;
    const bool unsaved = c_.showFiles().hasUnsavedChanges();
    header_->refresh({
        .title = HeaderBar::titleText(QString::fromStdString(c_.showFiles().showTitle()), unsaved),
        .tooltip = HeaderBar::titleTooltip(url ? QString::fromStdString(url->string()) : QString(), unsaved),
        .armed = c_.scenes().sceneRecallState().scenesArmed,
        .fadersOn = c_.automationState().faderMode == FaderMode::on,
        .tab = tab_,
    });
}

// Makes a new page without a parent at each call; the layout it is added to takes it over.
QWidget* ContentView::makePage(int tab) {
    if (tab == WindowTab::clock) return new ClockTab(c_);
    if (tab == WindowTab::outputs) return new OutputsTab(c_.inputsOutputs(), FrameRate::allCases);
    if (tab == WindowTab::ltcFiles) return new LTCFileView(c_.scenes(), c_.rowCommits(), c_.prompts(), LTCFileMaker::shared(), FrameRate::allCases);
    if (tab == WindowTab::faders) return new FadersTab(c_);
    if (tab == WindowTab::scenes) return new ScenesView(c_);
    if (tab == WindowTab::setupHelp) return setupHelpPage();
    // The other tabs' pages come with their own views; until then such a tab shows the bare window.
    auto* page = new QWidget;
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return page;
}

QWidget* ContentView::setupHelpPage() {
    // The guide keeps its own width at the top left; the page fills the window behind it.
    auto* page = new QWidget;
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new LV1SetupHelp(c_.viewSettings(), LV1SetupHelp::localIPAddresses()), 0, Qt::AlignLeft | Qt::AlignTop);
    return page;
}

void ContentView::mousePressEvent(QMouseEvent* event) {
    // Only clicks that no control took arrive here.
    if (event->button() == Qt::LeftButton) clearFocus();
    QWidget::mousePressEvent(event);
}

void ContentView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events come again whenever the window is hidden and brought back. Only the first one
    // clears the focus, so a field in use keeps it later.
    if (appeared_) return;
    appeared_ = true;
    clearFocusLater();
}

}  // namespace tickwell
