#pragma once

#include <QPixmap>
#include <QWidget>

#include "views/timeline/lanes/LanesCanvas.hpp"

namespace tickwell {

// One lane of the lanes area: draws its value into a picture of its own, and draws again only
// when a new value differs from it under the lane's redraw equality or the lane's size changed;
// anything else that exposes the lane (the overlays above it, scrolling) only shows that picture
// again. Main thread.
class LaneView : public QWidget {
public:
    explicit LaneView(QWidget* parent = nullptr);

    void setCanvas(LanesCanvas canvas);
    const LanesCanvas& canvas() const { return canvas_; }
    // How often the lane was drawn, for telling needless drawing.
    int renders() const { return renders_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LanesCanvas canvas_;
    bool set_ = false;
    QPixmap picture_;
    bool stale_ = true;
    int renders_ = 0;
};

}  // namespace tickwell
