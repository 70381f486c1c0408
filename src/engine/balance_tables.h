#pragma once
// Water and mass balance tables of one segment and of the whole water body.

#include <string>

namespace casemodel {
struct EngineState;
}

namespace engine {

// The engine works on an engine state: the program's own or a copy of it.
using Program = casemodel::EngineState;

// The predicted value when the observed value is 0 or less or the option is 1 or
// more; otherwise the observed value.
double SelectBalanceConcentration(double observed, double predicted, int option);
// Fills waterTerms and massTerms of segment s for ModelSubstance m.
void ComputeSegmentBalance(Program& program, int s, int m, int option);
// Fills overallBalance with the balance-tables option of the case.
void ComputeOverallBalance(Program& program);
// The name of an overall-balance row for messages: "WATER" or the substance's name.
std::string BalanceQuantityName(const Program& program, int q);

}  // namespace engine
