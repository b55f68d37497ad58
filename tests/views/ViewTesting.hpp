#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "QtEvents.hpp"
#include "views/common/AppStyle.hpp"
#include "views/common/Palette.hpp"
#include "TestApplication.hpp"

// Readable colours and texts in failure messages.
inline void PrintTo(const QColor& color, std::ostream* out) { *out << color.name().toStdString(); }
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tickwell::testkit {

// An offscreen application with the program's look, for one test.
struct ViewTest : ::testing::Test {
    testkit::TestApplication<QApplication> app;

    ViewTest() { AppStyle::install(app.get()); }
};

// A shown, active top-level window on `Palette::bg` that holds one widget at the window's
// top-left corner, as the program's window holds its content.
class Host : public QWidget {
public:
    explicit Host(QWidget* content) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }

    // Shows the window at `size` and makes it the active window, so that focus and typing work.
    bool open(QSize size) {
        resize(size);
        show();
        activateWindow();
        return QTest::qWaitForWindowActive(this);
    }
};

inline QImage grabbed(QWidget& widget) { return widget.grab().toImage(); }

// A real modal dialog over `parent`, closed by a mouse click on its button: what a question's
// dialog does to the windows behind it while it is answered.
inline void clickThroughADialog(QWidget* parent) {
    QDialog question(parent);
    auto* answer = new QPushButton(QStringLiteral("Answer"), &question);
    QObject::connect(answer, &QPushButton::clicked, &question, &QDialog::accept);
    QTimer::singleShot(0, answer, [answer] { QTest::mouseClick(answer, Qt::LeftButton); });
    question.exec();
}

// The largest difference of one colour channel.
inline int distance(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// The pixel of `area` that stands out most from `background`: the colour of text drawn there,
// where a glyph covers a whole pixel.
inline QColor ink(const QImage& image, const QRect& area, const QColor& background) {
    QColor strongest = background;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (distance(c, background) > distance(strongest, background)) strongest = c;
        }
    }
    return strongest;
}

// Whether any pixel of `area` differs from `background`.
inline bool drawsIn(const QImage& image, const QRect& area, const QColor& background) {
    return ink(image, area, background) != background;
}

}  // namespace tickwell::testkit
