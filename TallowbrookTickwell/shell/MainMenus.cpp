/*
 * Fills the menu bar from the commands it is given and keeps it in step with the Controller's
 * preferences. build() makes every menu from scratch in the current language and remembers that
 * language. When preferences change, a different language queues a rebuild, while the same
 * language only refreshes the tick of the row-deletion item. Choices that change a preference go
 * to the Controller.
 */
#include "shell/MainMenus.hpp"

#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "app/controller/Controller.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell {

namespace {

QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

void add(QMenu& menu, const QString& title, const QKeySequence& keys, const std::function<void()>& command) {
    // An empty command leaves its item out of the menu altogether.
    if (!command) return;
    QAction* action = menu.addAction(title, command);
    action->setShortcut(keys);
}

}  // namespace

// The menu bar is the QObject parent, so it deletes this object along with itself.
MainMenus::MainMenus(QMenuBar& bar, Controller& controller, Commands commands)
    : QObject(&bar), bar_(bar), c_(controller), commands_(std::move(commands)) {
    build();
    connect(&c_, &Controller::changed, this, [this](Controller::Groups groups) {
        if (!groups.testFlag(Controller::Group::preferences)) return;
        if (c_.preferenceState().estonian != builtEstonian_) {
            // Rebuilt after the signal's turn: the item that switched the language is still
            // being handled while its menu is open.
            QMetaObject::invokeMethod(this, &MainMenus::build, Qt::QueuedConnection);
            return;
        }
        for (QAction* action : bar_.actions()) {
            if (QMenu* menu = action->menu()) {
                for (QAction* item : menu->actions()) {
                    // The item is found by its property because its title depends on the language.
                    // setChecked() does not emit triggered, so this does not call back into the
                    // Controller.
                    if (item->property("confirmRowDelete").toBool()) item->setChecked(c_.preferenceState().confirmRowDelete);
                }
            }
        }
    });
}

void MainMenus::build() {
    builtEstonian_ = c_.preferenceState().estonian;
    // Clearing the bar would only take the menus off it, so they are deleted here, and their items
    // with them. actions() returns a list of its own, which stays valid while the deletions alter
    // the bar. On the first build of an empty bar the loop does nothing.
    for (QAction* top : bar_.actions()) delete top->menu();
    bar_.clear();

    QMenu* program = bar_.addMenu(QStringLiteral("Tallowbrook Tickwell"));
    add(*program, text("Check for Updates…", "Kontrolli uuendusi…"), {}, commands_.checkForUpdates);
    program->addSeparator();
    QAction* confirm = program->addAction(text("Ask Before Deleting Rows", "Küsi enne ridade kustutamist"));
    confirm->setCheckable(true);
    confirm->setChecked(c_.preferenceState().confirmRowDelete);
    confirm->setProperty("confirmRowDelete", true);
    // Listens to triggered and not toggled, so only the user's choice reaches the Controller, not
    // a tick set from code.
    connect(confirm, &QAction::triggered, this, [this](bool checked) { c_.setConfirmRowDelete(checked); });
    program->addSeparator();
    add(*program, text("Quit", "Välju"), QKeySequence(Qt::CTRL | Qt::Key_Q), commands_.quit);

    QMenu* file = bar_.addMenu(text("File", "Fail"));
    add(*file, text("New Show", "Uus show"), QKeySequence(Qt::CTRL | Qt::Key_N), commands_.newShow);
    add(*file, text("Open Show…", "Ava show…"), QKeySequence(Qt::CTRL | Qt::Key_O), commands_.openShow);
    file->addSeparator();
    add(*file, text("Save", "Salvesta"), QKeySequence(Qt::CTRL | Qt::Key_S), commands_.saveShow);
    add(*file, text("Save As…", "Salvesta nimega…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), commands_.saveShowAs);

    QMenu* language = bar_.addMenu(text("Language", "Keel"));
    auto* pair = new QActionGroup(language);
    pair->setExclusive(true);
    // Captures by reference, which is fine as it is called only within build(); the handler inside
    // outlives build() and so copies its flag.
    const auto choice = [&](const QString& title, bool estonian) {
        QAction* item = language->addAction(title);
        item->setCheckable(true);
        item->setChecked(c_.preferenceState().estonian == estonian);
        item->setActionGroup(pair);
        // Only choosing the unchecked one changes anything.
        connect(item, &QAction::triggered, this, [this, estonian] {
            if (c_.preferenceState().estonian != estonian) c_.setEstonian(estonian);
        });
    };
    choice(QStringLiteral("English"), false);
    choice(QStringLiteral("Eesti"), true);
}

// Matches the exact title in the language shown now, "…" included, and looks one level deep. A
// menu's own title is tried before its items, and the first match wins. The pointer is good only
// until the next build(), which deletes the items.
QAction* MainMenus::action(const QString& title) const {
    for (QAction* top : bar_.actions()) {
        if (top->text() == title) return top;
        if (QMenu* menu = top->menu()) {
            for (QAction* item : menu->actions()) {
                if (item->text() == title) return item;
            }
        }
    }
    return nullptr;
}

}  // namespace tickwell
