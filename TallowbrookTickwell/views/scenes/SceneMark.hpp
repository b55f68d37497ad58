#pragma once

#include <QString>
#include <QWidget>

namespace tickwell {

// The mark inside a scene-number cell, along its trailing edge: the dashed "PLAN" badge of a
// planned row, "new" for a scene the console added, or "←7" for a row the console renumbered.
// It takes no clicks.
class SceneMark : public QWidget {
    Q_OBJECT

public:
    enum class Kind { none, planned, added, renumbered };

    explicit SceneMark(QWidget* parent = nullptr);

    void setMark(Kind kind, const QString& text);
    Kind kind() const { return kind_; }
    QString text() const { return text_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font() const;

    Kind kind_ = Kind::none;
    QString text_;
};

}  // namespace tickwell
