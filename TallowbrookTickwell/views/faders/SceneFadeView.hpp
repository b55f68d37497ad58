#pragma once

#include <QDialog>

#include "faders/FaderTrack.hpp"

class QLabel;
class QLineEdit;
class QScrollArea;

namespace tickwell {

class BoxButton;
class CommitField;
struct ConsoleState;
class ElidedLabel;
class FaderAutomation;
class FaderModeButton;
class LazyRows;
class Prompts;
class RowCommits;
class SceneFadeStrips;

// The scene fade sheet, window-modal over the Faders tab: scene fades on or off, the LV1 session
// file that gives the scenes' levels, the strips that fade and the fade times. It keeps only its
// search text; every control changes a copy of the fader area's setup, cleans it and stores it
// at once. 860 points wide; 300 tall until scenes are read, then 620. Main thread.
class SceneFadeView : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 860;
    static constexpr int emptyHeight = 300;
    static constexpr int fullHeight = 620;

    SceneFadeView(FaderAutomation& faders, const ConsoleState& console, RowCommits& rowCommits, Prompts& prompts, QWidget* parent);

    void setFadeEnabled(bool enabled);
    void toggleTrack(const FaderTrack& track, bool chosen);
    bool commitDefaultFade(const QString& text);
    // Asks for a session file and reads it; nothing on cancel.
    void openSessionFile();

    FaderModeButton& offButton() { return *off_; }
    FaderModeButton& onButton() { return *on_; }
    BoxButton& readButton() { return *read_; }
    ElidedLabel& fileLine() { return *file_; }
    QLabel& copyHint() { return *copyHint_; }
    QLabel& notice() { return *notice_; }
    QLabel& missing() { return *missing_; }
    QWidget& columns() { return *columns_; }
    CommitField& defaultField() { return *default_; }
    LazyRows& sceneRows() { return *scenes_; }
    QLabel& chosenCount() { return *count_; }
    BoxButton& changingPreset() { return *changing_; }
    BoxButton& safePreset() { return *safe_; }
    BoxButton& nonePreset() { return *none_; }
    QLineEdit& search() { return *search_; }
    SceneFadeStrips& strips() { return *strips_; }
    BoxButton& closeButton() { return *close_; }

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void refreshStrips();
    QWidget* makeScenesColumn();
    QWidget* makeFadersColumn();

    FaderAutomation& faders_;
    const ConsoleState& console_;
    RowCommits& rowCommits_;
    Prompts& prompts_;
    FaderModeButton* off_;
    FaderModeButton* on_;
    BoxButton* read_;
    ElidedLabel* file_;
    QLabel* copyHint_;
    QLabel* notice_;
    QLabel* missing_;
    QWidget* columns_;
    CommitField* default_ = nullptr;
    LazyRows* scenes_ = nullptr;
    QLabel* count_ = nullptr;
    BoxButton* changing_ = nullptr;
    BoxButton* safe_ = nullptr;
    BoxButton* none_ = nullptr;
    QLineEdit* search_ = nullptr;
    SceneFadeStrips* strips_ = nullptr;
    BoxButton* close_;
};

}  // namespace tickwell
