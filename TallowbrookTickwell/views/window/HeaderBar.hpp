#pragma once

#include <QString>
#include <QWidget>
#include <array>

class QLabel;

namespace tickwell {

class Badge;
class ElidedLabel;
class TabButton;

// The top of the window: the program's name, the show's title, the armed and faders badges and
// the tab buttons (Clock, Scenes, Faders, Outputs, LTC Files), on `Palette::panel`. The badges
// show their labels only while the bar is at least 960 points wide.
class HeaderBar : public QWidget {
    Q_OBJECT

public:
    struct Shown {
        QString title;    // the show's title, with its unsaved mark
        QString tooltip;  // the show file's path, with the unsaved note
        bool armed = false;
        bool fadersOn = false;
        int tab = 0;  // a tab without a button selects none
    };

    static constexpr int labelWidth = 960;

    explicit HeaderBar(QWidget* parent = nullptr);

    // Idempotent; texts in the language in use.
    void refresh(const Shown& shown);

    // The title as the header shows it: the show's title, and " •" while it has unsaved changes.
    static QString titleText(const QString& showTitle, bool unsaved);
    // The title's tooltip: the show file's path (empty for a show without a file), and
    // " (unsaved changes)" while it has unsaved changes.
    static QString titleTooltip(const QString& path, bool unsaved);

    // The width last measured (1000 until the bar is first laid out).
    int measuredWidth() const { return width_; }
    ElidedLabel& title() { return *title_; }
    Badge& armedBadge() { return *armed_; }
    Badge& fadersBadge() { return *faders_; }
    TabButton& tabButton(int tab);

Q_SIGNALS:
    void tabChosen(int tab);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Tab {
        int number;
        TabButton* button;
    };

    void showLabels();

    int width_ = 1000;
    ElidedLabel* title_;
    Badge* armed_;
    Badge* faders_;
    std::array<Tab, 5> tabs_;
};

}  // namespace tickwell
