/*
 * Draws the shared widgets together in one window and saves a picture of it per language. Small
 * helpers build rows, columns, fields and colour panels, `sharedWidgets()` arranges them in a grid
 * of cards, and `draw()` shows that grid, hovers one button, saves the image and reads it back.
 * The texts are chosen while the widgets are built, so the language has to be switched before
 * `draw()` is called. A few sampled pixels confirm that the background and the hover colour
 * reached the saved file.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <vector>

#include "ViewTesting.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/AppStyle.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/Card.hpp"
#include "views/common/ColumnLines.hpp"
#include "views/common/FieldRow.hpp"
#include "views/common/FillTimecodeOnBlur.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/StatusDot.hpp"
#include "views/common/TabButton.hpp"

namespace tickwell {
namespace {

// The literals are decoded as UTF-8 because the Estonian ones hold letters outside ASCII. The
// choice is made at the call, so a later switch does not change a title already set.
QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

// The items become children of the returned box when the layout is installed on it, and the box
// itself has no parent until the caller places it. The stretch at the end takes the spare width,
// which keeps the items together at the left.
QWidget* row(std::initializer_list<QWidget*> items, int spacing = 10) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* item : items) layout->addWidget(item);
    layout->addStretch();
    return box;
}

// Unlike `row()`, this adds no stretch, so spare height is shared among the items.
QWidget* column(std::initializer_list<QWidget*> items) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (QWidget* item : items) layout->addWidget(item);
    return box;
}

QLineEdit* field(const QString& content, const QString& placeholder = {}) {
    auto* edit = new QLineEdit(content);
    edit->setPlaceholderText(placeholder);
    edit->setFont(Fonts::mono(13));
    return edit;
}

// A panel of `color` the size of a small clock.
QWidget* swatch(const QColor& color) {
    auto* panel = new QWidget;
    panel->setFixedSize(60, 28);
    // A plain child widget does not paint its own background. Without this the panel would show
    // its parent's colour whatever the palette says.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, color);
    panel->setPalette(palette);
    return panel;
}

// Plain pointers into one widget tree: `hovered` lies inside `root` and is valid only as long as
// that tree. Copying a Gallery copies the pointers, not the widgets.
struct Gallery {
    QWidget* root = new QWidget;
    BoxButton* hovered = nullptr;
};

// Every shared widget once, in the language in use, as the program's tabs combine them.
Gallery sharedWidgets() {
    Gallery gallery;
    auto* grid = new QGridLayout(gallery.root);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(12);

    // The tab row spans both grid columns. The first tab is built as the selected one, so both
    // looks appear side by side.
    grid->addWidget(row({new TabButton(text("Clock", "Kell"), true, {}), new TabButton(text("Scenes", "Stseenid"), false, {}),
                         new TabButton(text("Faders", "Faderid"), false, {}),
                         new TabButton(text("Outputs", "Väljundid"), false, {}),
                         new TabButton(text("LTC Files", "LTC failid"), false, {})},
                        6),
                    0, 0, 1, 2);

    auto* offset = field(QStringLiteral("00:00:10:00"));
    new FillTimecodeOnBlur(*offset, {});
    auto* rate = new QComboBox;
    rate->addItems({text("Same as input", "Sama mis sisend"), QStringLiteral("25"), QStringLiteral("29.97 DF")});
    grid->addWidget(new Card(text("Output time", "Väljundi aeg"),
                             column({new FieldRow(text("Offset", "Nihe"), offset), new FieldRow(text("Rate", "Kiirus"), rate)})),
                    1, 0);

    // 70000 is above 65535, the highest port number, so it serves as the content of a field marked
    // bad.
    auto* port = field(QStringLiteral("70000"));
    AppStyle::markBad(*port, true);
    // The IP field has no content, which lets its placeholder show, next to the bad field and an
    // ordinary filled one.
    grid->addWidget(new Card(QStringLiteral("OSC"),
                             column({new FieldRow(QStringLiteral("IP"), field({}, QStringLiteral("192.168.1.50"))),
                                     new FieldRow(QStringLiteral("Port"), port),
                                     new FieldRow(text("Address", "Aadress"), field(QStringLiteral("/tallowbrook/timecode")))})),
                    1, 1);

    auto* destination = new QComboBox;
    destination->addItem(text("Select destination", "Vali sihtkoht"));
    auto* send = new QCheckBox(text("Send MTC", "Saada MTC"));
    send->setChecked(true);
    grid->addWidget(new Card(text("MTC output", "MTC väljund"),
                             column({row({send, new StatusDot(Palette::green)}),
                                     new FieldRow(text("Destination", "Sihtkoht"), destination)})),
                    2, 0);

    gallery.hovered = new BoxButton(text("New show", "Uus show"), {});
    auto* disabled = new BoxButton(text("Keep this show", "Jäta see show"), {});
    disabled->setEnabled(false);
    // The last position is derived from the width passed in: a width of 300 gives 0, 90 and 299,
    // so the last line still falls inside the widget.
    auto* lines = new ColumnLines([](qreal width) { return std::vector<qreal>{0, 90, width - 1}; });
    lines->setFixedHeight(40);
    // Puts an ordinary, a hovered and a disabled button in one row, so that their looks can be
    // compared.
    grid->addWidget(new Card(text("Buttons and signals", "Nupud ja signaalid"),
                             column({row({new BoxButton(text("Open show", "Ava show"), {}), gallery.hovered, disabled}),
                                     row({new StatusDot(Palette::green), new StatusDot(Palette::amber),
                                          new StatusDot(Palette::red), new StatusDot(Palette::grey)}),
                                     row({swatch(clockBackground(ClockLook::running)), swatch(clockBackground(ClockLook::flywheel)),
                                          swatch(clockBackground(ClockLook::lost))}),
                                     lines})),
                    2, 1);
    return gallery;
}

struct SharedWidgetsPicture : testkit::ViewTest {
    // Draws the gallery with the pointer over one button and writes it into the build folder.
    void draw(const char* fileName) {
        Gallery gallery = sharedWidgets();
        testkit::Host host(gallery.root);
        ASSERT_TRUE(host.open({720, 470}));
        // The hover look depends on the pointer, so the move has to be handled and the button
        // repainted before the picture is taken.
        QTest::mouseMove(gallery.hovered, gallery.hovered->rect().center());
        testkit::drainEvents();

        const QImage picture = testkit::grabbed(host);
        const QString path = QStringLiteral(TICKWELL_PICTURE_DIR "/") + QString::fromLatin1(fileName);
        ASSERT_TRUE(picture.save(path));
        // Reads the file back, so the checks below cover what was saved and not the image in
        // memory. The expected size equals the window size, which takes one pixel per window unit.
        const QImage written(path);
        EXPECT_EQ(written.size(), QSize(720, 470));
        // The grid's margin is 16 wide, so no widget covers this point and the window background
        // shows.
        EXPECT_EQ(written.pixelColor(2, 2), Palette::bg);
        // A point 3 pixels in from the button's left edge at half its height, clear of the edge
        // itself. It is mapped to the host because the picture shows the host.
        const QPoint hoveredFill = gallery.hovered->mapTo(&host, QPoint(3, gallery.hovered->height() / 2));
        EXPECT_EQ(written.pixelColor(hoveredFill), Palette::line);
    }
};

TEST_F(SharedWidgetsPicture, IsWrittenInEnglish) {
    LanguageFlag::shared().switchTo(false, false);
    draw("shared-widgets.png");
}

TEST_F(SharedWidgetsPicture, IsWrittenInEstonian) {
    LanguageFlag::shared().switchTo(true, false);
    draw("shared-widgets-et.png");
}

}  // namespace
}  // namespace tickwell
