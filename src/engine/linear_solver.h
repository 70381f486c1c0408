#pragma once

namespace casemodel { struct EngineState; }

namespace engine {

// The engine works on an engine state: the program's own or a copy of it.
using Program = casemodel::EngineState;

// Solves the Nseg x Nseg system held in solutionMatrix in place: column Nseg + 1
// holds the right-hand side on entry and the solution on return. A singular
// matrix logs a fatal message and sets errorFlag even while collection is off.
void SolveLinearSystem(Program& program);

}  // namespace engine
