/*
 * Drops the remembered rows together with the ids barred from returning, so restoreReturnedRows
 * has nothing to bring back.
 */
#include "app/controller/ScenesAndConsole.hpp"

namespace tickwell {

void ScenesAndConsole::forgetDeletedRows() {
    assertMain();
    if (sceneTable_.deletedRows.empty() && sceneTable_.handDeleted.empty()) return;
    sceneTable_.deletedRows.clear();
    sceneTable_.handDeleted.clear();
    mark(StateGroup::sceneTable);
}

}  // namespace tickwell
