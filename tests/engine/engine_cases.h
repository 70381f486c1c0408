#pragma once
// Cases shared by the engine tests.

#include "case/program.h"

namespace enginetest {

// One segment (1 km2, 5 m deep, 1 km long, draining out of the water body) fed by
// one monitored tributary: 10 hm3/yr at conservative 50 and total P 100 ppb.
// Only the conservative substance is modelled; no responses; no CV anywhere yet.
void FillOneSegment(casemodel::Program& p);

// FillOneSegment's case with its segment repeated as a chain of n, each draining into
// the next and the last out of the water body; the tributary enters the first.
void FillChain(casemodel::Program& p, int n);

// The installed default case: five segments, gauged, point and non-point tributaries,
// a channel, every substance modelled and the error analysis over all inputs. A test
// failure when it cannot be read.
void ReadDefaultCase(casemodel::Program& program);

}  // namespace enginetest
