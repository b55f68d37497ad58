// The settings the Controller keeps in the per-user store, and their writers.
#include <nlohmann/json.hpp>

#include "app/controller/Controller.hpp"
#include "app/controller/StoredNumbers.hpp"
#include "platform/LanguageFlag.hpp"
#include "platform/UserDefaults.hpp"
#include "support/Json.hpp"

namespace tickwell {

namespace {

void storeText(UserDefaults& store, std::string_view key, const std::optional<std::string>& text) {
    if (text) {
        store.set(key, *text);
    } else {
        store.remove(key);
    }
}

}  // namespace

void Controller::setSceneDestination(std::optional<std::int32_t> destination) {
    setInputOutput(sceneRecall_.sceneDestination, destination, Group::sceneRecall);
    midi_.setSceneDestination(sceneRecall_.sceneDestination, sceneRecall_.sceneChannel);
}
void Controller::setSceneChannel(int channel) {
    setInputOutput(sceneRecall_.sceneChannel, channel, Group::sceneRecall);
    midi_.setSceneDestination(sceneRecall_.sceneDestination, sceneRecall_.sceneChannel);
}

void Controller::restoreInputOutputSettings() {
    io_.restoreSettings();
    sceneRecall_.sceneDestination = wholeNumber<std::int32_t>(env_.store, "sceneDestination");
    sceneRecall_.sceneChannel = storedInt(env_.store, "sceneChannel");
    mark(Group::sceneRecall);
}

void Controller::restoreDemoInputOutputSettings() {
    io_.restoreDemoSettings();
    sceneRecall_.sceneDestination = 0;
    sceneRecall_.sceneChannel = 0;
    mark(Group::sceneRecall);
}

void Controller::setConfirmRowDelete(bool confirm) {
    preferences_.confirmRowDelete = confirm;
    mark(Group::preferences);
    if (storing()) env_.store.set("confirmRowDelete", confirm);
}

void Controller::setEstonian(bool estonian) {
    preferences_.estonian = estonian;
    mark(Group::preferences);
    env_.language.switchTo(estonian, false);
    if (storing()) env_.store.set("language", std::string(LanguageFlag::code(estonian)));
    // The test signal's name is in the language: the lists are built again (a running input
    // keeps running, as what it runs did not change).
    io_.refreshDevices();
}

Controller::FillTimeTexts Controller::fillTimeTexts() const {
    return FillTimeTexts{env_.store.text("fillFirst").value_or("01:00:02:00"), env_.store.text("fillStep").value_or("15:00")};
}

void Controller::setFillTimeTexts(const FillTimeTexts& texts) {
    assertMain();
    env_.store.set("fillFirst", texts.first);
    env_.store.set("fillStep", texts.step);
}

void Controller::setCues(std::vector<SceneCue> cues) {
    sceneTable_.cues = std::move(cues);
    sceneTable_.sameTimeCueIDs = SceneCue::sameTimeIDs(sceneTable_.cues);
    mark(Group::sceneTable);
    ++timelineRev_;
    if (storing()) env_.store.setJSON("sceneCues", Json::encode(sceneTable_.cues));
    updateSchedulerCues();
}

void Controller::saveSceneNames() {
    assertMain();
    if (!storing()) return;
    env_.store.setJSON("sceneNames", Json::encode(sceneTable_.sceneNames));
    storeText(env_.store, "sessionName", showFiles_.showState().sessionName);
}

void Controller::setLv1Nicknames(std::map<std::string, std::string> nicknames) {
    console_.lv1Nicknames = std::move(nicknames);
    mark(Group::console);
    if (storing()) env_.store.set("lv1Nicknames", UserDefaults::Dictionary(console_.lv1Nicknames));
}

void Controller::setLv1Interface(std::optional<std::string> id) {
    const bool same = id == console_.lv1Interface;
    console_.lv1Interface = std::move(id);
    mark(Group::console);
    if (same) return;
    lv1InterfaceName_.reset();
    for (const LV1Net::Adapter& adapter : console_.lv1Adapters) {
        if (adapter.id == console_.lv1Interface) lv1InterfaceName_ = adapter.name;
    }
    if (storing()) {
        storeText(env_.store, "lv1Interface", console_.lv1Interface);
        storeText(env_.store, "lv1InterfaceName", lv1InterfaceName_);
    }
    lv1_.setAdapter(console_.lv1Interface);
}

void Controller::setFollowLV1Order(bool follow) {
    console_.followLV1Order = follow;
    mark(Group::console);
    if (storing()) env_.store.set("followLV1Order", follow);
    applyConsoleOrder();
}

void Controller::setShowSessionID(std::optional<std::string> id) {
    console_.showSessionID = std::move(id);
    mark(Group::console);
    if (storing()) storeText(env_.store, "showSessionID", console_.showSessionID);
}

std::string Controller::consoleKey(const LV1Console& console) {
    return console.macs.empty() ? console.id : console.macs.front();
}

void Controller::saveConsoleChoice() {
    assertMain();
    if (!storing()) return;
    storeText(env_.store, "lv1ConsoleID", console_.lv1ConsoleID);
    if (!console_.lv1ConsoleID) {
        lv1ConsoleName_.reset();
        lv1ConsoleKey_.reset();
    } else {
        for (const LV1Console& console : console_.lv1Consoles) {
            if (console.id != *console_.lv1ConsoleID) continue;
            lv1ConsoleName_ = console.name;
            lv1ConsoleKey_ = consoleKey(console);
            break;
        }
    }
    storeText(env_.store, "lv1ConsoleName", lv1ConsoleName_);
    storeText(env_.store, "lv1ConsoleKey", lv1ConsoleKey_);
}

void Controller::restoreConsoleSettings() {
    // Demonstration mode starts with no console, adapter, nicknames or session.
    const UserDefaults& d = env_.store;
    const auto stored = [&](std::string_view key) { return storing() ? d.text(key) : std::nullopt; };
    lv1ConsoleName_ = stored("lv1ConsoleName");
    lv1ConsoleKey_ = stored("lv1ConsoleKey");
    const std::optional<std::string> interfaceName = stored("lv1InterfaceName");
    // Not listed yet: the name and key just read are written back as they are.
    setLv1ConsoleID(stored("lv1ConsoleID"));
    setLv1Nicknames(storing() ? d.dictionary("lv1Nicknames").value_or(UserDefaults::Dictionary{}) : UserDefaults::Dictionary{});
    setLv1Interface(stored("lv1Interface"));
    lv1InterfaceName_ = interfaceName;
    LV1Net::setSelectedAdapter(console_.lv1Interface);
    console_.lv1Adapters = LV1Net::adapters();
    mark(Group::console);
    // The first list after start makes no offer of rows.
    offerRowsOnNextList_ = false;
    setFollowLV1Order(storing() && d.flag("followLV1Order").value_or(false));
    setShowSessionID(stored("showSessionID"));
}

}  // namespace tickwell
