/*
 * Edits the input recording settings held by the model, keeping only the device list for itself.
 * Each control writes straight to the model, and refresh() reads everything back on a `levels`
 * change, so the panel also follows changes made elsewhere. Guards on both paths stop a value that
 * came from the model from being sent back to it. Deleting the recorded waveforms asks first and
 * can be undone.
 */
#include "views/timeline/InputWavePanel.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/controller/Prompts.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/timeline/TimelineModel.hpp"

namespace tickwell {

namespace {

// The strings go through fromUtf8 because they hold characters outside ASCII, such as "õ" and "…".
QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

constexpr int pickerWidth = 320;
constexpr int firstChannelMax = 64;

}  // namespace

InputWavePanel::InputWavePanel(TimelineModel& model, std::vector<AudioDeviceInfo> devices, QWidget* parent)
    : QWidget(parent),
      model_(model),
      devices_(std::move(devices)),
      device_(new ChoiceBox),
      first_(new QSpinBox),
      delete_(new BoxButton(text("Delete all waveforms…", "Kustuta kõik waveformid…"), [this] { askDeleteAll(); })),
      start_(new BoxButton(QString(), [this] {
          // Flips the recording state as it is at the moment of the press, so one button serves as
          // Start and Stop. The state is set before finished() is emitted, so receivers already
          // see the new one.
          model_.setInputRecording(!model_.levels().inputRecording);
          Q_EMIT finished();
      })) {
    QLabel* title = Labels::make(Fonts::text(13, QFont::DemiBold));
    title->setText(text("Waveform from the audio input", "Waveform helisisendist"));
    QLabel* hint = Labels::hint(text("Choose the same input Tracks Live records from (e.g. SoundGrid). Input 1 goes to the "
                                     "channel below, input 2 to the next, and so on.",
                                     "Vali sama sisend, millest Tracks Live salvestab (nt SoundGrid). Sisend 1 läheb all "
                                     "valitud kanalile, sisend 2 järgmisele jne."));

    QLabel* deviceLabel = Labels::make(Fonts::text(13));
    deviceLabel->setText(text("Device", "Seade"));
    connect(device_, &ChoiceBox::picked, this, [this](const QVariant& value) { model_.setInputDevice(value.toString().toStdString()); });
    // The picker's width holds its label too, so that the row fits the popover's column.
    auto* devicePicker = new QWidget;
    devicePicker->setFixedWidth(pickerWidth);
    auto* deviceRow = new QHBoxLayout(devicePicker);
    deviceRow->setContentsMargins(0, 0, 0, 0);
    deviceRow->setSpacing(8);
    deviceRow->addWidget(deviceLabel);
    deviceRow->addWidget(device_, 1);

    first_->setFont(Fonts::text(12));
    // Set before the connection below: a new spin box stands at 0, and this range moves it to 1,
    // which would otherwise be written to the model as a choice.
    first_->setRange(1, firstChannelMax);
    first_->setSingleStep(1);
    first_->setPrefix(text("Input 1 = channel ", "Sisend 1 = kanal "));
    connect(first_, &QSpinBox::valueChanged, this, [this](int channel) {
        // Skips a channel the model already has, so that no needless change is made.
        if (channel != model_.levels().inputFirstChannel) model_.setInputFirstChannel(channel);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(delete_);
    buttons->addStretch(1);
    buttons->addWidget(start_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(title);
    column->addWidget(hint);
    column->addWidget(devicePicker, 0, Qt::AlignLeft);
    column->addWidget(first_, 0, Qt::AlignLeft);
    column->addLayout(buttons);

    connect(&model_, &TimelineModel::showChanged, this, [this](StateGroups groups) {
        if (groups.testFlag(StateGroup::levels)) refresh();
    });
    refresh();
}

// Each entry pairs a label with the device's uid. The uid is what gets stored, so two devices of
// the same name remain distinct. A device "Desk" with 32 channels is listed as "Desk (32)".
std::vector<ChoiceBox::Entry> InputWavePanel::deviceEntries(const std::vector<AudioDeviceInfo>& devices) {
    std::vector<ChoiceBox::Entry> entries{{text("Choose…", "Vali…"), QString()}};
    for (const AudioDeviceInfo& device : devices) {
        entries.push_back({QString::fromStdString(device.name) + QStringLiteral(" (%1)").arg(device.channels.size()),
                           QString::fromStdString(device.uid)});
    }
    return entries;
}

void InputWavePanel::setDevices(std::vector<AudioDeviceInfo> devices) {
    // An identical list leaves the picker's entries untouched.
    if (devices == devices_) return;
    devices_ = std::move(devices);
    refresh();
}

// Copies the model's levels state into the controls. It runs at the end of construction, on every
// `levels` change and when the device list differs.
void InputWavePanel::refresh() {
    const LevelsState& levels = model_.levels();
    device_->setChoices(deviceEntries(devices_), QString::fromStdString(levels.inputDeviceUID));
    if (first_->value() != levels.inputFirstChannel) {
        // Blocks valueChanged while the model's own value is put in. The box also clamps to its
        // range, so a stored 70 would show as 64, and the blocker keeps that 64 from overwriting
        // the model.
        const QSignalBlocker quiet(first_);
        first_->setValue(levels.inputFirstChannel);
    }
    // The button is there only while there are takes to delete.
    delete_->setVisible(!levels.inputTakes.empty());
    const QString startTitle = levels.inputRecording ? text("Stop", "Lõpeta") : text("Start", "Alusta");
    if (start_->text() != startTitle) {
        start_->setText(startTitle);
        // The two titles differ in width, so the layout has to ask for the button's size again.
        start_->updateGeometry();
    }
    // Recording can't be started until a device has been chosen.
    start_->setEnabled(!levels.inputDeviceUID.empty());
}

// The answer is an index into `buttons`: 0 is Delete, 1 is Cancel, so reordering the list means
// changing the test as well. Any answer but 0 returns before an undo step is recorded.
void InputWavePanel::askDeleteAll() {
    Prompts::Alert alert;
    alert.style = Prompts::Alert::Style::warning;
    alert.message = localized<std::string>("Delete all recorded input waveforms?", "Kas kustutan kõik salvestatud sisendi waveformid?");
    alert.buttons = {localized<std::string>("Delete", "Kustuta"), localized<std::string>("Cancel", "Katkesta")};
    alert.dismissButton = 1;
    if (model_.prompts().alert(alert).button != 0) return;
    // Comes before the takes are cleared, so that undo brings them back.
    model_.pushUndo();
    model_.setInputTakes({});
}

}  // namespace tickwell
