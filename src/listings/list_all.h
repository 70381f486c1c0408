#pragma once
// All to Workbook: the result listings one after another, each copied into the output
// workbook and none delivered as text; Standard mode leaves out the advanced ones.

#include <functional>

#include "case/program.h"

namespace listings {

// Slot 0, the calibration statistics, lives with the studies: the caller passes it.
// A listing that fails is reported and ends the command; the sheets already copied stay.
void ListAll(casemodel::Program& program, const std::function<bool(casemodel::Program&)>& listCalibrations);

}  // namespace listings
