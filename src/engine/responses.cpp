#include "engine/responses.h"

#include "case/program.h"

namespace engine {

void ComputeResponses(Program& program) { program.log.errorFlag = 1; }  // not built yet

}  // namespace engine
