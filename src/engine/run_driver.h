#pragma once
// One model run: the checked run behind the Run command, and the unchecked
// solution that the error analysis and the studies repeat.

namespace casemodel { struct Program; }

namespace engine {

using casemodel::Program;

// Runs the model with the status line and the message log shown as the user expects.
void CalCon(Program& program);
// Checks and prepares the inputs, solves, and runs the error analysis.
void RunModel(Program& program);
// Solves water, the enabled mass balances and the responses, without checks.
void SolveModel(Program& program);

}  // namespace engine
