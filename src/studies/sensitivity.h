#pragma once
// Sensitivity analysis on "Sensitivity" (anchor A4): for each modelled mass-balance
// substance, the predicted concentrations of every segment and of the whole water
// body over a grid of multipliers of the substance's own calibration coefficient and
// of the dispersion coefficient, then the observed concentrations.

#include <string>

#include "case/program.h"

namespace studies {

inline constexpr const char* SensitivityNotCompletedPrefix = "Sensitivity Analysis Not Completed: ";

// The grid point whose solution failed, by the substance's name and the multipliers
// as the sheet heads them, each in its shortest exact text: "Run for TOTAL P at Subst.
// Coef Multiplier 2, Disp. Coef Multiplier 0.25 Failed".
std::string FailedGridPointText(const casemodel::Program& program, int substance, casemodel::Real substanceMultiplier,
                                casemodel::Real dispersionMultiplier);

// Needs a valid run. Leaves the coefficients as they were and the case solved with
// them. A grid point whose solution fails ends that substance's grid, later substances
// get their heading alone, and the study ends with errorFlag set, so that the caller
// delivers nothing; one box names that grid point and the status says "Errors". False
// when the template has no such sheet. Delivers nothing itself.
bool RunSensitivity(casemodel::Program& program);

}  // namespace studies
