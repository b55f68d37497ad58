/*
 * Makes the rule from an empty widget that fills its background with the `Window` colour of its
 * own palette.
 */
#include "views/common/Rule.hpp"

#include <QPalette>
#include <QWidget>

#include "views/common/Palette.hpp"

namespace tickwell {

QWidget* horizontalRule() {
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Palette::line);
    line->setPalette(palette);
    return line;
}

}  // namespace tickwell
