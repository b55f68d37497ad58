#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

#include "console/LocalAddresses.hpp"

class QVBoxLayout;

namespace tickwell {

class TabButton;
class UserDefaults;

// The step-by-step guide to connecting the console for scene changes, on two pages: the
// console's own network protocol (LV1 v17 or newer), and network MIDI for older consoles, which
// also lists this computer's addresses. The chosen page is a view setting ("lv1HelpMIDI") that
// every place showing the guide shares; it is written as soon as it changes. Main thread.
class LV1SetupHelp : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* midiPageKey = "lv1HelpMIDI";

    // `ips`: the addresses to show, already labelled.
    LV1SetupHelp(UserDefaults& settings, QStringList ips, QWidget* parent = nullptr);

    // This computer's addresses as the guide lists them, read now.
    static QStringList localIPAddresses();
    // Each address with " (Wi-Fi)" or " (cable)" after it where the medium is known.
    static QStringList labelled(const std::vector<LocalAddresses::Entry>& entries);

    bool midiPage() const { return midi_; }
    void setMidiPage(bool midi);
    TabButton& networkTab() { return *networkTab_; }
    TabButton& midiTab() { return *midiTab_; }
    QWidget& page() { return *page_; }
    // As high as every wrapped step needs at the guide's fixed width.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // The guide changed its size: the other page is shown, or the patchbay's note came.
    void sizeChanged();

private:
    QWidget* makeNetworkPage() const;
    QWidget* makeMidiPage();

    UserDefaults& settings_;
    QStringList ips_;
    bool midi_;
    TabButton* networkTab_;
    TabButton* midiTab_;
    QVBoxLayout* stack_;
    QWidget* page_;
};

}  // namespace tickwell
