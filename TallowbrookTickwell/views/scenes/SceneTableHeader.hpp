#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "views/scenes/SceneTableOrder.hpp"

class QHBoxLayout;
class QLabel;

namespace tickwell {

class ColumnLines;
class HeaderTitle;

// The scene table's column titles, over the same columns as the rows, with the column lines
// through them. A sortable title is a button that shows the sort's direction. Main thread.
class SceneTableHeader : public QWidget {
    Q_OBJECT

public:
    using Clicked = std::function<void(SceneTableOrder::SortKey key)>;

    explicit SceneTableHeader(Clicked clicked, QWidget* parent = nullptr);

    // The rows' width (without a scroll bar beside them) and the sort shown.
    void arrange(int tableWidth, const std::optional<SceneTableOrder::Sort>& sort);
    // The titles in the language of the moment.
    void retitle();

    QWidget& title(SceneTableOrder::SortKey key);
    QLabel& delayTitle() { return *delay_; }
    // "Time ▲": the title with the sort's arrow while it sorts.
    QString label(SceneTableOrder::SortKey key) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QHBoxLayout* row_;
    std::array<HeaderTitle*, 5> titles_{};
    QLabel* delay_;
    QWidget* lv1_;
    QWidget* name_;
    ColumnLines* lines_;
    int tableWidth_ = 800;
};

}  // namespace tickwell
