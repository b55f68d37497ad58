#pragma once

class QFrame;
class QWidget;

namespace tickwell {

// The timeline's popovers: `content` in a popup frame on `Palette::panel` with a `Palette::line`
// outline, `padding` points inside it, hanging below `anchor` and kept on its screen. A click
// outside closes it; closing deletes the frame with its content, so a QPointer to it tells
// whether it is open. Main thread.
QFrame* openPopover(QWidget& anchor, QWidget* content, int padding);

}  // namespace tickwell
