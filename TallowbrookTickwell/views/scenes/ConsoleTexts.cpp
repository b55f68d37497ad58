/*
 * Turns console, adapter and link state into picker entries, a dialog and status lines in the
 * current language. Picker values travel as QVariant: textValue packs an optional id, and textOf
 * unpacks the picked one, with null standing for no choice. The link's status and its hint are
 * decided separately from the same LinkFacts, so a change to the cases of one should be checked
 * against the other.
 */
#include "views/scenes/ConsoleTexts.hpp"

#include "platform/LanguageFlag.hpp"
#include "views/common/Palette.hpp"

namespace tickwell::ConsoleTexts {

namespace {

QString text(const char* english, const char* estonian) {
    // The literals hold Estonian letters and signs such as "…" in UTF-8, so they are decoded
    // explicitly.
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

QString qs(const std::string& text) { return QString::fromStdString(text); }

using Phase = LV1LinkState::Phase;

}  // namespace

std::vector<ChoiceBox::Entry> consoleEntries(const std::vector<LV1Console>& consoles,
                                             const std::optional<std::string>& chosen,
                                             const std::optional<std::string>& offlineName,
                                             const std::function<std::string(const LV1Console&)>& displayName) {
    // The null value of "None" is what textOf turns back into no choice.
    std::vector<ChoiceBox::Entry> entries{{text("None", "Pole"), QVariant()}};
    if (chosen && offlineName) {
        // The entry carries the chosen id, so the picker can still select the stored choice while
        // the console is away.
        entries.push_back({qs(*offlineName) + text(" (not found)", " (ei leitud)"), textValue(chosen)});
    }
    for (const LV1Console& console : consoles) {
        QString entry = qs(displayName(console));
        if (const auto host = console.preferredHost()) entry += QStringLiteral(" · ") + qs(*host);
        entries.push_back({entry, textValue(console.id)});
    }
    return entries;
}

QString consoleHelp() {
    return text("LV1 v17 or newer on the same network: the scene list comes straight from the console.",
                "LV1 v17 või uuem samas võrgus: stseenide nimekiri tuleb otse puldist.");
}

QString nameButtonTitle() { return text("Name…", "Nimeta…"); }

QString nameButtonHelp() {
    return text("Your own name for this console in Tickwell (e.g. FOH, MON). Nothing changes on the console.",
                "Oma nimi sellele puldile Tickwell'is (nt FOH, MON). Puldis midagi ei muutu.");
}

// The order of the buttons is part of the contract with ConsoleRow::askNickname, which stores the
// first field only when button 0 was pressed.
Prompts::Alert nicknameAlert(const LV1Console& console, const std::string& nickname) {
    const auto host = console.preferredHost();
    const std::string address = host ? " (" + *host + ")" : std::string();
    const std::string quoted = "\u201E" + console.name + "\u201C" + address;
    const bool et = isEstonian();
    Prompts::Alert alert;
    alert.message = et ? "Nimi sellele puldile" : "Name for this console";
    alert.information = et ? "Ainult Tickwell'is. Pult ise teatab end nimega " + quoted + ". Tühi = see nimi."
                           : "Shown only in Tickwell. The console announces itself as " + quoted + ". Empty = use that name.";
    alert.buttons = {et ? "Salvesta" : "Save", et ? "Katkesta" : "Cancel"};
    // An index into the buttons above: 1 is Cancel.
    alert.dismissButton = 1;
    Prompts::Field field;
    field.text = nickname;
    field.placeholder = et ? "nt FOH" : "e.g. FOH";
    field.width = 240;
    alert.fields.push_back(std::move(field));
    return alert;
}

std::vector<ChoiceBox::Entry> adapterEntries(const std::vector<LV1Net::Adapter>& adapters,
                                             const std::optional<std::string>& chosen,
                                             const std::optional<std::string>& chosenName, bool chosenMissing) {
    std::vector<ChoiceBox::Entry> entries{{text("Automatic", "Automaatne"), QVariant()}};
    if (chosen && chosenMissing) {
        // Without a remembered name the adapter's id is shown, so the entry still tells which one
        // is meant.
        entries.push_back({qs(chosenName.value_or(*chosen)) + text(" (not connected)", " (pole ühendatud)"), textValue(chosen)});
    }
    for (const LV1Net::Adapter& adapter : adapters) {
        // An adapter without an IPv4 address shows its id in the brackets instead.
        entries.push_back({qs(adapter.name) + QStringLiteral(" (") + qs(adapter.ipv4.value_or(adapter.id)) + QStringLiteral(")"),
                           textValue(adapter.id)});
    }
    return entries;
}

QString adapterHelp() {
    return text("Network adapter for LV1. Automatic: the system chooses. Choose the adapter of the LV1/SoundGrid cable if this "
                "computer has several networks with the same addresses (e.g. 192.168.1.x at home and on SoundGrid).",
                "Võrguadapter LV1 jaoks. Automaatne: süsteem valib. Vali LV1/SoundGridi kaabli adapter, kui selles arvutis on "
                "mitu samade aadressidega võrku (nt kodus ja SoundGridis 192.168.1.x).");
}

QVariant textValue(const std::optional<std::string>& text) { return text ? QVariant(qs(*text)) : QVariant(); }

// The reverse of textValue: a null value gives nullopt, other values their text.
std::optional<std::string> textOf(const QVariant& value) {
    if (value.isNull()) return std::nullopt;
    return value.toString().toStdString();
}

// Without a chosen console only the search result matters and the phase is not read; with one, the
// phase decides. No value means that no status line is due.
std::optional<StatusPair> linkStatus(const LinkFacts& facts) {
    if (!facts.consoleChosen) {
        // Consoles found come before the warning below: with 2 found, the line asks for a choice
        // even when scenes go over the network.
        if (facts.consolesFound >= 1) {
            const QString count = QString::number(facts.consolesFound);
            return StatusPair{localized(count + QStringLiteral(" LV1 found on the network. Select one to read its scenes."),
                                        QStringLiteral("Võrgus on ") + count +
                                            QStringLiteral(" LV1. Vali, et stseenid puldist lugeda.")),
                              Palette::grey};
        }
        // An empty network is worth a warning only when scenes are to go over it; otherwise the
        // line stays away.
        if (facts.networkDestination) {
            return StatusPair{text("No LV1 found on the network yet.", "Võrgus pole veel ühtegi LV1-te leitud."), Palette::amber};
        }
        return std::nullopt;
    }
    switch (facts.phase) {
        case Phase::off: return std::nullopt;
        case Phase::searching:
            // A missing adapter is named only while searching, where it replaces the general
            // "Looking" line and turns it red. In the other phases the flag changes nothing.
            if (facts.adapterMissing) {
                return StatusPair{
                    localized(QStringLiteral("Network adapter ") + facts.adapter +
                                  QStringLiteral(" is not connected. Plug in its cable or choose Network: Automatic."),
                              QStringLiteral("Võrguadapter ") + facts.adapter +
                                  QStringLiteral(" pole ühendatud. Ühenda selle kaabel või vali Võrk: Automaatne.")),
                    Palette::red};
            }
            return StatusPair{text("Looking for the console…", "Otsin pulti…"), Palette::amber};
        case Phase::connecting: return StatusPair{text("Connecting…", "Ühendan…"), Palette::amber};
        case Phase::connected: {
            const QString count = QString::number(facts.sceneCount);
            // With 12 scenes and the current one named Intro this gives "Connected · 12 scenes ·
            // current Intro". Before the list has arrived it reads 0 scenes.
            QString line = localized(QStringLiteral("Connected · ") + count + QStringLiteral(" scenes"),
                                     QStringLiteral("Ühendatud · ") + count + QStringLiteral(" stseeni"));
            if (facts.currentName) line += localized(QStringLiteral(" · current "), QStringLiteral(" · praegu ")) + qs(*facts.currentName);
            return StatusPair{line, Palette::green};
        }
        case Phase::lost: return StatusPair{text("Connection lost, retrying…", "Ühendus katkes, proovin uuesti…"), Palette::red};
    }
    // A phase without a case of its own would end here and show no status.
    return std::nullopt;
}

// With a console chosen, the hint shows while the link searches or is lost, and goes once it is
// connecting. Without one, it shows as long as none is found, even where linkStatus gives no line
// because scenes do not go over the network.
bool linkNeedsHint(const LinkFacts& facts) {
    if (facts.consoleChosen) return facts.phase == Phase::searching || facts.phase == Phase::lost;
    return facts.consolesFound == 0;
}

QString linkHint() {
    return text("Needs LV1 v17+ with MyRemote v17 in Inventory Controls, this computer on the same network (the SoundGrid cable "
                "is enough) and a firewall that lets the console through (UDP port 13337 and the console's TCP port). If this "
                "computer has several networks, choose the LV1 cable's adapter under Network. See LV1 setup.",
                "Vajab LV1 v17+, Inventory Controls veerus MyRemote v17, see arvuti samas võrgus (SoundGridi kaablist piisab) ja "
                "tulemüüri, mis laseb puldi läbi (UDP port 13337 ja puldi TCP port). Kui selles arvutis on mitu võrku, vali "
                "Võrk all LV1 kaabli adapter. Vaata LV1 setup.");
}

}  // namespace tickwell::ConsoleTexts
