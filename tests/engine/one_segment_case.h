#pragma once
// A one-segment case for the error-analysis tests.

#include "case/program.h"

namespace enginetest {

// One segment (1 km2, 5 m deep, 1 km long, draining out of the water body) fed by
// one monitored tributary: 10 hm3/yr at conservative 50 and total P 100 ppb.
// Only the conservative substance is modelled; no responses; no CV anywhere yet.
void FillOneSegment(casemodel::Program& p);

}  // namespace enginetest
