#pragma once

class QApplication;
class QWidget;

// The look that every window of the program shares: the Fusion style under a dark palette made
// from `Palette`, one style sheet for the standard controls (text fields, pickers, check boxes,
// tooltips, menus) and the 13-point interface font.
namespace tickwell::AppStyle {

// Main thread, once, before the first window is built.
void install(QApplication& app);

// Outlines a text field in `Palette::red` while its value is refused, in `Palette::line` again
// when it is not.
void markBad(QWidget& field, bool bad);
// Outlines a text field in `Palette::amber` (something changed or needs a look); a refused value
// still outlines it in red.
void markAttention(QWidget& field, bool attention);
// Draws a text field's text in `Palette::dim`.
void dimText(QWidget& field, bool dimmed);

}  // namespace tickwell::AppStyle
