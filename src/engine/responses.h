#pragma once
// Response models: chlorophyll-a, transparency, organic N, TP - ortho P and oxygen
// depletion from the predicted nutrients, and the whole-water-body means.

namespace casemodel {
struct EngineState;
}

namespace engine {

// The engine works on an engine state: the program's own or a copy of it.
using Program = casemodel::EngineState;

// Predicts the responses of every segment from its nutrients and the
// area-weighted means of every result variable in slot Nseg + 1.
void ComputeResponses(Program& program);

}  // namespace engine
