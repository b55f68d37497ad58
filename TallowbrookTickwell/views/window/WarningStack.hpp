#pragma once

#include <QWidget>
#include <optional>

#include "app/controller/StateGroup.hpp"
#include "scenes/SessionOffer.hpp"
#include "views/window/SessionOfferBar.hpp"

class QVBoxLayout;

namespace tickwell {

class InputsOutputs;
class ScenesAndConsole;
class ShowFiles;
class ShowLoadBar;
class UpdateBar;
class UpdateChecker;
class WarnBar;

// The bars between the header and the tab: the show being read, the update bar, the session
// offer, the test signal, at most one warning about the audio input and the warning that stored
// state cannot be written, top to bottom, each only while its condition holds. It reads the inputs and outputs, the
// scenes and the show areas, follows the change signal and keeps no state of its own.
class WarningStack : public QWidget {
    Q_OBJECT

public:
    WarningStack(InputsOutputs& io, const ScenesAndConsole& scenes, const ShowFiles& showFiles, UpdateChecker& updates,
                 SessionOfferBar::Actions offerActions, QWidget* parent = nullptr);

    // The bars as shown now (null while hidden), for the window's tests.
    const ShowLoadBar* showLoadBar() const;
    const UpdateBar& updateBar() const { return *updateBar_; }
    const SessionOfferBar* sessionOfferBar() const { return offerBar_; }
    const WarnBar* testSignalBar() const;
    const WarnBar* inputBar() const;
    const WarnBar* storageBar() const;

private:
    void refresh(StateGroups groups);
    void refreshOffer();
    void refreshTestSignal();
    void refreshInput();
    void refreshStorage();
    void refreshLoad();

    InputsOutputs& io_;
    const ScenesAndConsole& scenes_;
    const ShowFiles& showFiles_;
    SessionOfferBar::Actions offerActions_;
    QVBoxLayout* stack_;
    ShowLoadBar* loadBar_;
    UpdateBar* updateBar_;
    SessionOfferBar* offerBar_ = nullptr;
    std::optional<SessionOffer> shownOffer_;
    bool shownTableEmpty_ = false;
    WarnBar* testSignal_;
    WarnBar* input_;
    WarnBar* storage_;
};

}  // namespace tickwell
