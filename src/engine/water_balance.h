#pragma once
// The steady water balance of the segment network.

namespace casemodel {
struct EngineState;
}

namespace engine {

// The engine works on an engine state: the program's own or a copy of it.
using Program = casemodel::EngineState;

// Solves for the advective outflow of every segment (outflow, hm3/yr) and totals the
// water that enters each segment (inflow). Without tributaries it stops before the
// solution. A singular network logs "Could Not Solve Water Balance".
void SolveWaterBalance(Program& program);

}  // namespace engine
