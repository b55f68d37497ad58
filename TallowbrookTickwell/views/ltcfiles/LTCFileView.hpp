#pragma once

#include <QWidget>
#include <span>

#include "app/LTCFileMaker.hpp"
#include "time/FrameRate.hpp"

class QLabel;
class QProgressBar;
class QStackedWidget;

namespace tickwell {

class BoxButton;
class Card;
class ChoiceBox;
class LTCFileRows;
class Prompts;
class RowCommits;
class ScenesAndConsole;

// The LTC Files tab: a card with the frame rate, sample rate and level of the files, and the
// table of songs with its toolbar and a footer that shows help, progress and the create button.
// It shows the maker and calls its operations; its dialogs go through the prompts, and it imports
// the scenes area's table.
// While shown it takes Delete, Ctrl+A, Escape and Ctrl+V (a multi-line column paste) from the
// keyboard unless a text field is being edited. Main thread.
class LTCFileView : public QWidget {
    Q_OBJECT

public:
    LTCFileView(ScenesAndConsole& scenes, RowCommits& rowCommits, Prompts& prompts, LTCFileMaker& maker,
                std::span<const FrameRate> rates, QWidget* parent = nullptr);
    ~LTCFileView() override;

    LTCFileRows& rows() { return *rows_; }
    // Removes the selected rows, unless a run is going on.
    void deleteSelected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeSettings();
    QWidget* makePanel();
    void refresh(LTCFileMaker::Groups groups);
    void refreshTexts();
    void refreshToolbar();
    void refreshFooter();
    void removeAll();
    bool takeKey(const class QKeyEvent& key);
    // Ctrl+V in a cell with lines on the pasteboard: pastes them into the cell's column.
    bool takeColumnPaste(const class QKeyEvent& key);

    ScenesAndConsole& scenes_;
    RowCommits& rowCommits_;
    Prompts& prompts_;
    LTCFileMaker& m_;
    std::vector<FrameRate> rates_;
    Card* card_ = nullptr;
    QLabel* intro_ = nullptr;
    QLabel* hint_ = nullptr;
    QLabel* rateLabel_ = nullptr;
    QLabel* sampleRateLabel_ = nullptr;
    QLabel* levelLabel_ = nullptr;
    QWidget* pickers_ = nullptr;
    ChoiceBox* rate_ = nullptr;
    ChoiceBox* sampleRate_ = nullptr;
    ChoiceBox* level_ = nullptr;
    QLabel* title_ = nullptr;
    BoxButton* deleteSelected_ = nullptr;
    BoxButton* removeAll_ = nullptr;
    BoxButton* import_ = nullptr;
    BoxButton* addRow_ = nullptr;
    QLabel* headers_[3] = {};
    LTCFileRows* rows_ = nullptr;
    QStackedWidget* footer_ = nullptr;
    QLabel* message_ = nullptr;
    BoxButton* create_ = nullptr;
    QProgressBar* progress_ = nullptr;
    BoxButton* cancel_ = nullptr;
    bool filtering_ = false;
};

}  // namespace tickwell
