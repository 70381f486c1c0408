#pragma once

#include "case/program.h"

namespace testsupport {

// One segment (10 km2, 5 m deep, 4 km long, mixed 3 m, hypolimnion 2 m, turbidity
// 1/m) fed by one monitored inflow of 10 hm3/yr with 50 mg/m3 total P and 500 mg/m3
// total N: the input checks find nothing in it and every default model runs.
void BuildCleanCase(casemodel::Program& program);

}  // namespace testsupport
