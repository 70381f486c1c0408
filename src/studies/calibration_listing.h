#pragma once
// Calibration statistics listing on "calibrations" (anchor A3): for each modelled
// variable among conservative substance, total P, total N and chlorophyll-a, the
// R-squared of its fit, its global coefficient, and per segment the factor, predicted
// and observed means with CVs, the log ratio, its CV and the t ratio.

#include "case/program.h"

namespace studies {

// Only with a valid run; true when it started its sheet (not without a modelled
// variable among the four). Delivers nothing itself.
bool ListCalibrations(casemodel::Program& program);

}  // namespace studies
