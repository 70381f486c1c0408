#pragma once

namespace casemodel { struct Program; }

namespace engine {

using casemodel::Program;

// Solves the Nseg x Nseg system held in solutionMatrix in place: column Nseg + 1
// holds the right-hand side on entry and the solution on return. A singular
// matrix logs a fatal message and sets errorFlag even while collection is off.
void SolveLinearSystem(Program& program);

}  // namespace engine
