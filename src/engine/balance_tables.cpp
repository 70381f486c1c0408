#include "engine/balance_tables.h"

#include "case/program.h"

namespace engine {

double SelectBalanceConcentration(double observed, double predicted, int option) {
  return (observed <= 0 || option >= 1) ? predicted : observed;
}
void ComputeSegmentBalance(Program&, int, int, int) {}
void ComputeOverallBalance(Program&) {}

}  // namespace engine
