#pragma once

#include <QWidget>

#include "views/scenes/SceneTable.hpp"

namespace tickwell {

// The card that holds the scene table: it takes all the height left in the tab, on the panel
// colour with a rounded outline, its content clipped to the rounded box.
class SceneTableCard : public QWidget {
    Q_OBJECT

public:
    explicit SceneTableCard(SceneTable::Areas areas, QWidget* parent = nullptr);

    SceneTable& table() { return *table_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SceneTable* table_;
};

}  // namespace tickwell
