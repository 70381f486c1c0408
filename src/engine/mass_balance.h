#pragma once
// The mass balances of the conservative substance, phosphorus and nitrogen, and the
// per-group sums from which the sedimentation coefficients are computed.

#include "case/results.h"

namespace casemodel {
struct EngineState;
}

namespace engine {

// The engine works on an engine state: the program's own or a copy of it.
using Program = casemodel::EngineState;

// Second index of groupSums.
enum GroupSum : int {
  GroupArea = 1,           // km2
  GroupVolume = 2,         // hm3
  GroupNetOutflow = 3,     // hm3/yr, inflows less the flows between segments of the group
  GroupInflowLoad = 4,     // kg/yr, external loads plus loads from other groups
  GroupTotalLoad = 5,      // kg/yr, tributary total P or N
  GroupInorganicLoad = 6,  // kg/yr, tributary ortho P or inorganic N
};

using GroupSumTable = casemodel::RealTable<casemodel::SegmentSlots, casemodel::GroupSumSlots>;

// m = 1..3: solves the mass balance of that ModelSubstance over all segments and
// stores predicted(s, m); m <= 0 builds the transport matrix instead.
// Failures go to the message log and errorFlag.
void SolveMassBalance(Program& program, int m);

// Rebuilds groupSums of groups 1..Nseg from the segments, the water balance,
// the loads in scratchLoads, totalLoads, inorganicLoads and the current segmentConc.
void SumSegmentGroups(Program& program);

// Clears groups 1..Nseg of sums and fills their area, volume and net outflow from
// the segments and the water balance as they stand; the load members stay 0.
void SumGroupHydraulics(const Program& program, GroupSumTable& sums);

}  // namespace engine
