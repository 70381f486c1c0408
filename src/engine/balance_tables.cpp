/*
 * Builds the water and mass balances of a water body from the last run's flows and concentrations,
 * storing every term in 32-bit fields. SegmentBalanceOf fills one segment's water and mass rows,
 * and ComputeSegmentBalance stores them in the results; ComputeOverallBalance builds rows for the
 * whole water body from its boundary flows alone. BalancesListed chooses which balances are
 * listed, and SummaryLineOf and SummaryNet reduce rows to summary columns and their sums.
 * NonFiniteSegmentBalanceMessage checks the listings: it tries a cheap magnitude bound first, and
 * only when that fails does it rebuild every balance to name the first value that is not a finite
 * number.
 */
#include "engine/balance_tables.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "case/program.h"

namespace engine {

using namespace casemodel;

namespace {

// A balance term accumulates in a 32-bit field: each addition is done in
// double and stored back as a float.
void Add(Real& term, double amount) { term = static_cast<Real>(term + amount); }

// The concentration (mg/m3) of ModelSubstance m in segment x that the balances use.
double BalanceConc(const Program& program, int x, int m, int option) {
  return SelectBalanceConcentration(program.caseData.segments[x].observed[m].mean, program.results.predicted[x][m],
                                    option);
}

// The totals every balance row ends with: external inflow, total outflow,
// total inflow and the signed retention (what stays in the water body).
void SegmentTotals(BalanceTerms& x, bool mass) {
  // Each total is summed in double, so it is rounded to 32 bits once rather than after every
  // addition.
  x[ExternalInflow] =
      static_cast<Real>(static_cast<double>(x[NonpointSourceInflow]) + x[TributaryInflow] + x[PointSourceInflow]);
  x[TotalOutflow] =
      static_cast<Real>(static_cast<double>(x[AdvectiveOutflow]) + x[GaugedOutflow] + x[NetDiffusiveOutflow]);
  // The internal load is a source of mass only, so a water row's total inflow leaves that term
  // out.
  if (mass) {
    x[TotalInflow] = static_cast<Real>(static_cast<double>(x[InternalLoad]) + x[ExternalInflow] + x[AdvectiveInflow] +
                                       x[Precipitation] + x[NetDiffusiveInflow]);
  } else {
    x[TotalInflow] = static_cast<Real>(static_cast<double>(x[AdvectiveInflow]) + x[ExternalInflow] + x[Precipitation] +
                                       x[NetDiffusiveInflow]);
  }
  // Retention is the residual: positive when the segment keeps water or mass, negative when it
  // gives off more than it receives. For example, inflow 10, outflow 7, evaporation 1 and storage
  // 0 give retention 2.
  x[Retention] =
      static_cast<Real>(static_cast<double>(x[TotalInflow]) - x[TotalOutflow] - x[Evaporation] - x[StorageIncrease]);
}

}  // namespace

std::string BalanceQuantityName(const Program& program, int q) {
  if (q == WaterFlow) return "WATER";
  // q counts the water row first, so quantity q is ModelSubstance q - 1, mapped to its name slot;
  // callers pass m + 1.
  return program.labels.substanceNames[program.labels.substanceMap[q - 1]];
}

double SelectBalanceConcentration(double observed, double predicted, int option) {
  // An observation of zero or less counts as missing. For example, observed 0 with predicted 12
  // gives 12 whatever the option, while observed 8 gives 8 unless the option is PredictedOnly or
  // above.
  return (observed <= 0 || option >= PredictedOnly) ? predicted : observed;
}

// In: segment s, ModelSubstance m (1..3), the balance-tables option, the last
// run's flows, exchanges and concentrations. Out: waterTerms (hm3/yr) and
// massTerms (kg/yr) of that segment, overwritten. For the segment listings.
void ComputeSegmentBalance(Program& program, int s, int m, int option) {
  SegmentBalanceOf(program, s, m, option, program.results.waterTerms, program.results.massTerms);
}

// Reads the program only, so it also runs on a const state; both output rows are cleared and
// rebuilt. Mass terms are a concentration times a flow: mg/m3 x hm3/yr = kg/yr.
void SegmentBalanceOf(const Program& program, int s, int m, int option, BalanceTerms& w, BalanceTerms& x) {
  const CaseData& data = program.caseData;
  const ModelResults& results = program.results;
  const int f = program.labels.substanceMap[m];
  const Segment& segment = data.segments[s];
  const double area = segment.surfaceArea;
  const double c = BalanceConc(program, s, m, option);
  const double precipitation = data.globalInputs[PrecipitationDepth].mean;
  const double evaporation = data.globalInputs[EvaporationDepth].mean;
  const double storage = data.globalInputs[StorageGain].mean;
  const double period = data.globalInputs[AveragingPeriod].mean;

  // Terms 1..18 are cleared; the net diffusive terms depend on this, because only one of the two
  // is written below.
  for (int k = 1; k <= 18; ++k) {
    w[k] = 0;
    x[k] = 0;
  }

  // Channels; one from a segment to itself counts once, as leaving it.
  for (int k = 1; k <= data.Npipe; ++k) {
    const Channel& channel = data.channels[k];
    const double qa = channel.advectiveFlow.mean;
    const double qe = channel.exchangeFlow.mean;
    // Exchange flow counts both ways: out at this segment's concentration and in at the other's,
    // so only the difference in concentration moves net mass. For example, qe 5 with c 20 here and
    // 30 there gives 100 out and 150 in.
    if (channel.fromSegment == s) {
      Add(w[DiffusiveOutflow], qe);
      Add(x[DiffusiveOutflow], c * qe);
      Add(w[DiffusiveInflow], qe);
      Add(x[DiffusiveInflow], BalanceConc(program, channel.toSegment, m, option) * qe);
      Add(w[AdvectiveOutflow], qa);
      Add(x[AdvectiveOutflow], c * qa);
    } else if (channel.toSegment == s) {
      const double cFrom = BalanceConc(program, channel.fromSegment, m, option);
      Add(w[AdvectiveInflow], qa);
      Add(x[AdvectiveInflow], cFrom * qa);
      Add(w[DiffusiveOutflow], qe);
      Add(w[DiffusiveInflow], qe);
      Add(x[DiffusiveOutflow], c * qe);
      Add(x[DiffusiveInflow], cFrom * qe);
    }
  }

  // Internal load: mg/m2-day x km2 x days = kg/yr.
  x[InternalLoad] = static_cast<Real>(segment.internalLoads[f].mean * area * 365.25);

  for (int t = 1; t <= data.Ntrib; ++t) {
    const Tributary& trib = data.tributaries[t];
    if (trib.tribSegment != s) continue;
    const double q = trib.flow.mean;
    const double ci = trib.inflowConc[f].mean;
    switch (trib.tribType) {
      case ReservoirOutflow:
        // A withdrawal with a concentration of its own leaves at it.
        Add(w[GaugedOutflow], q);
        // A withdrawal leaves at the segment's balance concentration c when it has no
        // concentration of its own, and always under PredictedOnly.
        Add(x[GaugedOutflow], q * ((ci > 0 && option != PredictedOnly) ? ci : c));
        break;
      // A downstream boundary exchanges q both ways: in at its given concentration and out at the
      // segment's.
      case DownstreamBoundary:
        Add(w[DiffusiveInflow], q);
        Add(x[DiffusiveInflow], ci * q);
        Add(w[DiffusiveOutflow], q);
        Add(x[DiffusiveOutflow], c * q);
        break;
      case MonitoredInflow:
        Add(w[TributaryInflow], q);
        Add(x[TributaryInflow], ci * q);
        break;
      case PointSource:
        Add(w[PointSourceInflow], q);
        Add(x[PointSourceInflow], ci * q);
        break;
      case NonPointInflow:
        // A non-point inflow uses its own flow and concentration fields, not trib.flow and
        // inflowConc.
        Add(w[NonpointSourceInflow], trib.nonPointFlow.mean);
        Add(x[NonpointSourceInflow], trib.nonPointConc[f].mean * static_cast<double>(trib.nonPointFlow.mean));
        break;
      default: break;
    }
  }

  // Depths over the averaging period (m / yr) times km2 give hm3/yr.
  w[Precipitation] = static_cast<Real>(area * precipitation / period);
  x[Precipitation] = static_cast<Real>(area * data.atmosLoads[f].mean);
  w[Evaporation] = static_cast<Real>(area * evaporation / period);
  w[StorageIncrease] = static_cast<Real>(area * storage / period);
  // Storage mass uses the water term after it has been rounded to 32 bits, so it matches the
  // listed water storage times c.
  x[StorageIncrease] = static_cast<Real>(c * w[StorageIncrease]);

  // Own outflow; a negative one is water drawn back from the downstream segment.
  const int d = segment.outflowSegment;
  const double q = results.outflow[s];
  // A segment with no downstream segment counts its outflow as outflow whatever its sign. For
  // example, q = -2 with d = 3 instead adds 2 to advective inflow at segment 3's concentration.
  if (q > 0 || d < 1) {
    Add(w[AdvectiveOutflow], q);
    Add(x[AdvectiveOutflow], c * q);
  } else {
    Add(w[AdvectiveInflow], std::fabs(q));
    Add(x[AdvectiveInflow], BalanceConc(program, d, m, option) * std::fabs(q));
  }
  // The exchange stored for s is the one with its downstream segment; the loop below adds the
  // exchanges that upstream segments hold with s.
  if (d > 0) {
    const double ex = results.dispersiveExchange[s];
    const double cDown = BalanceConc(program, d, m, option);
    Add(w[DiffusiveInflow], ex);
    Add(w[DiffusiveOutflow], ex);
    Add(x[DiffusiveInflow], cDown * ex);
    Add(x[DiffusiveOutflow], c * ex);
  }

  // Segments that discharge into s.
  for (int j = 1; j <= data.Nseg; ++j) {
    if (data.segments[j].outflowSegment != s) continue;
    const double qj = results.outflow[j];
    const double ex = results.dispersiveExchange[j];
    const double cj = BalanceConc(program, j, m, option);
    // This mirrors the rule for the segment's own outflow: a zero outflow goes to inflow and adds
    // nothing, and a negative one is water that s sends back upstream at its own concentration.
    if (qj >= 0) {
      Add(w[AdvectiveInflow], qj);
      Add(x[AdvectiveInflow], cj * qj);
    } else {
      Add(w[AdvectiveOutflow], std::fabs(qj));
      Add(x[AdvectiveOutflow], c * std::fabs(qj));
    }
    Add(w[DiffusiveInflow], ex);
    Add(w[DiffusiveOutflow], ex);
    Add(x[DiffusiveInflow], cj * ex);
    Add(x[DiffusiveOutflow], c * ex);
  }

  // Exchange moves no net water; its net mass goes one way.
  if (x[DiffusiveInflow] > x[DiffusiveOutflow]) {
    x[NetDiffusiveInflow] = static_cast<Real>(static_cast<double>(x[DiffusiveInflow]) - x[DiffusiveOutflow]);
  } else {
    x[NetDiffusiveOutflow] = static_cast<Real>(static_cast<double>(x[DiffusiveOutflow]) - x[DiffusiveInflow]);
  }

  // A water row leaves the internal load out of total inflow, and its net diffusive terms stay 0,
  // because exchange moves no net water.
  SegmentTotals(w, false);
  SegmentTotals(x, true);
}

// Each entry holds a substance, the option it uses, whether its water row and its substance row
// are listed, and whether it is the verify listing; only the conservative entry lists water.
ListedBalances BalancesListed(const Program& program) {
  const CaseData& data = program.caseData;
  const int option = data.modelOptions[BalanceTablesOption];
  auto modelled = [&](int m) { return data.modelOptions[m] > 0; };
  ListedBalances listed;
  // The segment and summary balances need tributaries.
  if (data.Ntrib > 0) {
    // The conservative substance is always listed, for its water row, but its substance row is
    // listed only when it is modelled.
    for (int m = Conservative; m <= Nitrogen; ++m) {
      if (m == Conservative || modelled(m)) {
        listed.balances[static_cast<std::size_t>(listed.count++)] = {m, option, m == Conservative, modelled(m)};
      }
    }
  }
  // The conservative substance has no losses, so anything it retains is an error; the
  // verify listing checks the solution rather than the observations.
  const int verified = modelled(Conservative) ? Conservative : Phosphorus;
  // A listed balance that already uses PredictedOnly for the verified substance doubles as the
  // verify listing, and no entry is added.
  for (int b = 0; b < listed.count; ++b) {
    ListedBalance& balance = listed.balances[static_cast<std::size_t>(b)];
    if (balance.m == verified && balance.option == PredictedOnly && balance.substance) {
      balance.verify = true;
      listed.verified = b;
      return listed;
    }
  }
  // Otherwise a verify entry with its water and substance rows off is appended. With no
  // tributaries it is the only entry; with an option below PredictedOnly it always follows the
  // others.
  listed.verified = listed.count;
  listed.balances[static_cast<std::size_t>(listed.count++)] = {verified, PredictedOnly, false, false, true};
  return listed;
}

// Columns 1..6 follow summaryTermOrder. Water lines end with the segment's dispersive exchange and
// its evaporation; mass lines end with net diffusive outflow less inflow, and with retention less
// internal load.
SummaryLine SummaryLineOf(const Program& program, int s, const BalanceTerms& terms, bool water) {
  const LabelTables& labels = program.labels;
  SummaryLine v{};
  for (int l = 1; l <= 6; ++l) v[l] = terms[labels.summaryTermOrder[l]];
  if (water) {
    v[7] = program.results.dispersiveExchange[s];
    v[8] = terms[Evaporation];
  } else {
    v[7] = static_cast<Real>(static_cast<double>(terms[NetDiffusiveOutflow]) - terms[NetDiffusiveInflow]);
    v[8] = static_cast<Real>(static_cast<double>(terms[Retention]) - terms[InternalLoad]);
  }
  return v;
}

int SummaryColumnTerm(const Program& program, int column, bool water) {
  // Column 8 of a mass line is no single term, so it returns 0, which TermLabel prints as "Net
  // Retention".
  if (column == 8) return water ? Evaporation : 0;
  return program.labels.summaryTermOrder[column];
}

void SummaryNet::Add(const SummaryLine& segmentLine, bool outlet) {
  for (int l = 1; l <= 8; ++l) {
    // Columns 3 and 7 are never summed, and column 5 is summed only from outlet segments, those
    // with outflowSegment 0.
    if (l == 3 || l == 7 || (l == 5 && !outlet)) continue;
    line[l] = static_cast<Real>(static_cast<double>(line[l]) + segmentLine[l]);
  }
}

namespace {

// Every flow that the segment balances add, in absolute value and summed over the water
// body (hm3/yr). A term of a segment, and a sum of one over the segments, is at most
// twelve times this sum: a flow counts in two segments and in two terms of each at
// most, and totals and retention add those terms up again, three times at most.
double FlowSum(const Program& program) {
  // Each input is taken in absolute value, so the bound holds whatever the signs of the flows.
  const CaseData& data = program.caseData;
  const ModelResults& results = program.results;
  double sum = 0;
  for (int k = 1; k <= data.Npipe; ++k) {
    sum += std::fabs(data.channels[k].advectiveFlow.mean) + std::fabs(data.channels[k].exchangeFlow.mean);
  }
  for (int t = 1; t <= data.Ntrib; ++t) {
    sum += std::fabs(data.tributaries[t].flow.mean) + std::fabs(data.tributaries[t].nonPointFlow.mean);
  }
  const double depths = std::fabs(data.globalInputs[PrecipitationDepth].mean) +
                        std::fabs(data.globalInputs[EvaporationDepth].mean) +
                        std::fabs(data.globalInputs[StorageGain].mean);
  const double period = data.globalInputs[AveragingPeriod].mean;
  for (int s = 1; s <= data.Nseg; ++s) {
    // For each segment, its precipitation, evaporation and storage depths over the period times
    // its area, plus its outflow and its exchange.
    sum += std::fabs(data.segments[s].surfaceArea) * depths / std::fabs(period) + std::fabs(results.outflow[s]) +
           std::fabs(results.dispersiveExchange[s]);
  }
  return sum;
}

// The same for the mass of ModelSubstance m (kg/yr): the flows at the largest
// concentration any balance may take, and the internal and atmospheric loads.
double MassSum(const Program& program, int m, double flows) {
  const CaseData& data = program.caseData;
  const int f = program.labels.substanceMap[m];
  double concentration = 0;
  double loads = 0;
  for (int s = 1; s <= data.Nseg; ++s) {
    const Segment& segment = data.segments[s];
    concentration = std::max({concentration, std::fabs(static_cast<double>(segment.observed[m].mean)),
                              std::fabs(static_cast<double>(program.results.predicted[s][m]))});
    loads += std::fabs(static_cast<double>(segment.surfaceArea)) *
             (std::fabs(segment.internalLoads[f].mean) * 365.25 + std::fabs(data.atmosLoads[f].mean));
  }
  for (int t = 1; t <= data.Ntrib; ++t) {
    const Tributary& trib = data.tributaries[t];
    concentration = std::max({concentration, std::fabs(static_cast<double>(trib.inflowConc[f].mean)),
                              std::fabs(static_cast<double>(trib.nonPointConc[f].mean))});
  }
  // Every mass term is a flow times a concentration no larger than this maximum, or a load, so
  // this product plus the loads bounds each one.
  return concentration * flows + loads;
}

// Term 0 stands for the mass summary column of retention less internal load.
std::string TermLabel(int term) { return term > 0 ? "Term " + std::to_string(term) : "Net Retention"; }

std::string SegmentBalanceMessage(const Program& program, int q, int term, int s) {
  const std::string what = BalanceQuantityName(program, q) + ", " + TermLabel(term);
  // s > 0 names one segment's value; s 0 names a sum over the segments.
  if (s > 0)
    return "Invalid Segment Balance: Value Not a Finite Number for " + what + " in Segment " + std::to_string(s);
  return "Invalid Segment Balance: Sum Not a Finite Number for " + what;
}

// The first column of a summary line that is not finite, or 0.
int FirstNonFinite(const SummaryLine& line) {
  for (int l = 1; l <= 8; ++l) {
    if (!std::isfinite(line[l])) return l;
  }
  return 0;
}

}  // namespace

std::string NonFiniteListedBalanceMessage(const Program& program) {
  const CaseData& data = program.caseData;
  const int nterms = program.labels.Nterms;
  const ListedBalances listed = BalancesListed(program);
  BalanceTerms w{};
  BalanceTerms x{};
  // One summary sum is kept per listed balance, with water and mass held apart.
  std::array<SummaryNet, 4> waterNets{};
  std::array<SummaryNet, 4> massNets{};
  // Segments are visited in order and balances in list order, so the message names the first value
  // that is not finite: a row's terms before its summary columns, and every segment value before
  // any sum.
  for (int s = 1; s <= data.Nseg; ++s) {
    const bool outlet = data.segments[s].outflowSegment == 0;
    for (int b = 0; b < listed.count; ++b) {
      const ListedBalance& balance = listed.balances[static_cast<std::size_t>(b)];
      const int q = balance.m + 1;
      SegmentBalanceOf(program, s, balance.m, balance.option, w, x);
      // The water row is checked for every balance; the mass row only for balances whose Mass()
      // holds.
      for (int k = 1; k <= nterms; ++k) {
        if (!std::isfinite(w[k])) return SegmentBalanceMessage(program, WaterFlow, k, s);
        if (balance.Mass() && !std::isfinite(x[k])) return SegmentBalanceMessage(program, q, k, s);
      }
      if (balance.water) {
        const SummaryLine line = SummaryLineOf(program, s, w, true);
        if (const int l = FirstNonFinite(line); l > 0) {
          return SegmentBalanceMessage(program, WaterFlow, SummaryColumnTerm(program, l, true), s);
        }
        waterNets[static_cast<std::size_t>(b)].Add(line, outlet);
      }
      if (balance.substance) {
        const SummaryLine line = SummaryLineOf(program, s, x, false);
        if (const int l = FirstNonFinite(line); l > 0) {
          return SegmentBalanceMessage(program, q, SummaryColumnTerm(program, l, false), s);
        }
        massNets[static_cast<std::size_t>(b)].Add(line, outlet);
      }
    }
  }
  // The sums are checked only once every segment value has proved finite.
  for (int b = 0; b < listed.count; ++b) {
    const ListedBalance& balance = listed.balances[static_cast<std::size_t>(b)];
    if (balance.water) {
      if (const int l = FirstNonFinite(waterNets[static_cast<std::size_t>(b)].line); l > 0) {
        return SegmentBalanceMessage(program, WaterFlow, SummaryColumnTerm(program, l, true), 0);
      }
    }
    if (balance.substance) {
      if (const int l = FirstNonFinite(massNets[static_cast<std::size_t>(b)].line); l > 0) {
        return SegmentBalanceMessage(program, balance.m + 1, SummaryColumnTerm(program, l, false), 0);
      }
    }
  }
  // An empty message means every listed value and sum is finite.
  return "";
}

std::string NonFiniteSegmentBalanceMessage(const Program& program) {
  // Far below the 32-bit range every balance is finite: almost every run ends here,
  // without building one. The margin also covers the rounding of each 32-bit sum.
  constexpr double kMargin = 64;
  // FlowSum bounds every water term, and each mass bound multiplies it by that substance's largest
  // concentration.
  const double flows = FlowSum(program);
  double largest = flows;
  for (const ListedBalance& balance : BalancesListed(program)) {
    if (balance.Mass()) largest = std::max(largest, MassSum(program, balance.m, flows));
  }
  // The largest float is about 3.4e38, so any bound below about 5.3e36 returns here at once
  // without building a balance.
  if (kMargin * largest < std::numeric_limits<Real>::max()) return "";
  return NonFiniteListedBalanceMessage(program);
}

// In: the last run's flows and concentrations, the balance-tables option.
// Out: overallBalance, rows WaterFlow (hm3/yr) and the three substances (kg/yr).
// Flows between segments cancel, so only the water body's boundary counts.
void ComputeOverallBalance(Program& program) {
  const CaseData& data = program.caseData;
  auto& b = program.results.overallBalance;
  const int option = data.modelOptions[BalanceTablesOption];
  const double precipitation = data.globalInputs[PrecipitationDepth].mean;
  const double evaporation = data.globalInputs[EvaporationDepth].mean;
  const double storage = data.globalInputs[StorageGain].mean;
  const double period = data.globalInputs[AveragingPeriod].mean;

  // Four rows, water and then substances 1..3 as rows m + 1, with terms 1..19, are all cleared
  // first.
  for (int q = 1; q <= 4; ++q) {
    for (int k = 1; k <= 19; ++k) b[q][k] = 0;
  }

  for (int t = 1; t <= data.Ntrib; ++t) {
    const Tributary& trib = data.tributaries[t];
    const int s = trib.tribSegment;
    // Tributaries that are not attached to a segment are left out of every row.
    if (s <= 0) continue;
    const double flow = trib.flow.mean;
    switch (trib.tribType) {
      case ReservoirOutflow: Add(b[WaterFlow][GaugedOutflow], flow); break;
      case DownstreamBoundary:
        Add(b[WaterFlow][DiffusiveInflow], flow);
        Add(b[WaterFlow][DiffusiveOutflow], flow);
        break;
      case MonitoredInflow: Add(b[WaterFlow][TributaryInflow], flow); break;
      case PointSource: Add(b[WaterFlow][PointSourceInflow], flow); break;
      case NonPointInflow: Add(b[WaterFlow][NonpointSourceInflow], trib.nonPointFlow.mean); break;
      default: break;
    }
    for (int m = 1; m <= 3; ++m) {
      auto& row = b[m + 1];
      const int f = program.labels.substanceMap[m];
      const double cs = BalanceConc(program, s, m, option);
      const double ci = trib.inflowConc[f].mean;
      switch (trib.tribType) {
        // Here a withdrawal always leaves at the balance concentration of its segment, whatever
        // concentration it has of its own.
        case ReservoirOutflow: Add(row[GaugedOutflow], cs * flow); break;
        case DownstreamBoundary:
          Add(row[DiffusiveInflow], ci * flow);
          Add(row[DiffusiveOutflow], cs * flow);
          break;
        case MonitoredInflow: Add(row[TributaryInflow], ci * flow); break;
        case PointSource: Add(row[PointSourceInflow], ci * flow); break;
        case NonPointInflow:
          Add(row[NonpointSourceInflow], trib.nonPointConc[f].mean * static_cast<double>(trib.nonPointFlow.mean));
          break;
        default: break;
      }
    }
  }

  // The only exchanges counted here are those with downstream boundaries; a net of zero writes 0
  // to NetDiffusiveOutflow.
  for (int q = 1; q <= 4; ++q) {
    const double net = static_cast<double>(b[q][DiffusiveInflow]) - b[q][DiffusiveOutflow];
    if (net > 0) {
      b[q][NetDiffusiveInflow] = static_cast<Real>(net);
    } else {
      b[q][NetDiffusiveOutflow] = static_cast<Real>(-net);
    }
  }

  for (int s = 1; s <= data.Nseg; ++s) {
    const Segment& segment = data.segments[s];
    const double area = segment.surfaceArea;
    Add(b[WaterFlow][Precipitation], area * precipitation / period);
    Add(b[WaterFlow][Evaporation], area * evaporation / period);
    Add(b[WaterFlow][StorageIncrease], area * storage / period);
    // Only the outflow of outlet segments leaves the water body.
    if (segment.outflowSegment == 0) {
      const double q = program.results.outflow[s];
      Add(b[WaterFlow][AdvectiveOutflow], q);
      for (int m = 1; m <= 3; ++m) Add(b[m + 1][AdvectiveOutflow], BalanceConc(program, s, m, option) * q);
    }
  }

  // Atmospheric mass uses the area in slot Nseg + 1, one past the last segment, rather than
  // summing the segment areas.
  const double totalArea = data.segments[data.Nseg + 1].surfaceArea;
  for (int m = 1; m <= 3; ++m) {
    auto& row = b[m + 1];
    const int f = program.labels.substanceMap[m];
    row[Precipitation] = static_cast<Real>(data.atmosLoads[f].mean * totalArea);
    for (int s = 1; s <= data.Nseg; ++s) {
      const Segment& segment = data.segments[s];
      const double area = segment.surfaceArea;
      Add(row[StorageIncrease], BalanceConc(program, s, m, option) * area * storage / period);
      Add(row[InternalLoad], segment.internalLoads[f].mean * area * 365.25);
    }
  }

  for (int q = 1; q <= 4; ++q) {
    auto& row = b[q];
    row[ExternalInflow] = static_cast<Real>(static_cast<double>(row[NonpointSourceInflow]) + row[TributaryInflow] +
                                            row[PointSourceInflow]);
    row[TotalOutflow] =
        static_cast<Real>(static_cast<double>(row[AdvectiveOutflow]) + row[GaugedOutflow] + row[NetDiffusiveOutflow]);
    // Unlike SegmentTotals, every row here, water included, adds InternalLoad to total inflow; the
    // water row's InternalLoad stays 0 because only substance rows set it.
    row[TotalInflow] = static_cast<Real>(static_cast<double>(row[Precipitation]) + row[ExternalInflow] +
                                         row[InternalLoad] + row[NetDiffusiveInflow]);
    row[Retention] = static_cast<Real>(static_cast<double>(row[TotalInflow]) - row[TotalOutflow] -
                                       row[StorageIncrease] - row[Evaporation]);
  }
}

}  // namespace engine
