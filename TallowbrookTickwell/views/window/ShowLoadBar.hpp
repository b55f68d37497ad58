#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "app/controller/ShowState.hpp"

class QLabel;

namespace tickwell {

// The bar at the top of the window's warning stack while a show is being read and the read has
// taken longer than a moment: what is read ("Opening “Gala”…", or the program's own copy at
// start) and, on a track at the right-hand end, how far it got. On `Palette::panel` with a
// 1-point rule along the bottom edge, as the warning bars.
class ShowLoadBar : public QWidget {
    Q_OBJECT

public:
    explicit ShowLoadBar(QWidget* parent = nullptr);

    // Shown for a load with progress; hidden for none, or one still within its first moment.
    void setLoad(const std::optional<ShowLoad>& load);
    QString text() const;
    // 0…1, as drawn.
    double progress() const { return progress_; }

    // The bar's message in the current language.
    static QString message(const ShowLoad& load);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* text_;
    QWidget* track_;  // keeps the track's place in the layout; the bar paints it
    double progress_ = 0;
};

}  // namespace tickwell
