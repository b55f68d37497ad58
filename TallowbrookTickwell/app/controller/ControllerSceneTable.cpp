/*
 * Empties both records of deleted rows together, and marks the scene table only when either held
 * something.
 */
#include "app/controller/Controller.hpp"

namespace tickwell {

void Controller::forgetDeletedRows() {
    assertMain();
    if (sceneTable_.deletedRows.empty() && sceneTable_.handDeleted.empty()) return;
    sceneTable_.deletedRows.clear();
    sceneTable_.handDeleted.clear();
    mark(Group::sceneTable);
}

}  // namespace tickwell
