/*
 * Keeps the window's bars in one column and lets each follow the state it reports. The constructor
 * builds the lasting bars, connects the change signal and then runs every refresh step once, since
 * the signal reports later changes and not the state at start. From then on refresh() maps the
 * changed state groups to the bars that read them, and the three warning bars take text and colour
 * from WarningTexts through place(). The session offer bar is deleted and rebuilt instead, so the
 * stack remembers the offer and the table state it was built for.
 */
#include "views/window/WarningStack.hpp"

#include <QVBoxLayout>
#include <cstdlib>

#include "app/controller/InputsOutputs.hpp"
#include "app/controller/ScenesAndConsole.hpp"
#include "app/controller/ShowFiles.hpp"
#include "views/window/ShowLoadBar.hpp"
#include "views/window/UpdateBar.hpp"
#include "views/window/WarnBar.hpp"
#include "views/window/WarningTexts.hpp"

namespace tickwell {

namespace {

void place(WarnBar& bar, const std::optional<WarningTexts::Warning>& warning) {
    if (warning) {
        bar.setText(warning->text);
        bar.setColor(warning->color);
    }
    // The two are equal exactly when the bar is in the wrong state: hidden with a warning to show,
    // or not hidden with none. Otherwise visibility is left alone.
    if (bar.isHidden() == warning.has_value()) bar.setVisible(warning.has_value());
}

}  // namespace

WarningStack::WarningStack(InputsOutputs& io, const ScenesAndConsole& scenes, const ShowFiles& showFiles, UpdateChecker& updates,
                           SessionOfferBar::Actions offerActions, QWidget* parent)
    : QWidget(parent),
      io_(io),
      scenes_(scenes),
      showFiles_(showFiles),
      offerActions_(std::move(offerActions)),
      stack_(new QVBoxLayout(this)),
      loadBar_(new ShowLoadBar),
      updateBar_(new UpdateBar(updates)),
      testSignal_(new WarnBar({}, {})),
      input_(new WarnBar({}, {})),
      storage_(new WarnBar({}, {})) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(0);
    // The bars are made without a parent; adding them to the layout makes this widget their
    // parent, which then deletes them. The order of adding is the order on screen.
    stack_->addWidget(loadBar_);
    stack_->addWidget(updateBar_);
    // The session offer bar is made anew for each offer, in this place.
    stack_->addWidget(testSignal_);
    stack_->addWidget(input_);
    stack_->addWidget(storage_);
    testSignal_->hide();
    input_->hide();
    storage_->hide();
    connect(&io_, &InputsOutputs::changed, this, &WarningStack::refresh);
    updateBar_->setScenesArmed(scenes_.sceneRecallState().scenesArmed);
    refreshOffer();
    refreshTestSignal();
    refreshInput();
    refreshStorage();
    refreshLoad();
}

// isHidden() tells whether the bar itself is hidden, so the answer holds even while the window is
// not on screen, where isVisible() would be false.
const ShowLoadBar* WarningStack::showLoadBar() const { return loadBar_->isHidden() ? nullptr : loadBar_; }

const WarnBar* WarningStack::testSignalBar() const { return testSignal_->isHidden() ? nullptr : testSignal_; }

const WarnBar* WarningStack::inputBar() const { return input_->isHidden() ? nullptr : input_; }

const WarnBar* WarningStack::storageBar() const { return storage_->isHidden() ? nullptr : storage_; }

// The preferences group carries the language, so it refreshes every bar; other groups reach the
// bars that read them. A change of sceneRecall alone, for example, updates the update bar and the
// test signal, whose colour depends on armed scenes.
void WarningStack::refresh(StateGroups groups) {
    using G = StateGroup;
    const bool language = groups.testFlag(G::preferences);
    if (groups.testFlag(G::sceneRecall)) updateBar_->setScenesArmed(scenes_.sceneRecallState().scenesArmed);
    if (language) updateBar_->refresh();
    if (language || groups.testAnyFlags(G::console | G::sceneTable)) refreshOffer();
    if (language || groups.testAnyFlags(G::input | G::sceneRecall)) refreshTestSignal();
    if (language || groups.testAnyFlags(G::input | G::engine)) refreshInput();
    if (language || groups.testFlag(G::show)) {
        refreshStorage();
        refreshLoad();
    }
}

void WarningStack::refreshOffer() {
    const std::optional<SessionOffer>& offer = scenes_.consoleState().sessionOffer;
    const bool tableEmpty = scenes_.sceneTableState().cues.empty();
    // A language switch rebuilds the bar with its controls in the new language.
    const bool relabel = offer && offerBar_ != nullptr && offerBar_->text() != SessionOfferBar::message(*offer, tableEmpty);
    // Of the cue table just its emptiness counts: going from 3 cues to 2 keeps the bar, going from
    // 1 to 0 rebuilds it.
    if (offer == shownOffer_ && tableEmpty == shownTableEmpty_ && !relabel) return;
    shownOffer_ = offer;
    shownTableEmpty_ = tableEmpty;
    // Deleting a child widget also takes it out of the layout. The pointer must be null before the
    // return below, because sessionOfferBar() hands it out and the next refresh reads its text.
    delete offerBar_;
    offerBar_ = nullptr;
    if (!offer) return;
    offerBar_ = new SessionOfferBar(*offer, tableEmpty, offerActions_);
    // The position is looked up from the test signal's bar: with the load bar at 0 and the update
    // bar at 1, the offer goes in at 2 and the test signal moves to 3.
    stack_->insertWidget(stack_->indexOf(testSignal_), offerBar_);
}

void WarningStack::refreshTestSignal() {
    const InputState& input = io_.inputState();
    place(*testSignal_, WarningTexts::testSignal(input.devices, input.deviceUID, scenes_.sceneRecallState().scenesArmed,
                                                 std::getenv("TB_SCREENSHOT") != nullptr));
}

void WarningStack::refreshInput() {
    const InputState& input = io_.inputState();
    place(*input_, WarningTexts::input({
                       .micDenied = input.micDenied,
                       .inputError = input.inputError,
                       .deviceMissing = WarningTexts::deviceMissing(input.devices, input.deviceUID),
                       .audioStalled = io_.engineStatus().audioStalled,
                       .server = input.server,
                   }));
}

void WarningStack::refreshLoad() { loadBar_->setLoad(showFiles_.showState().loading); }

void WarningStack::refreshStorage() { place(*storage_, WarningTexts::storage(showFiles_.showState().storeFailure)); }

}  // namespace tickwell
