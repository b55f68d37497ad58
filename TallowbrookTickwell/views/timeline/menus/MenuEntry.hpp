#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace tickwell {

// One entry of a timeline context menu as plain data: what the menu shows and what choosing it
// does. The menus are built as lists of entries from the view's state when they open (so tests
// read them without a menu on screen) and shown through `TimelineMenu`.
struct MenuEntry {
    enum class Kind { action, submenu, divider };
    Kind kind = Kind::action;
    QString text;
    bool destructive = false;
    bool enabled = true;
    QString tooltip;
    std::vector<MenuEntry> entries;  // a submenu's
    std::function<void()> action;

    static MenuEntry item(QString text, std::function<void()> action, bool destructive = false) {
        MenuEntry entry;
        entry.text = std::move(text);
        entry.action = std::move(action);
        entry.destructive = destructive;
        return entry;
    }
    static MenuEntry submenu(QString text, std::vector<MenuEntry> entries) {
        MenuEntry entry;
        entry.kind = Kind::submenu;
        entry.text = std::move(text);
        entry.entries = std::move(entries);
        return entry;
    }
    static MenuEntry divider() {
        MenuEntry entry;
        entry.kind = Kind::divider;
        return entry;
    }
};

}  // namespace tickwell
