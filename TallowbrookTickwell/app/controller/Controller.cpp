/*
 * Puts the engine objects and the areas together and lets the areas reach one another through
 * hooks, small functions that look up the other area when they are called, not when they are
 * built. The areas report their changes through mark(), which gathers the groups until `changed`
 * goes out with them. Two counters run beside this: one for what the timeline draws, one for the
 * show's long lists. When the program ends, finishAtQuit() settles what is still being typed and
 * then writes what is owed, in an order that matters.
 */
#include "app/controller/Controller.hpp"

#include <cassert>

#include "platform/AudioSystem.hpp"
#include "platform/LanguageFlag.hpp"
#include "platform/MainQueue.hpp"
#include "platform/UserDefaults.hpp"

namespace tickwell {

namespace {

// Null until makeShared() has run; shared() asserts on it, so nothing may ask for the Controller
// earlier.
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

// Members are built in the order the class declares them, whatever the order here, so the engine
// objects exist before the areas that take references to them. Many hooks name an area that is
// built later (the scene output hook of `io_` reads `scenes_`), so an area must not call such a
// hook from its own constructor. `environment` is moved from in the first step; everything after
// it has to use `env_`.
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
                      // Read afresh at each call, so the inputs and outputs keep no copy of the
                      // scene destination and channel that could fall behind.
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
                     .currentHead = [this] { return currentHead(); },
                     .sameLists = [this](const ShowFile& show) { return sameLists(show); },
                     .listsRevision = [this] { return listsRevision_; },
                     .showGeneration = [this] { return scenes_.sceneTableState().showGeneration; },
                     .showPlanner =
                         [this] {
                             // Works in two stages: the hook takes a planner from the fader
                             // automation at the time of the call, and the function it returns
                             // carries that planner but not `this`. A show can then be planned
                             // without the function itself going back to the Controller's state.
                             return [planner = faders_.planner()](const ShowFile& show) {
                                 // Named empty lists make both sides of the choices below lasting
                                 // objects, so picking one copies nothing; a temporary there would
                                 // force a copy of a long list. A show without points, mutes or
                                 // setup is planned as empty lists and a default setup.
                                 static const std::vector<FaderPoint> noPoints;
                                 static const std::vector<MuteCue> noMutes;
                                 return planner(show.faderPoints ? *show.faderPoints : noPoints,
                                                show.muteCues ? *show.muteCues : noMutes, show.faderSetup.value_or(FaderSetup()));
                             };
                         },
                     .applyShow = [this](ShowFile show, FaderPlan plan) { applyShow(std::move(show), std::move(plan)); },
                     .applyNewShow = [this] { applyNewShow(); },
                     .listFileFailures =
                         [this] {
                             // One list for both areas: the automation's failures come first, then
                             // those of the waveform and level files are moved onto its end.
                             std::vector<WriteOutcomes::Failure> failures = faders_.unwrittenFiles();
                             for (WriteOutcomes::Failure& failure : wavesAndLevels_.unwrittenFiles()) failures.push_back(std::move(failure));
                             return failures;
                         },
                     .retryListFiles =
                         [this] {
                             faders_.writeFailedFileAgain();
                             wavesAndLevels_.writeFailedFilesAgain();
                         },
                     .writeStoredNow = [this] { writeStoredNow(); },
                 }),
      wavesAndLevels_(env_, WavesAndLevels::Engines{.lv1 = lv1_, .player = faderPlayer_},
                      WavesAndLevels::Hooks{
                          .mark = [this](Group group) { mark(group); },
                          .timelineChanged =
                              [this] {
                                  // Waveforms and level shapes are both drawn on the timeline and
                                  // part of the show's long lists, so both counters rise. The
                                  // scenes' hook of the same name raises only the first, as the
                                  // scene table is not one of those lists.
                                  ++timelineRev_;
                                  ++listsRevision_;
                              },
                          .listSet = [this](WavesAndLevels::List list) { faders_.letGoUndoShare(list); },
                          .addFaderRow = [this](const FaderTrack& track) { faders_.addFaderRow(track); },
                          .faderNames = [this]() -> const std::unordered_map<FaderTrack, std::string>& {
                              // The return type is written out to hand back a reference; a deduced
                              // one would copy the whole map at each call.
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
                  .timelineChanged =
                      [this] {
                          // Points and mute changes belong to the long lists as well, so here too
                          // both counters have to rise.
                          ++timelineRev_;
                          ++listsRevision_;
                      },
                  .commitRows = [this] { rowCommits_.commitAll(); },
                  .snapshot = [this]() -> const EngineSnapshot& { return io_.snapshot(); },
                  .console = [this]() -> const ConsoleState& { return scenes_.consoleState(); },
                  .sceneTable = [this]() -> const SceneTableState& { return scenes_.sceneTableState(); },
                  .storedShow = [this] { return showFiles_.storedShow(); },
                  .storedMarkKey = [](const char* name) { return ShowFiles::storedMarkKey(name); },
                  .storedPartIsCurrent = [this](const char* name) { return showFiles_.storedPartIsCurrent(name); },
              }) {
    assertMain();
    // Hands the gathered groups on to four areas, so that what listens to an area hears of a
    // change in the same round as the Controller's own listeners.
    connect(this, &Controller::changed, &io_, &InputsOutputs::changed);
    connect(this, &Controller::changed, &showFiles_, &ShowFiles::changed);
    connect(this, &Controller::changed, &scenes_, &ScenesAndConsole::changed);
    connect(this, &Controller::changed, &faders_, &FaderAutomation::changed);
    preferences_.estonian = env_.language.isEstonian();
    // Read in every mode, before demonstration mode matters (the area reads its own two).
    const std::optional<UserDefaults::Value> confirm = env_.store.object("confirmRowDelete");
    // Asking is the default: a missing key or a value that is not a bool gives true, and only a
    // stored false turns the question off.
    preferences_.confirmRowDelete = !confirm || !std::holds_alternative<bool>(*confirm) || std::get<bool>(*confirm);
}

// Matters for a Controller built directly; the shared one never gets here. The areas, declared
// last, are destroyed before the engine objects they refer to.
Controller::~Controller() {
    // The input's tick reaches the MIDI output, which goes before the input: no tick may run
    // once the members start to go.
    audioInput_.stop();
}

// Reached through the hook of the show files. Automation goes first, then the waveform and level
// files, then the settings. Unlike finishAtQuit() it neither stops a load nor commits typed rows.
void Controller::writeStoredNow() {
    faders_.finishAutomationWrites();
    wavesAndLevels_.writeListFilesNow();
    // The whole settings file again, should its last write have failed and the disk have room now.
    if (env_.store.flush()) env_.store.writeAgain();
}

// The order of steps is the point here: first nothing new may arrive, then the typed values enter
// the state, then the writes run, and only then is it asked what failed.
std::vector<WriteOutcomes::Failure> Controller::finishAtQuit() {
    assertMain();
    // A show still being read is not put in place; what it would have replaced stays as stored.
    showFiles_.stopLoadAndWait();
    // Has to come before the writes below, or text still in a field would be missing from them.
    rowCommits_.commitAll();
    // The Controller is never destroyed, so a save still running would be cut off at exit.
    showFiles_.finishShowWrites();
    wavesAndLevels_.saveTakesAtQuit();
    faders_.finishAutomationWrites();
    // The settings go after the other writes, so a value that one of those steps puts in the store
    // is still written.
    env_.store.flush();
    // Asked last, since a write that fails in any step above could not show up in an earlier
    // answer.
    return showFiles_.unwrittenFiles();
}

// The group travels as a plain number and is turned back into `Groups` by the function given to
// `changes_` in the constructor. A setter may mark the same group several times in a turn without
// causing several signals.
void Controller::mark(Group group) {
    assertMain();
    changes_.mark(static_cast<unsigned>(group));
}

// A debugging aid: with NDEBUG defined the check is gone, so callers must keep to the main thread
// themselves.
void Controller::assertMain() const { assert(MainQueue::isCurrent()); }

}  // namespace tickwell
