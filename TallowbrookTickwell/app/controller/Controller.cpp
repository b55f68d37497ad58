#include "app/controller/Controller.hpp"

#include <cassert>

#include "platform/AudioSystem.hpp"
#include "platform/LanguageFlag.hpp"
#include "platform/MainQueue.hpp"
#include "platform/UserDefaults.hpp"

namespace tickwell {

namespace {

Controller* sharedController = nullptr;

}  // namespace

Controller& Controller::makeShared(Prompts& prompts) {
    assert(sharedController == nullptr);
    // Never destroyed: the Controller lives until the process ends, and its engine threads must
    // not be torn down after the application object by the static destructors.
    static AudioSystem* audio = new AudioSystem();
    sharedController = new Controller(ControllerEnvironment::standard(*audio, prompts));
    return *sharedController;
}

Controller& Controller::shared() {
    assert(sharedController != nullptr);
    return *sharedController;
}

Controller::Controller(ControllerEnvironment environment, QObject* parent)
    : QObject(parent),
      env_(std::move(environment)),
      changes_(*this, [this](unsigned groups) { Q_EMIT changed(Groups::fromInt(groups)); }),
      lv1_(LV1Link::Timing{}, env_.now, env_.discoveryPort),
      faderLink_(env_.now),
      faderPlayer_(env_.now),
      timeOutputs_(env_.audio),
      audioInput_(env_.audio),
      midi_(env_.audio),
      io_(env_,
          InputsOutputs::Engines{.input = audioInput_, .midi = midi_, .outputs = timeOutputs_, .clock = clock_, .stats = stats_},
          InputsOutputs::Hooks{
              .mark = [this](Group group) { mark(group); },
              .sceneOutput =
                  [this] {
                      const SceneRecallState& recall = scenes_.sceneRecallState();
                      return InputsOutputs::SceneOutput{.destination = recall.sceneDestination, .channel = recall.sceneChannel};
                  },
              .snapshotApplied = [this](const EngineSnapshot& snapshot) { snapshotApplied(snapshot); },
          }),
      showFiles_(env_,
                 ShowFiles::Hooks{
                     .mark = [this](Group group) { mark(group); },
                     .commitRows = [this] { rowCommits_.commitAll(); },
                     .blockIfLive = [this] { return blockIfLive(); },
                     .currentShow = [this] { return currentShow(); },
                     .contents = [this] { return showContents(); },
                     .showGeneration = [this] { return scenes_.sceneTableState().showGeneration; },
                     .applyShow = [this](const ShowFile& show) { applyShow(show); },
                     .applyNewShow = [this] { applyNewShow(); },
                     .listFileFailures = [this] { return wavesAndLevels_.unwrittenFiles(); },
                     .retryListFiles = [this] { wavesAndLevels_.writeFailedFilesAgain(); },
                     .writeStoredNow =
                         [this] {
                             // The automation's write replaces the whole settings file: it carries what a
                             // failed write of any other key owed, should the disk have room again.
                             faders_.saveAutomation(true);
                             wavesAndLevels_.writeListFilesNow();
                             env_.store.flush();
                         },
                 }),
      wavesAndLevels_(env_, WavesAndLevels::Engines{.lv1 = lv1_, .player = faderPlayer_},
                      WavesAndLevels::Hooks{
                          .mark = [this](Group group) { mark(group); },
                          .timelineChanged = [this] { ++timelineRev_; },
                          .listSet = [this](WavesAndLevels::List list) { faders_.letGoUndoShare(list); },
                          .addFaderRow = [this](const FaderTrack& track) { faders_.addFaderRow(track); },
                          .faderNames = [this]() -> const std::unordered_map<FaderTrack, std::string>& {
                              return faders_.consoleValuesState().faderNames;
                          },
                          .inputDevices = [this]() -> const std::vector<AudioDeviceInfo>& { return io_.inputState().devices; },
                          .storedShow = [this] { return showFiles_.storedShow(); },
                          .storedMarkKey = [](const char* name) { return ShowFiles::storedMarkKey(name); },
                          .storedPartIsCurrent = [this](const char* name) { return showFiles_.storedPartIsCurrent(name); },
                      }),
      scenes_(env_, ScenesAndConsole::Engines{.lv1 = lv1_, .midi = midi_}, showFiles_,
              ScenesAndConsole::Hooks{
                  .mark = [this](Group group) { mark(group); },
                  .timelineChanged = [this] { ++timelineRev_; },
                  .saveSettings = [this] { io_.saveSettings(); },
                  .midiDestinations = [this]() -> const std::vector<MIDIDest>& { return io_.inputState().destinations; },
                  .commitRows = [this] { rowCommits_.commitAll(); },
                  .blockIfLive = [this] { return blockIfLive(); },
                  .confirmRowDelete = [this] { return preferences_.confirmRowDelete; },
                  .setConfirmRowDelete = [this](bool confirm) { setConfirmRowDelete(confirm); },
                  .faderAutomationOn = [this] { return faders_.automationState().faderMode == FaderMode::on; },
                  .applyFaderMode = [this] { faders_.applyFaderMode(); },
                  .consoleSessionChanged = [this] { faders_.consoleSessionChanged(); },
              }),
      faders_(env_,
              FaderAutomation::Engines{.lv1 = lv1_,
                                       .link = faderLink_,
                                       .player = faderPlayer_,
                                       .reader = consoleReader_,
                                       .waves = wavesAndLevels_},
              FaderAutomation::Hooks{
                  .mark = [this](Group group) { mark(group); },
                  .timelineChanged = [this] { ++timelineRev_; },
                  .commitRows = [this] { rowCommits_.commitAll(); },
                  .snapshot = [this]() -> const EngineSnapshot& { return io_.snapshot(); },
                  .console = [this]() -> const ConsoleState& { return scenes_.consoleState(); },
                  .sceneTable = [this]() -> const SceneTableState& { return scenes_.sceneTableState(); },
              }) {
    assertMain();
    connect(this, &Controller::changed, &io_, &InputsOutputs::changed);
    connect(this, &Controller::changed, &showFiles_, &ShowFiles::changed);
    connect(this, &Controller::changed, &scenes_, &ScenesAndConsole::changed);
    connect(this, &Controller::changed, &faders_, &FaderAutomation::changed);
    preferences_.estonian = env_.language.isEstonian();
    // Read in every mode, before demonstration mode matters (the area reads its own two).
    const std::optional<UserDefaults::Value> confirm = env_.store.object("confirmRowDelete");
    preferences_.confirmRowDelete = !confirm || !std::holds_alternative<bool>(*confirm) || std::get<bool>(*confirm);
}

Controller::~Controller() {
    // The input's tick reaches the MIDI output, which goes before the input: no tick may run
    // once the members start to go.
    audioInput_.stop();
}

void Controller::mark(Group group) {
    assertMain();
    changes_.mark(static_cast<unsigned>(group));
}

void Controller::assertMain() const { assert(MainQueue::isCurrent()); }

}  // namespace tickwell
