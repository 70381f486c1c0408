#include "engine/linear_solver.h"

#include "case/program.h"

namespace engine {

void SolveLinearSystem(Program& program) { program.log.errorFlag = 1; }

}  // namespace engine
