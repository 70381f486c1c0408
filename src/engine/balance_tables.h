#pragma once
// Water and mass balance tables of one segment and of the whole water body.

#include <array>
#include <string>

#include "case/limits.h"

namespace casemodel {
struct EngineState;
}

namespace engine {

// The engine works on an engine state: the program's own or a copy of it.
using Program = casemodel::EngineState;

// The predicted value when the observed value is 0 or less or the option is 1 or
// more; otherwise the observed value.
double SelectBalanceConcentration(double observed, double predicted, int option);
using casemodel::Real;
// One balance's terms, indexed by BalanceTerm.
using BalanceTerms = std::array<Real, casemodel::TermSlots>;

// Fills waterTerms and massTerms of segment s for ModelSubstance m.
void ComputeSegmentBalance(Program& program, int s, int m, int option);
// The same terms into w (hm3/yr) and x (kg/yr), storing nothing else.
void SegmentBalanceOf(const Program& program, int s, int m, int option, BalanceTerms& w, BalanceTerms& x);
// The first segment balance, or sum of one over the segments, that the balance
// listings would show and that is not finite, as a fatal message; "" when there is none.
std::string NonFiniteSegmentBalanceMessage(const Program& program);
// Fills overallBalance with the balance-tables option of the case.
void ComputeOverallBalance(Program& program);
// The name of an overall-balance row for messages: "WATER" or the substance's name.
std::string BalanceQuantityName(const Program& program, int q);

}  // namespace engine
