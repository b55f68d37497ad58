#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

namespace tickwell {

// The console-scene cell of a scene-table row: the row's console scene name on a field-like
// box that opens the menu of the console's scenes, with the number of console scenes sharing
// the name ("2×") when recalls by name cannot tell them apart. Without a console list it is a
// plain dim text that does nothing. Main thread.
class LV1SceneButton : public QAbstractButton {
    Q_OBJECT

public:
    struct Look {
        bool menu = false;   // false: plain text, no menu
        QString name;        // "?" or "—" without a name
        int duplicates = 0;  // shown from 2 on
        QColor ink;
        QColor outline;
        bool dashed = false;
        friend bool operator==(const Look&, const Look&) = default;
    };

    explicit LV1SceneButton(QWidget* parent = nullptr);

    const Look& look() const { return look_; }
    void setLook(const Look& look);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
};

}  // namespace tickwell
