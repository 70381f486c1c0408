#pragma once

#include "case/solve_reuse.h"

namespace casemodel {
struct EngineState;
}

namespace engine {

using casemodel::Balance;
// The engine works on an engine state: the program's own or a copy of it.
using Program = casemodel::EngineState;

// Solves the Nseg x Nseg system of the given balance held in solutionMatrix in
// place: column Nseg + 1 holds the right-hand side on entry and the solution on
// return; the other columns are left undefined. A matrix bit-for-bit equal to that
// of the balance's last successful solve reuses its elimination. A singular matrix
// logs a fatal message and sets errorFlag even while collection is off.
void SolveLinearSystem(Program& program, Balance balance);

}  // namespace engine
