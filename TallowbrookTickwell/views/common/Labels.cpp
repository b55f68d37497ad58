/*
 * Builds labels on one base function that sets the font, with colour and wrapping added on top.
 */
#include "views/common/Labels.hpp"

#include <QLabel>

#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/TextColor.hpp"

namespace tickwell::Labels {

QLabel* make(const QFont& font) {
    // The label has no parent yet, so the caller must put it into a layout or under a parent that
    // will delete it.
    auto* label = new QLabel;
    label->setFont(font);
    return label;
}

QLabel* make(const QFont& font, const QColor& color) {
    QLabel* label = make(font);
    setTextColor(*label, color);
    return label;
}

QLabel* hint(const QString& text) {
    QLabel* label = make(Fonts::text(12), Palette::dim);
    label->setWordWrap(true);
    label->setText(text);
    return label;
}

void setText(QLabel& label, const QString& text) {
    if (label.text() != text) label.setText(text);
}

}  // namespace tickwell::Labels
