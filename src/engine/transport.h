#pragma once

namespace casemodel { struct Program; }

namespace engine {

using casemodel::Program;

// Fills dispersiveExchange(1..Nseg) and transportMatrix from the water balance,
// the channels and the dispersion option. Logs warnings only.
void BuildTransportMatrix(Program& program);

}  // namespace engine
