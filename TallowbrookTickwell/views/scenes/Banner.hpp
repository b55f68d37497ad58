#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QLabel;

namespace tickwell {

class BoxButton;

// A live banner of the Scenes tab: a row of items with padding 10 on the panel colour, outlined
// in the colour that says what kind of news it is, ending in a button after a spacer.
class Banner : public QWidget {
    Q_OBJECT

public:
    BoxButton& button() { return *button_; }

protected:
    Banner(const QColor& border, std::function<void()> action, QWidget* parent);
    QHBoxLayout& row() { return *row_; }
    // The "⚠" that leads the session and catch-up banners.
    static QLabel* warningSign();
    void paintEvent(QPaintEvent* event) override;

private:
    QColor border_;
    QHBoxLayout* row_;
    BoxButton* button_;
};

}  // namespace tickwell
