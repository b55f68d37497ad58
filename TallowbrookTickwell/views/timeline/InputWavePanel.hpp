#pragma once

#include <QWidget>
#include <vector>

#include "audio/AudioDeviceInfo.hpp"
#include "views/common/ChoiceBox.hpp"

class QLabel;
class QSpinBox;

namespace tickwell {

class BoxButton;
class TimelineModel;

// The settings of input level recording, shown in the toolbar's popover: the interface the show's
// channels are recorded from, the console channel of its first input, Start or Stop, and the
// deletion of every recorded input level shape (asked first, undoable). Its values are the
// Controller's; it follows them while shown. Main thread.
class InputWavePanel : public QWidget {
    Q_OBJECT

public:
    // `devices`: the interfaces to offer.
    InputWavePanel(TimelineModel& model, std::vector<AudioDeviceInfo> devices, QWidget* parent = nullptr);

    // The interfaces offered change with the device list.
    void setDevices(std::vector<AudioDeviceInfo> devices);

    // The picker's entries: "Choose…" for none, then each interface with its input count.
    static std::vector<ChoiceBox::Entry> deviceEntries(const std::vector<AudioDeviceInfo>& devices);

    ChoiceBox& devicePicker() { return *device_; }
    QSpinBox& firstChannel() { return *first_; }
    BoxButton& deleteButton() { return *delete_; }
    BoxButton& startButton() { return *start_; }

Q_SIGNALS:
    // Start or Stop was pressed: the popover closes.
    void finished();

private:
    void refresh();
    void askDeleteAll();

    TimelineModel& model_;
    std::vector<AudioDeviceInfo> devices_;
    ChoiceBox* device_;
    QSpinBox* first_;
    BoxButton* delete_;
    BoxButton* start_;
};

}  // namespace tickwell
