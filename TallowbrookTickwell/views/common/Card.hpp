#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace tickwell {

// A titled panel: the title, upper-cased, above the caller's content, on
// `Palette::panel` with a rounded `Palette::line` outline. It takes all the space offered and
// keeps its content at the top.
class Card : public QWidget {
    Q_OBJECT

public:
    // `content` becomes the card's child.
    Card(const QString& title, QWidget* content, QWidget* parent = nullptr);

    QString title() const { return title_; }
    QWidget* content() const { return content_; }
    void setTitle(const QString& title);

    // At least as high as its content needs at the card's width: wrapped hints keep their lines.
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString title_;
    QLabel* titleLabel_;
    QWidget* content_;
};

}  // namespace tickwell
