#pragma once
// The hydraulics and longitudinal dispersion of one segment.

#include "case/limits.h"

namespace casemodel {
struct EngineState;
}

namespace engine {

// The engine works on an engine state: the program's own or a copy of it.
using Program = casemodel::EngineState;
using casemodel::Real;

// The eight values of one segment, in the order they are held in scratch 1..8.
struct SegmentHydraulics {
  Real width = 0;               // km
  Real crossSection = 0;        // m x km
  Real travelTime = 0;          // yr
  Real overflowRate = 0;        // m/yr
  Real velocity = 0;            // km/yr, at least 1
  Real dispersion = 0;          // km2/yr
  Real numericDispersion = 0;   // km2/yr, of the segment scheme itself
  Real dispersiveExchange = 0;  // hm3/yr, with the downstream segment and boundaries
};

// From the geometry and inflow of segment s (after the water balance) and the
// dispersion option: its hydraulics, returned and also stored in scratch 1..8 where
// the listings read them. A segment without positive volume gets zeros and only its
// downstream-boundary flows as exchange.
SegmentHydraulics ComputeSegmentHydraulics(Program& program, int s);
// The same values, stored nowhere.
SegmentHydraulics SegmentHydraulicsOf(const Program& program, int s);

}  // namespace engine
