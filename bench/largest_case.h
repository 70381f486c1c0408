#pragma once
// The largest case the limits allow, the one case the engine, listings and load-response
// benchmarks run, so that their figures speak of the same water body: 50 segments in a
// binary tree draining to segment 1, in 5 groups, with observed values and an internal
// load; 100 tributaries cycling through the five types (boundaries at the outlet); 10
// channels linking branches; every model on, the error analysis over all inputs and the
// balance tables on observed concentrations.

#include "case/program.h"

namespace bench {

// The options, global inputs and atmospheric loads of the benchmark cases.
void SetCaseOptions(casemodel::CaseData& d);
// Segment s: its morphometry, observed values, internal P load and calibration factors.
void FillSegment(casemodel::Segment& seg, int s);
// Tributary t of that type on that segment, with its concentrations and land-use areas.
void FillTributary(casemodel::Tributary& trib, int t, int segment, int type);

// The test dictionary, a reset case and then the largest case in it, as "largest.lvc".
void MakeLargestCase(casemodel::Program& program);

// The largest case cut to 25 segments, 50 tributaries and 5 channels, the tributaries
// and channels spread over the fewer segments in the same pattern.
void MakeMidCase(casemodel::Program& program);

}  // namespace bench
