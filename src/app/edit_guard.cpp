#include "app/edit_guard.h"

namespace app {

bool RefusedWhileEditPending(casemodel::Program& program) { return program.run.editPending != 0; }

}  // namespace app
