#include "engine/transport.h"

#include "case/program.h"

namespace engine {

void BuildTransportMatrix(Program&) {}

}  // namespace engine
