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

// A segment balance that the balance listings show for every segment: of ModelSubstance
// m at a balance-concentration option. Its water terms always show; its mass terms where
// substance or verify is set.
struct ListedBalance {
  int m = 0;
  int option = 0;
  bool water = false;      // the water table of the Summary Balances listing
  bool substance = false;  // a block of Segment Balances and a table of Summary Balances
  bool verify = false;     // the Verify listing
  bool Mass() const { return substance || verify; }
};

// At most four, in the order the listings show them; one of them is always the Verify
// listing's.
struct ListedBalances {
  std::array<ListedBalance, 4> balances{};
  int count = 0;
  int verified = 0;
  const ListedBalance* begin() const { return balances.data(); }
  const ListedBalance* end() const { return balances.data() + count; }
  const ListedBalance& Verified() const { return balances[static_cast<std::size_t>(verified)]; }
};

// The balances the Segment Balances, Summary Balances and Verify listings show. With
// tributaries: the conservative substance's at the case's option (its water is the water
// table's) and each modelled substance's. Always: the verified substance's at
// predicted concentrations, one balance with its own where that is the same.
ListedBalances BalancesListed(const Program& program);

// One line of a summary table, columns 1 to 8 (0 unused).
using SummaryLine = std::array<Real, 9>;
// Segment s's line in the water table (terms the water terms of the conservative
// substance's balance) or in a substance's table (terms its mass terms): the first
// terms of the summary order, then the exchange with the downstream segment (water) or
// the net diffusive outflow, and evaporation (water) or the net retention.
SummaryLine SummaryLineOf(const Program& program, int s, const BalanceTerms& terms, bool water);
// The balance term a summary column stands for in messages; 0 for the net retention.
int SummaryColumnTerm(const Program& program, int column, bool water);

// The "Net" line of a summary table: its segments' lines summed as 32-bit reals. Flows
// between segments (columns 3 and 7) cancel over the water body and stay 0, and
// advective outflow (column 5) counts only where it leaves the water body.
struct SummaryNet {
  SummaryLine line{};
  void Add(const SummaryLine& segmentLine, bool outlet);
};

// The first value of the listed balances, their summary lines or their "Net" lines
// that is not finite, as a fatal message; "" when there is none. Builds every one.
std::string NonFiniteListedBalanceMessage(const Program& program);
// The same, for the run's check: a cheap bound settles almost every run first.
std::string NonFiniteSegmentBalanceMessage(const Program& program);
// Fills overallBalance with the balance-tables option of the case.
void ComputeOverallBalance(Program& program);
// The name of an overall-balance row for messages: "WATER" or the substance's name.
std::string BalanceQuantityName(const Program& program, int q);

}  // namespace engine
