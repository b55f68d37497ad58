/*
 * Builds the bilingual setup guide out of labels and layouts, with two tabs choosing between a
 * network page and a MIDI page. Only the chosen page exists: the constructor makes one, and
 * setMidiPage() stores the choice, builds the other page in its place and deletes the old one. The
 * small functions at the top make the kinds of line both pages are put together from. The guide's
 * width is fixed per page and its height follows from the wrapped text, so a change of content
 * ends in adjustSize() and sizeChanged().
 */
#include "views/scenes/LV1SetupHelp.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/LanguageFlag.hpp"
#include "platform/UserDefaults.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/common/PatchbayButton.hpp"
#include "views/common/TabButton.hpp"

#ifndef TICKWELL_RTPMIDI_URL
#error "TICKWELL_RTPMIDI_URL: the address of rtpMIDI's download page is a setting of the build"
#endif

namespace tickwell {

namespace {

constexpr int networkWidth = 560;
constexpr int midiWidth = 800;
constexpr int spacing = 7;
constexpr int padding = 16;
constexpr int columnSpacing = 24;

// The Estonian literals hold non-ASCII letters, so the bytes are decoded as UTF-8 explicitly. The
// result is a plain string: a page already built keeps its wording until it is built again.
QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

// Hands back the label it was given, so that it can be put around a Labels::make() call. Mouse
// selection lets the reader copy ports, names and addresses out of the guide.
QLabel* wrapped(QLabel* label) {
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel* intro(const QString& line) {
    QLabel* label = wrapped(Labels::make(Fonts::text(13), Palette::dim));
    label->setText(line);
    return label;
}

QLabel* heading(const QString& line) {
    QLabel* label = wrapped(Labels::make(Fonts::text(13, QFont::DemiBold)));
    label->setText(line);
    // Added to the column's spacing of 7, this sets a heading's text 12 pixels below the item
    // before it.
    label->setContentsMargins(0, 5, 0, 0);
    return label;
}

// The number sits in a column of its own, so wrapped lines align with the text and do not run
// under the number. The row starts without a parent and gets one when the caller adds it to a
// page's layout.
QWidget* step(int number, const QString& line) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QLabel* numeral = Labels::make(Fonts::mono(13), Palette::dim);
    numeral->setText(QString::number(number));
    // The same width for step 1 and step 12, so the text of each step starts at 18 + 8 = 26.
    numeral->setFixedWidth(18);
    numeral->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QLabel* body = wrapped(Labels::make(Fonts::text(13)));
    body->setText(line);
    layout->addWidget(numeral, 0, Qt::AlignTop);
    layout->addWidget(body, 1);
    return row;
}

QLabel* note(const QString& line) {
    QLabel* label = wrapped(Labels::make(Fonts::text(12), Palette::dim));
    label->setText(line);
    label->setContentsMargins(0, 4, 0, 0);
    return label;
}

// Installs the layout on the owner, which from then on owns it and the widgets added to it.
// Aligned to the top, the rows are not spread out when the page is given more height than it
// needs.
QVBoxLayout* column(QWidget* owner) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->setAlignment(Qt::AlignTop);
    return layout;
}

}  // namespace

// The initialisers depend on the order of the members in the header: midi_ is read from the
// settings before the tabs and the page use it, and ips_ is filled before makeMidiPage() may print
// it. Without a stored choice the network page comes up.
LV1SetupHelp::LV1SetupHelp(UserDefaults& settings, QStringList ips, QWidget* parent)
    : QWidget(parent),
      settings_(settings),
      ips_(std::move(ips)),
      midi_(settings.flag(midiPageKey).value_or(false)),
      networkTab_(new TabButton(text("LV1 v17 or newer (recommended)", "LV1 v17 või uuem (soovitatud)"), !midi_,
                                [this] { setMidiPage(false); })),
      midiTab_(new TabButton(text("Older LV1 (MIDI)", "Vanem LV1 (MIDI)"), midi_, [this] { setMidiPage(true); })),
      stack_(new QVBoxLayout(this)),
      page_(midi_ ? makeMidiPage() : makeNetworkPage()) {
    setFixedWidth(midi_ ? midiWidth : networkWidth);
    stack_->setContentsMargins(padding, padding, padding, padding);
    stack_->setSpacing(spacing);
    QLabel* title = Labels::make(Fonts::text(15, QFont::DemiBold));
    title->setText(text("LV1 setup for scene changes", "LV1 seadistus stseenide vahetuseks"));
    stack_->addWidget(title);
    auto* choice = new QHBoxLayout;
    choice->setContentsMargins(0, 4, 0, 4);
    choice->setSpacing(0);
    choice->addWidget(networkTab_);
    choice->addWidget(midiTab_);
    choice->addStretch();
    stack_->addLayout(choice);
    stack_->addWidget(page_);
    // Takes up spare height, so the page stays directly under the tabs.
    stack_->addStretch();
}

// Choosing the page already shown returns early, so it neither writes the setting nor rebuilds the
// page. This class reads the setting only in its constructor: another guide that is already open
// keeps its page, and one built later starts on the new one.
void LV1SetupHelp::setMidiPage(bool midi) {
    if (midi == midi_) return;
    midi_ = midi;
    settings_.set(midiPageKey, midi);
    networkTab_->setOn(!midi);
    midiTab_->setOn(midi);
    QWidget* page = midi ? makeMidiPage() : makeNetworkPage();
    // replaceWidget() keeps the position between the tabs and the stretch and returns the old
    // layout item, which the caller has to delete. That does not delete the widget, so page_ is
    // deleted separately, after it has left the layout.
    delete stack_->replaceWidget(page_, page);
    delete page_;
    page_ = page;
    // Put in while the help is shown, the page would stay hidden, and unmeasured, until the next
    // turn of the event loop.
    page_->show();
    // The order matters: adjustSize() takes its size from sizeHint(), which measures the new page,
    // and a listener such as LV1SetupPopover::fit() asks for sizeHint() again when the signal
    // arrives.
    setFixedWidth(midi ? midiWidth : networkWidth);
    adjustSize();
    Q_EMIT sizeChanged();
}

// Wrapped labels make the height depend on the width, so the layout is asked for its height at the
// fixed width, margins included. midi_ and the page in the layout must therefore match, as they do
// once setMidiPage() has swapped the page.
QSize LV1SetupHelp::sizeHint() const {
    const int width = midi_ ? midiWidth : networkWidth;
    return {width, layout()->totalHeightForWidth(width)};
}

QWidget* LV1SetupHelp::makeNetworkPage() const {
    auto* page = new QWidget;
    QVBoxLayout* items = column(page);
    items->addWidget(intro(text("Tickwell reads the scene list straight from the console and changes scenes by name. No MIDI or "
                                "extra programs are needed.",
                                "Tickwell loeb stseenide nimekirja otse puldist ja vahetab stseene nime järgi. MIDI-t ega "
                                "lisaprogramme pole vaja.")));
    items->addWidget(heading(text("On LV1 (once)", "LV1-s (üks kord)")));
    items->addWidget(step(1, text("Setup > System Inventory > Controls column: press an empty slot, Add, choose MyRemote v17. If "
                                  "it is already there, skip this.",
                                  "Setup > System Inventory > Controls veerg: vajuta tühjal kohal, Add, vali MyRemote v17. Kui "
                                  "see on seal juba olemas, jäta vahele.")));
    items->addWidget(heading(text("On this computer", "Selles arvutis")));
    items->addWidget(step(2, text("Connect this computer to the same network as the console: the SoundGrid network (the same cable "
                                  "as the SoundGrid Driver) or the console's Network port.",
                                  "Ühenda see arvuti puldiga samasse võrku: SoundGridi võrk (sama kaabel mis SoundGrid Driveril) "
                                  "või puldi Network port.")));
    items->addWidget(step(3, text("If a firewall runs on this computer, let the console through: UDP port 13337 (the console's "
                                  "announcements) and TCP connections to the console's address.",
                                  "Kui selles arvutis töötab tulemüür, lase pult läbi: UDP port 13337 (puldi teadaanded) ja "
                                  "TCP-ühendused puldi aadressile.")));
    items->addWidget(heading(text("In Tallowbrook Tickwell", "Tallowbrook Tickwell'is")));
    items->addWidget(step(4, text("Scenes tab: choose your console under LV1 console and set Destination to LV1 network (scene by "
                                  "name). The scenes come into the table by themselves.",
                                  "Stseenide vahelehel: vali LV1 pult ja sihtkohaks LV1 võrk (stseen nime järgi). Stseenid "
                                  "tulevad tabelisse ise.")));
    // The numbers 1–6 refer to the steps made in makeMidiPage(), so renumbering there has to be
    // carried over here, in both languages.
    items->addWidget(note(text("MTC output still goes over network MIDI: for MTC, also do steps 1–6 of Older LV1 (MIDI).",
                               "MTC väljund käib endiselt võrgu-MIDI kaudu: MTC jaoks tee ka vanema LV1 (MIDI) sammud 1–6.")));
    return page;
}

// Steps 1 to 6 go into the left column and 7 to 12 into the right one. Not const, unlike
// makeNetworkPage(), because the patchbay button's signal resizes this guide.
QWidget* LV1SetupHelp::makeMidiPage() {
    auto* page = new QWidget;
    QVBoxLayout* items = column(page);
    items->addWidget(intro(text(
        "Tickwell talks to LV1 with MIDI over the network. This needs a small program called rtpMIDI, which turns the network "
        "cable into a MIDI connection. On this computer rtpmidid does the same; on LV1 rtpMIDI is installed once. The console "
        "must be on the same network as this computer through its Network port.",
        "Tickwell räägib LV1-ga võrgu kaudu MIDI-t. Selleks on vaja väikest programmi rtpMIDI, mis teeb võrgukaabli MIDI "
        "ühenduseks. Selles arvutis teeb sama rtpmidid, LV1 arvutisse paigaldatakse rtpMIDI üks kord. Pult peab olema Network "
        "pordi kaudu selle arvutiga samas võrgus.")));

    auto* columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(columnSpacing);
    auto* left = new QWidget;
    auto* right = new QWidget;
    QVBoxLayout* l = column(left);
    QVBoxLayout* r = column(right);
    // Equal shares, fixed, so that wrapped steps measure their height at the width they get.
    const int share = (midiWidth - 2 * padding - columnSpacing) / 2;
    // With the present numbers this is (800 - 2 * 16 - 24) / 2 = 372 pixels for each column.
    left->setFixedWidth(share);
    right->setFixedWidth(share);
    columns->addWidget(left);
    columns->addWidget(right);
    items->addLayout(columns);

    l->addWidget(heading(text("On this computer (once)", "Selles arvutis (üks kord)")));
    l->addWidget(step(1, text("Install rtpmidid (Debian package rtpmidid) and start it: it offers this computer as a network MIDI "
                              "session on port 5004 that anyone may connect to. Let UDP ports 5004 and 5005 through the firewall.",
                              "Paigalda rtpmidid (Debiani pakett rtpmidid) ja käivita see: see pakub seda arvutit võrgu-MIDI "
                              "sessioonina pordil 5004, kuhu igaüks võib ühenduda. Lase tulemüüris läbi UDP pordid 5004 ja 5005.")));
    l->addWidget(step(2, text("In the JACK patchbay (JACK or PipeWire MIDI routing), connect Tallowbrook Tickwell's Scenes and MTC "
                              "ports to the rtpmidid session, and the session's output to Vastus.",
                              "JACK-i patchbay's (JACK-i või PipeWire'i MIDI ühendused) ühenda Tallowbrook Tickwell'i Scenes ja "
                              "MTC pordid rtpmidid sessiooniga ning sessiooni väljund Vastusega.")));
    auto* patchbay = new PatchbayButton;
    patchbay->setContentsMargins(22, 0, 0, 0);
    // A changed note can alter the page's height without a change of page, so the new size is
    // announced here as in setMidiPage(). The connection ends with the button when the page is
    // deleted.
    connect(patchbay, &PatchbayButton::noteChanged, this, [this] {
        adjustSize();
        Q_EMIT sizeChanged();
    });
    l->addWidget(patchbay);
    l->addWidget(heading(text("On LV1 (once)", "LV1-s (üks kord)")));
    l->addWidget(step(3, text("On a computer, download rtpMIDI from the address below and copy the ZIP to a USB stick. Then on LV1: "
                              "Setup > ADMIN > External Drives > USB stick. Admin Kiosk closes the LV1 program.",
                              "Laadi arvutis rtpMIDI alla allolevalt aadressilt ja kopeeri ZIP USB-pulgale. Siis LV1-s: Setup > "
                              "ADMIN > External Drives > USB-pulk. Admin Kiosk sulgeb LV1 programmi.")));
    QLabel* address = wrapped(Labels::make(Fonts::mono(12)));
    // QStringLiteral needs a string literal, so the build has to define the macro with its quotes;
    // the #error above stops a build that does not define it at all.
    address->setText(QStringLiteral(TICKWELL_RTPMIDI_URL));
    // 26 is the 18 of a step's number plus its 8 of spacing, which puts the address in line with
    // the text of step 3.
    address->setContentsMargins(26, 0, 0, 0);
    l->addWidget(address);
    l->addWidget(step(4, text("Unzip it and run rtpMIDISetup.exe. Untick Apple Bonjour, it is not needed.",
                              "Paki lahti ja käivita rtpMIDISetup.exe. Võta Apple Bonjouri linnuke maha, seda pole vaja.")));
    l->addWidget(step(5, text("Open rtpMIDI: ADMIN > gear > Utilities > rtpMIDI. Under My Sessions press +, then Enabled, port "
                              "5004, Anyone. Error -65548 can be ignored.",
                              "Ava rtpMIDI: ADMIN > hammasratas > Utilities > rtpMIDI. My Sessions all vajuta +, siis Enabled, "
                              "port 5004, Anyone. Viga -65548 võib ignoreerida.")));
    l->addWidget(step(6, text("Under Directory add Host = this computer's IP, port 5004, and press Connect. The connection must "
                              "always start from the console. Correct when Participants shows this computer and a Latency number.",
                              "Directory all lisa Host = selle arvuti IP, port 5004, ja vajuta Connect. Ühenduse algatab alati "
                              "pult. Õige märk: Participants all on see arvuti ja Latency number.")));
    // Belongs to step 6, which asks for this computer's IP as Host. The addresses take the width
    // left beside the caption and wrap there when several are joined.
    auto* addressLine = new QWidget;
    auto* line = new QHBoxLayout(addressLine);
    line->setContentsMargins(22, 0, 0, 0);
    line->setSpacing(6);
    QLabel* label = Labels::make(Fonts::text(13), Palette::dim);
    label->setText(text("This computer's IP:", "Selle arvuti IP:"));
    QLabel* ips = wrapped(Labels::make(Fonts::mono(13)));
    // The list is the one handed to the constructor: switching pages shows the same addresses
    // again, even if the network has changed since.
    ips->setText(ips_.isEmpty() ? text("no network", "võrku pole") : ips_.join(QStringLiteral(", ")));
    line->addWidget(label, 0, Qt::AlignVCenter);
    line->addWidget(ips, 1, Qt::AlignVCenter);
    l->addWidget(addressLine);

    r->addWidget(heading(text("In the LV1 MIDI panel", "LV1 MIDI paneelis")));
    r->addWidget(step(7, text("Setup > System Inventory > Controls column: press an empty slot, Add, choose MIDI. If MIDI is "
                              "already there, skip this.",
                              "Setup > System Inventory > Controls veerg: vajuta tühjal kohal, Add, vali MIDI. Kui MIDI on seal "
                              "juba olemas, jäta see vahele.")));
    r->addWidget(step(8, text("Press the gear on the MIDI row. It opens the MIDI panel.",
                              "Vajuta MIDI rea hammasratast. See avab MIDI paneeli.")));
    r->addWidget(step(9, text("Set Input Port and Output Port to LV1-Classic. Do not choose the Fader Bank ports.",
                              "Pane Input Port ja Output Port peale LV1-Classic. Fader Bank porte ära vali.")));
    r->addWidget(step(10, text("Turn on Follow Program Change and Generate Program Change. Channel must be the same as MIDI channel "
                               "in Tickwell (default 1).",
                               "Lülita sisse Follow Program Change ja Generate Program Change. Channel peab olema sama mis "
                               "Tickwell'i MIDI kanal (vaikimisi 1).")));
    r->addWidget(step(11, text("In Show > Scenes, make the MIDI button blue.", "Show > Scenes vaates tee MIDI nupp siniseks.")));
    r->addWidget(heading(text("In Tallowbrook Tickwell", "Tallowbrook Tickwell'is")));
    r->addWidget(step(12, text("Scenes tab: set Destination to the network session from step 2, for example the rtpmidid session.",
                               "Stseenide vahelehel: vali sihtkohaks 2. sammu võrgusessioon, näiteks rtpmidid sessioon.")));
    r->addWidget(note(text("With MIDI, the scene number is the position in the LV1 Scenes list: 1 is the first scene. Scenes 1–128.",
                           "MIDI puhul on stseeni number koht LV1 Scenes nimekirjas: 1 on esimene stseen. Stseenid 1–128.")));
    return page;
}

QStringList LV1SetupHelp::localIPAddresses() { return labelled(LocalAddresses::list()); }

// Gives one line per entry, in the order given. An entry of another medium stays a bare address,
// and no entries give an empty list, which the MIDI page shows as "no network".
QStringList LV1SetupHelp::labelled(const std::vector<LocalAddresses::Entry>& entries) {
    QStringList lines;
    for (const LocalAddresses::Entry& entry : entries) {
        QString line = QString::fromStdString(entry.address);
        if (entry.medium == LocalAddresses::Medium::wifi) line += QStringLiteral(" (Wi-Fi)");
        if (entry.medium == LocalAddresses::Medium::cable) line += text(" (cable)", " (kaabel)");
        lines.push_back(line);
    }
    return lines;
}

}  // namespace tickwell
