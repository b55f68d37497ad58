// The console link's side of the scenes area: the consoles found, the console choice, its names
// and the link's callbacks.
#include <QPointer>
#include <algorithm>
#include <cstdlib>

#include "app/controller/ScenesAndConsole.hpp"
#include "audio/MIDIOutput.hpp"
#include "console/LV1Link.hpp"
#include "platform/SerialQueue.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell {

namespace {

// Text of blanks alone gives an empty string. For " FOH " the first kept index is 1 and the last
// is 3, so the length is 3 - 1 + 1 = 3.
std::string trimmed(const std::string& text) {
    constexpr const char* blank = " \t\n\r\v\f";
    const std::size_t first = text.find_first_not_of(blank);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

}  // namespace

// --- Callbacks ---

void ScenesAndConsole::connectSceneRecall() {
    assertMain();
    // The link outlives the MIDI output (it is made first), whose threads call these.
    LV1Link& link = lv1_;
    // Captures the link and not the area, so a recall on another thread touches no state of the
    // main thread.
    midi_.setLV1Recall([&link](std::int64_t scene, const std::optional<std::string>& name, std::uint64_t due) {
        // Host times are the steady clock's nanoseconds.
        return link.recallScene(static_cast<int>(scene), name, SerialQueue::Clock::time_point(std::chrono::nanoseconds(due)));
    });
    midi_.setLV1Ready([&link] { return link.isConnected(); });
}

void ScenesAndConsole::watchConsoleLink() {
    assertMain();
    // The link delivers through the main queue, possibly after the area went.
    const QPointer<ScenesAndConsole> self(this);
    // The QPointer turns null when the area is destroyed, so a late delivery does nothing.
    lv1_.onConsoles = [self](const std::vector<LV1Console>& consoles) {
        if (self) self->updateConsoles(consoles);
    };
    lv1_.onState = [self](const LV1LinkState& state) {
        if (self) self->handleSceneList(state);
    };
    // The scene number goes straight to the MIDI output and does not pass through
    // handleSceneList().
    lv1_.onSceneIndex = [self](int scene) {
        if (self) self->midi_.consoleSceneChanged(scene);
    };
}

// --- Consoles found ---

void ScenesAndConsole::updateConsoles(std::vector<LV1Console> consoles) {
    assertMain();
    refreshAdapters();
    // The new list is put in place before the steps below, which choose and look up consoles in
    // it.
    if (consoles != console_.lv1Consoles) {
        console_.lv1Consoles = std::move(consoles);
        mark(StateGroup::console);
    }
    const std::vector<LV1Console>& listed = console_.lv1Consoles;
    // In demonstration mode, setting TB_LV1_AUTO to any value picks the first console listed, as
    // long as none is chosen.
    if (env_.demo && !console_.lv1ConsoleID && std::getenv("TB_LV1_AUTO") != nullptr && !listed.empty()) {
        setLv1ConsoleID(listed.front().id);
    }
    // The fader link follows the list: a chosen console found only now is connected.
    if (hooks_.faderAutomationOn()) hooks_.applyFaderMode();
    if (!console_.lv1ConsoleID) return;
    const bool found = std::any_of(listed.begin(), listed.end(),
                                   [&](const LV1Console& console) { return console.id == *console_.lv1ConsoleID; });
    if (!found) followRestartedConsole(listed);
}

// Called only when the chosen id is set but not listed. Exactly one match moves the choice to the
// new id; otherwise the choice stays and the next list is tried.
void ScenesAndConsole::followRestartedConsole(const std::vector<LV1Console>& consoles) {
    // A console that restarts may announce itself under a new id. It is found again by its MAC
    // address; by its name only when it has none, and never while a show runs on it.
    if (!lv1ConsoleName_) return;
    std::vector<const LV1Console*> byKey;
    std::vector<const LV1Console*> byName;
    for (const LV1Console& console : consoles) {
        if (lv1ConsoleKey_ && consoleKey(console) == *lv1ConsoleKey_) byKey.push_back(&console);
    }
    // consoleKey() falls back to the console's id when there is no MAC address, so a stored key
    // counts as a MAC only if it differs from the chosen id and contains a colon.
    const bool keyIsMAC = lv1ConsoleKey_ && *lv1ConsoleKey_ != console_.lv1ConsoleID &&
                          lv1ConsoleKey_->find(':') != std::string::npos;
    // An armed scene table or fader automation rules out the match by name, but a single match by
    // key is still followed.
    const bool live = sceneRecall_.scenesArmed || hooks_.faderAutomationOn();
    if (!keyIsMAC && !live) {
        for (const LV1Console& console : consoles) {
            if (console.name == *lv1ConsoleName_) byName.push_back(&console);
        }
    }
    // With two consoles of the same name and no key match, byName holds 2 entries and nothing is
    // chosen, since either could be the wrong one.
    const std::vector<const LV1Console*>& taken = byKey.size() == 1 ? byKey : byName;
    if (taken.size() != 1) return;
    // connectChosenConsole() reads this flag during the call below, so it must be set before the
    // call and dropped right after it.
    followingRestart_ = true;
    setLv1ConsoleID(taken.front()->id);
    followingRestart_ = false;
}

// --- Console choice ---

void ScenesAndConsole::setLv1ConsoleID(std::optional<std::string> id) {
    // There is no check for an unchanged id: choosing the same console again stores it and hands
    // it to the link once more. No id clears the choice.
    assertMain();
    console_.lv1ConsoleID = std::move(id);
    mark(StateGroup::console);
    connectChosenConsole();
}

void ScenesAndConsole::connectChosenConsole() {
    assertMain();
    saveConsoleChoice();
    lv1_.selectConsole(console_.lv1ConsoleID);
    if (hooks_.faderAutomationOn()) hooks_.applyFaderMode();
    // A restarted console that the area follows by itself raises no offer.
    if (console_.lv1ConsoleID && !followingRestart_) offerRowsOnNextList_ = true;
}

// For a console named "FOH", typing " Monitors " stores "Monitors", while typing "FOH" or only
// blanks erases the entry. Entries go by consoleKey(), so a nickname survives a new id when the
// console has a MAC address.
void ScenesAndConsole::setNickname(const std::string& text, const LV1Console& console) {
    assertMain();
    const std::string nickname = trimmed(text);
    std::map<std::string, std::string> nicknames = console_.lv1Nicknames;
    if (!nickname.empty() && nickname != console.name) {
        nicknames[consoleKey(console)] = nickname;
    } else {
        nicknames.erase(consoleKey(console));
    }
    setLv1Nicknames(std::move(nicknames));
}

void ScenesAndConsole::refreshAdapters() {
    assertMain();
    std::vector<LV1Net::Adapter> adapters = LV1Net::adapters();
    if (adapters == console_.lv1Adapters) return;
    console_.lv1Adapters = std::move(adapters);
    mark(StateGroup::console);
}

// --- Derived ---

bool ScenesAndConsole::lv1HasScenes() const {
    // A list that arrived with no scenes in it still counts; only a list not yet received does
    // not.
    return console_.lv1State.phase == LV1LinkState::Phase::connected && console_.lv1State.scenes.has_value();
}

bool ScenesAndConsole::showsSessionMismatch() const {
    return console_.lv1State.phase == LV1LinkState::Phase::connected && console_.consoleSessionDiffers &&
           !console_.sessionOffer;
}

bool ScenesAndConsole::lv1InterfaceMissing() const {
    // Without a chosen adapter nothing can be missing. The answer is as recent as the last
    // refreshAdapters().
    if (!console_.lv1Interface) return false;
    const std::vector<LV1Net::Adapter>& adapters = console_.lv1Adapters;
    return std::none_of(adapters.begin(), adapters.end(),
                        [&](const LV1Net::Adapter& adapter) { return adapter.id == *console_.lv1Interface; });
}

std::string ScenesAndConsole::displayName(const LV1Console& console) const {
    const auto nickname = console_.lv1Nicknames.find(consoleKey(console));
    if (nickname != console_.lv1Nicknames.end() && !nickname->second.empty()) return nickname->second;
    return console.name;
}

// Nothing is returned both when no console is chosen and when the chosen one is listed, so callers
// cannot tell the two apart from this alone.
std::optional<std::string> ScenesAndConsole::offlineConsoleName() const {
    const std::optional<std::string>& id = console_.lv1ConsoleID;
    if (!id) return std::nullopt;
    const std::vector<LV1Console>& listed = console_.lv1Consoles;
    if (std::any_of(listed.begin(), listed.end(), [&](const LV1Console& console) { return console.id == *id; })) {
        return std::nullopt;
    }
    // The console is not in the list to be asked for its key, so the nickname is found through the
    // remembered one.
    if (lv1ConsoleKey_) {
        if (const auto nickname = console_.lv1Nicknames.find(*lv1ConsoleKey_); nickname != console_.lv1Nicknames.end()) {
            return nickname->second;
        }
    }
    return lv1ConsoleName_.value_or("LV1");
}

std::optional<std::string> ScenesAndConsole::chosenConsoleName() const {
    const std::optional<std::string>& id = console_.lv1ConsoleID;
    if (id) {
        for (const LV1Console& console : console_.lv1Consoles) {
            if (console.id == *id) return displayName(console);
        }
    }
    // Reached with a chosen console that is not listed, which gets its remembered name, or with no
    // choice, which gives none.
    return offlineConsoleName();
}

std::string ScenesAndConsole::liveConsoleLabel() const {
    // The name the link reports is used only when no console is chosen. A console shown as "FOH"
    // gives "FOH (live)" in English.
    const std::string name = chosenConsoleName().value_or(console_.lv1State.consoleName.value_or("LV1"));
    return name + " (" + localized<std::string>("live", "otse") + ")";
}

std::string ScenesAndConsole::consoleSessionLabel() const {
    const LV1LinkState& state = console_.lv1State;
    // An unknown list counts as 0, like an empty one: without a session id either gives "-/0", and
    // session "A" with 24 scenes gives "A/24". Adding a scene changes the label, so a declined
    // session no longer matches it.
    const std::size_t scenes = state.scenes ? state.scenes->size() : 0;
    return state.sessionID.value_or("-") + "/" + std::to_string(scenes);
}

}  // namespace tickwell
