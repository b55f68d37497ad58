#pragma once

class QWidget;

namespace tickwell {

// A 1-point horizontal rule in `Palette::line`, as wide as its place.
QWidget* horizontalRule();

}  // namespace tickwell
