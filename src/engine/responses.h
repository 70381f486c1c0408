#pragma once

namespace casemodel { struct Program; }

namespace engine {

using casemodel::Program;

// Predicts the responses of every segment from its nutrients and the
// area-weighted means of every result variable in slot Nseg + 1.
void ComputeResponses(Program& program);

}  // namespace engine
