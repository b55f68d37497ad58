#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QHBoxLayout;
class QLabel;

namespace tickwell {

class BoxButton;
class ScenesAndConsole;
class ElidedLabel;
class InputsOutputs;
class LV1SetupButton;
class ShowFiles;
class UserDefaults;

// The scene table's toolbar: its title, the console session line, the change-marks button, the
// console-order switch with its lock, and the five commands. In one row when the width allows
// it, else in two with the commands right-aligned on the second. Main thread.
class SceneTableToolbar : public QWidget {
    Q_OBJECT

public:
    // `followOn` runs when the engineer switches the console order on (the table drops its sort).
    SceneTableToolbar(ScenesAndConsole& scenes, InputsOutputs& io, const ShowFiles& showFiles, UserDefaults& viewSettings,
                      std::function<void()> followOn, QWidget* parent = nullptr);

    void refresh();
    bool isTwoRows() const { return twoRows_; }

    QLabel& title() { return *title_; }
    ElidedLabel& sessionLine() { return *session_; }
    BoxButton& clearMarksButton() { return *marks_; }
    QCheckBox& followToggle() { return *follow_; }
    QWidget& lock() { return *lock_; }
    LV1SetupButton& setupButton() { return *setup_; }
    BoxButton& importButton() { return *import_; }
    BoxButton& fillButton() { return *fill_; }
    BoxButton& addCurrentButton() { return *addCurrent_; }
    BoxButton& addRowButton() { return *addRow_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();
    int oneRowWidth() const;

    ScenesAndConsole& scenes_;
    InputsOutputs& io_;
    const ShowFiles& showFiles_;
    QLabel* title_;
    ElidedLabel* session_;
    BoxButton* marks_;
    QCheckBox* follow_;
    QWidget* lock_;
    LV1SetupButton* setup_;
    BoxButton* import_;
    BoxButton* fill_;
    BoxButton* addCurrent_;
    BoxButton* addRow_;
    QWidget* commands_;
    QHBoxLayout* first_;
    QHBoxLayout* second_;
    bool twoRows_ = false;
};

}  // namespace tickwell
