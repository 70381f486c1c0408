#pragma once
// Segment network listing on "Segment Network" (anchor A4): each segment's outflow, the
// tributaries that enter it and the channels that leave it; needs no run.

#include "case/program.h"

namespace listings {

// Names segment slot 0 "Out of Reservoir", for good, and fills its template sheet;
// false when the template has no such sheet. Delivers nothing itself.
bool ListSegmentNetwork(casemodel::Program& program);

}  // namespace listings
