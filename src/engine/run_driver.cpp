#include "engine/run_driver.h"

#include "case/program.h"

namespace engine {

// Placeholder until the driver lands: nothing runs, nothing is valid.
void CalCon(Program& program) { RunModel(program); }
void RunModel(Program& program) { program.run.resultsValid = 0; }
void SolveModel(Program& program) { program.run.resultsValid = 0; }

}  // namespace engine
