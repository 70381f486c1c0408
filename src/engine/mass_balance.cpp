#include "engine/mass_balance.h"

#include "case/program.h"
#include "engine/transport.h"

namespace engine {

void SolveMassBalance(Program& program, int m) {
  if (m <= 0) {
    BuildTransportMatrix(program);
    return;
  }
  program.log.errorFlag = 1;  // not built yet
}

}  // namespace engine
