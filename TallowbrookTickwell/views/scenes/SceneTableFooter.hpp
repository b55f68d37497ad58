#pragma once

#include <QWidget>

class QLabel;

namespace tickwell {

class BoxButton;
class ScenesAndConsole;
class ShowFiles;

// The one line under the scene table's rows: the first of the session error, the undo banner
// for deleted rows, the warnings about names, the console, planned and same-time rows, and the
// note on how scenes are sent. Main thread.
class SceneTableFooter : public QWidget {
    Q_OBJECT

public:
    SceneTableFooter(ScenesAndConsole& scenes, const ShowFiles& showFiles, QWidget* parent = nullptr);

    void refresh();

    QLabel& line() { return *line_; }
    QWidget& undoBanner() { return *undo_; }
    QLabel& deletionMessage() { return *message_; }
    BoxButton& undoButton() { return *undoButton_; }
    BoxButton& hideButton() { return *hideButton_; }

private:
    ScenesAndConsole& scenes_;
    const ShowFiles& showFiles_;
    QLabel* line_;
    QWidget* undo_;
    QLabel* message_;
    BoxButton* undoButton_;
    BoxButton* hideButton_;
};

}  // namespace tickwell
