#pragma once

namespace casemodel {

struct Program;

// Turns the case into the empty case: one segment "Segment 1", one tributary
// "Trib 1", no channels, options and coefficients at their defaults, results invalid.
// Keeps the atmospheric loads, the land-use names and segment slot 51.
void ResetCase(Program& program);

}  // namespace casemodel
