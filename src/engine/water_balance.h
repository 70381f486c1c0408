#pragma once
// The steady water balance of the segment network.

namespace casemodel { struct Program; }

namespace engine {

using casemodel::Program;

// Solves for the advective outflow of every segment (outflow, hm3/yr) and totals the
// water that enters each segment (inflow). Without tributaries it stops before the
// solution. A singular network logs "Could Not Solve Water Balance".
void SolveWaterBalance(Program& program);

}  // namespace engine
