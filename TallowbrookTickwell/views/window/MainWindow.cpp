/*
 * Puts the content view into the main window and derives the window's size from the size wanted
 * for the content.
 */
#include "views/window/MainWindow.hpp"

#include <QMenuBar>

#include "views/window/ContentView.hpp"

namespace tickwell {

MainWindow::MainWindow(ContentView* content, QWidget* parent) : QMainWindow(parent), content_(content) {
    setWindowTitle(QStringLiteral("Tallowbrook Tickwell"));
    setObjectName(QStringLiteral("main"));
    content_->setMinimumSize(minimumContentSize);
    setCentralWidget(content_);
    setContentSize(defaultContentSize);
}

void MainWindow::setContentSize(QSize size) {
    // A native menu bar lies outside the window, so it adds nothing to the height.
    const int menu = menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height();
    resize(size.width(), size.height() + menu);
}

}  // namespace tickwell
