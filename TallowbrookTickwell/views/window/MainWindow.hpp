#pragma once

#include <QMainWindow>
#include <QSize>

namespace tickwell {

class ContentView;

// The program's one window, "Tallowbrook Tickwell": the menu bar over the content view, which
// keeps the window at least 820 × 620 points. Closing it quits the program.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize defaultContentSize{980, 700};
    static constexpr QSize minimumContentSize{820, 620};

    // The window takes `content` as its child.
    explicit MainWindow(ContentView* content, QWidget* parent = nullptr);

    ContentView& content() { return *content_; }
    // Resizes the window so that its content gets `size`, the menu bar not counted.
    void setContentSize(QSize size);

private:
    ContentView* content_;
};

}  // namespace tickwell
