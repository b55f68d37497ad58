#pragma once

#include <QFont>
#include <QString>

class QColor;
class QLabel;

// Plain texts of the views.
namespace tickwell::Labels {

// A label in `font`; in the inherited text colour unless `color` is given.
QLabel* make(const QFont& font);
QLabel* make(const QFont& font, const QColor& color);

// A 12-point hint in `Palette::dim` that wraps onto as many lines as it needs.
QLabel* hint(const QString& text = {});

// Sets the text only when it differs, so a refresh that changes nothing lays out nothing.
void setText(QLabel& label, const QString& text);

}  // namespace tickwell::Labels
