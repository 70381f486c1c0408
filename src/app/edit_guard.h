#pragma once
// While a worksheet edit waits for Continue, the case belongs to the edited sheet: the
// commands that would replace or write it are refused until the edit is finished.

#include "case/program.h"

namespace app {

// True when a worksheet edit is pending and the command must not run.
bool RefusedWhileEditPending(casemodel::Program& program);

}  // namespace app
