/*
 * Refuses a command only when the program reports a pending edit and the entry carries the edit
 * mark.
 */
#include "app/edit_guard.h"

namespace app {

bool GuardedWhileEditPending(const MenuEntry& entry) { return entry.editGuarded; }

bool RefusedWhileEditPending(const casemodel::Program& program, const MenuEntry& entry) {
  return program.run.EditIsPending() && GuardedWhileEditPending(entry);
}

}  // namespace app
