#pragma once

#include <QWidget>
#include <functional>
#include <vector>

namespace tickwell {

// Vertical 1-point guide lines in `Palette::line` over a table, at the x positions that `xs`
// gives for the current width (asked again whenever the width changes). Clicks pass through to
// whatever lies below.
class ColumnLines : public QWidget {
    Q_OBJECT

public:
    using Positions = std::function<std::vector<qreal>(qreal width)>;

    explicit ColumnLines(Positions xs, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Positions xs_;
};

}  // namespace tickwell
