#pragma once

#include <QMenu>
#include <vector>

#include "views/timeline/menus/MenuEntry.hpp"

namespace tickwell {

// A context menu of the timeline made from entries: destructive entries are drawn in red and
// carry the property "destructive"; a submenu is a TimelineMenu too. Choosing an entry runs its
// action once the menu has closed.
class TimelineMenu : public QMenu {
    Q_OBJECT

public:
    explicit TimelineMenu(const std::vector<MenuEntry>& entries, QWidget* parent = nullptr);

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

}  // namespace tickwell
