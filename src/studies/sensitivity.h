#pragma once
// Sensitivity analysis on "Sensitivity" (anchor A4): for each modelled mass-balance
// substance, the predicted concentrations of every segment and of the whole water
// body over a grid of multipliers of the substance's own calibration coefficient and
// of the dispersion coefficient, then the observed concentrations.

#include "case/program.h"

namespace studies {

// Needs a valid run. Leaves the coefficients as they were and the case solved with
// them. A grid point whose solution fails ends that substance's grid, later substances
// get their heading alone, and the study ends with errorFlag set, so that the caller
// delivers nothing. False when the template has no such sheet. Delivers nothing itself.
bool RunSensitivity(casemodel::Program& program);

}  // namespace studies
