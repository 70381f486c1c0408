#include "app/edit_guard.h"

namespace app {

bool GuardedWhileEditPending(const MenuEntry& entry) { return entry.editGuarded; }

bool RefusedWhileEditPending(const casemodel::Program& program, const MenuEntry& entry) {
  return program.run.editPending != 0 && GuardedWhileEditPending(entry);
}

}  // namespace app
