#pragma once

namespace casemodel {
struct EngineState;
}

namespace engine {

// The engine works on an engine state: the program's own or a copy of it.
using Program = casemodel::EngineState;

// Fills dispersiveExchange(1..Nseg) and transportMatrix from the water balance,
// the channels and the dispersion option. Logs warnings only.
void BuildTransportMatrix(Program& program);

}  // namespace engine
