#pragma once
// The mass balances of the conservative substance, phosphorus and nitrogen.

namespace casemodel { struct Program; }

namespace engine {

using casemodel::Program;

// m = 1..3: the mass balance of that ModelSubstance; m <= 0 builds the transport matrix.
void SolveMassBalance(Program& program, int m);

}  // namespace engine
