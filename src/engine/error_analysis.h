#pragma once
// First-order error analysis: the variance of every result from the CVs of the inputs.

namespace casemodel { struct Program; }

namespace engine {

using casemodel::Program;

void RunErrorAnalysis(Program& program);
void PackOutputs(Program& program);
void UnpackVariances(Program& program);
void PackInputs(Program& program);
void UnpackInputs(Program& program);

}  // namespace engine
