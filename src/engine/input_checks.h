#pragma once
// The checks of a case before it is solved, and the values the solution reads that
// are derived once per checked run.

namespace casemodel {
struct EngineState;
}

namespace engine {

// The engine works on an engine state: the program's own or a copy of it.
using Program = casemodel::EngineState;

// Validates the case, logging every problem (fatal or warning) without stopping at
// the first, and prepares the non-point inflows, the effective loads, the segment
// totals, the working depths and turbidities, the observed means and the start values.
void CheckInputs(Program& program);
// Flow, concentrations and their CVs of every non-point tributary from its land uses.
void ComputeNonPointInflows(Program& program);
// Total area and mean depth in slot Nseg + 1 (fatal when not finite), the working mixed
// depths and their warnings.
void ComputeSegmentTotals(Program& program);

}  // namespace engine
