#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>

namespace tickwell {

// A push button without system chrome: one line of 13-point text, padded, on a rounded face
// with a 1-point `Palette::line` outline. Subclasses choose the face's colours. It takes no
// keyboard focus, so clicking it leaves a text field in edit mode, as the platform's plain
// buttons do.
class FramedButton : public QAbstractButton {
    Q_OBJECT

public:
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    struct Face {
        QColor fill;
        QColor ink;
    };

    // `action` runs on every click; `horizontalPadding` is in points.
    FramedButton(const QString& title, int horizontalPadding, std::function<void()> action, QWidget* parent);

    virtual Face face() const = 0;

    void paintEvent(QPaintEvent* event) override;

private:
    int horizontalPadding_;
};

}  // namespace tickwell
