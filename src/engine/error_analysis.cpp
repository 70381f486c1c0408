#include "engine/error_analysis.h"

#include "case/program.h"

namespace engine {

void RunErrorAnalysis(Program&) {}
void PackOutputs(Program&) {}
void UnpackVariances(Program&) {}
void PackInputs(Program&) {}
void UnpackInputs(Program&) {}

}  // namespace engine
