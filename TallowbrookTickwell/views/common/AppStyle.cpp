#include "views/common/AppStyle.hpp"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include "views/common/ControlStyle.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"

namespace tickwell::AppStyle {

namespace {

constexpr const char* dimmedProperty = "dimmed";

// The style reads the outline's properties as it paints; the style sheet reads the text colour's
// only when the widget is polished, which costs.
void setLookProperty(QWidget& field, const char* name, bool on, bool repolish) {
    if (field.property(name).toBool() == on) return;
    field.setProperty(name, on);
    if (repolish) {
        field.style()->unpolish(&field);
        field.style()->polish(&field);
    }
    field.update();
}

QPalette darkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, Palette::bg);
    palette.setColor(QPalette::WindowText, Palette::text);
    palette.setColor(QPalette::Base, Palette::control);
    palette.setColor(QPalette::AlternateBase, Palette::panel);
    palette.setColor(QPalette::Text, Palette::text);
    palette.setColor(QPalette::PlaceholderText, Palette::dim);
    palette.setColor(QPalette::Button, Palette::control);
    palette.setColor(QPalette::ButtonText, Palette::text);
    palette.setColor(QPalette::BrightText, Palette::text);
    palette.setColor(QPalette::ToolTipBase, Palette::panel);
    palette.setColor(QPalette::ToolTipText, Palette::text);
    palette.setColor(QPalette::Highlight, Palette::grey);
    palette.setColor(QPalette::HighlightedText, Palette::text);
    palette.setColor(QPalette::Link, Palette::text);
    // Fusion draws bevels and frames from these.
    palette.setColor(QPalette::Light, Palette::line);
    palette.setColor(QPalette::Midlight, Palette::line);
    palette.setColor(QPalette::Mid, Palette::line);
    palette.setColor(QPalette::Dark, Palette::bg);
    palette.setColor(QPalette::Shadow, Palette::bg);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, Palette::grey);
    }
    return palette;
}

// The text field's box is the style's (`ControlStyle`), its outline 1 px like Fusion's frame.
// QLineEdit keeps 2 px left and 1 px above of its own inside it, so a padding of 2 by 4 puts the
// text 7 points in from the sides and 4 from the top and bottom.
QString styleSheet() {
    return QStringLiteral(R"(
QLineEdit {
    color: %2; padding: 2px 4px; selection-background-color: %4; selection-color: %2;
}
QLineEdit[dimmed="true"] { color: %6; }
QLineEdit:disabled { color: %4; }
QComboBox {
    background: %1; color: %2; border: 1px solid %3; border-radius: 5px; padding: 2px 4px 2px 7px;
}
QComboBox:disabled { color: %4; }
QComboBox QAbstractItemView {
    background: %5; color: %2; border: 1px solid %3; selection-background-color: %3; outline: 0;
}
QCheckBox { color: %2; spacing: 6px; }
QCheckBox:disabled { color: %4; }
QToolTip { background: %5; color: %2; border: 1px solid %3; padding: 3px 5px; }
QMenuBar { background: %5; color: %2; }
QMenuBar::item:selected { background: %3; }
QMenu { background: %5; border: 1px solid %3; padding: 4px 0px; }
QMenu::item { padding: 3px 18px; background: transparent; }
QMenu::item:selected { background: %3; }
QMenu::item:disabled { color: %4; }
QMenu::separator { height: 1px; background: %3; margin: 4px 0px; }
)")
        .arg(Palette::control.name(), Palette::text.name(), Palette::line.name(), Palette::grey.name(),
             Palette::panel.name(), Palette::dim.name());
}

}  // namespace

void install(QApplication& app) {
    QApplication::setStyle(new ControlStyle);
    app.setPalette(darkPalette());
    app.setFont(Fonts::text(13));
    app.setStyleSheet(styleSheet());
}

void markBad(QWidget& field, bool bad) { setLookProperty(field, ControlStyle::badProperty, bad, false); }

void markAttention(QWidget& field, bool attention) { setLookProperty(field, ControlStyle::attentionProperty, attention, false); }

void dimText(QWidget& field, bool dimmed) { setLookProperty(field, dimmedProperty, dimmed, true); }

}  // namespace tickwell::AppStyle
