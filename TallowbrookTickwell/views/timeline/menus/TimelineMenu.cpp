/*
 * Turns a list of entries into a Qt menu, building submenus by recursion. The constructor stores
 * the destructive mark on the action itself, and initStyleOption reads it back when the item is
 * styled, so the entries need not be kept.
 */
#include "views/timeline/menus/TimelineMenu.hpp"

#include <QCoreApplication>
#include <QStyleOptionMenuItem>

#include "views/common/Palette.hpp"

namespace tickwell {

namespace {

constexpr const char* destructiveProperty = "destructive";

}  // namespace

TimelineMenu::TimelineMenu(const std::vector<MenuEntry>& entries, QWidget* parent) : QMenu(parent) {
    // QMenu does not show the tooltips of its actions unless told to.
    setToolTipsVisible(true);
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
        case MenuEntry::Kind::divider: addSeparator(); break;
        case MenuEntry::Kind::submenu: {
            // addMenu takes no ownership of a menu passed to it, so the parent given here is what
            // deletes the submenu.
            auto* submenu = new TimelineMenu(entry.entries, this);
            submenu->setTitle(entry.text);
            addMenu(submenu);
            break;
        }
        case MenuEntry::Kind::action: {
            QAction* action = addAction(entry.text);
            action->setEnabled(entry.enabled);
            action->setToolTip(entry.tooltip.isEmpty() ? entry.text : entry.tooltip);
            action->setProperty(destructiveProperty, entry.destructive);
            // Queued: the action may open an alert or change the rows the menu was made for.
            connect(action, &QAction::triggered, this, [run = entry.action] {
                // The application receives the call, not the menu, which may be gone by the time
                // it runs. The lambda holds its own copy of the action, so the entries may go too.
                if (run) QMetaObject::invokeMethod(QCoreApplication::instance(), run, Qt::QueuedConnection);
            });
            break;
        }
        }
    }
}

void TimelineMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenu::initStyleOption(option, action);
    // A separator never gets the property; the invalid value read from it converts to false.
    if (action->property(destructiveProperty).toBool()) {
        // Styles differ in the role they draw menu text with, so all three are set.
        option->palette.setColor(QPalette::Text, Palette::red);
        option->palette.setColor(QPalette::ButtonText, Palette::red);
        option->palette.setColor(QPalette::WindowText, Palette::red);
    }
}

}  // namespace tickwell
