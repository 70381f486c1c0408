#pragma once
// While a worksheet edit waits for Continue, the case belongs to the edited sheet: every
// command that would change the case or rebuild, empty or discard the output workbook
// is disabled in the menu and refused if it is reached anyway. Help, the error list,
// the options and Quit stay open. The menu table marks which commands those are.

#include "app/menu_registry.h"
#include "case/program.h"

namespace app {

// Whether a pending worksheet edit disables the item.
bool GuardedWhileEditPending(const MenuEntry& entry);

// True when a worksheet edit is pending and the item's command must not run.
bool RefusedWhileEditPending(const casemodel::Program& program, const MenuEntry& entry);

}  // namespace app
