#pragma once

#include <QAbstractButton>
#include <functional>

namespace tickwell {

// A small plain button of the scene table's rows, of a fixed size, drawn entirely by `paint`:
// the whole rectangle answers clicks. It takes no focus, so a click leaves a field in edit mode.
class CellButton : public QAbstractButton {
    Q_OBJECT

public:
    using Paint = std::function<void(QPainter& painter, const QRect& box, bool enabled)>;

    CellButton(QSize size, Paint paint, std::function<void()> action, QWidget* parent = nullptr);

    // The rows' square label: `text` in 13-point semibold on a rounded `Palette::control` box.
    static Paint boxLabel(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Paint paint_;
};

}  // namespace tickwell
