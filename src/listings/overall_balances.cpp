#include "listings/overall_balances.h"

#include <array>
#include <cmath>
#include <string>

#include "case/helpers.h"
#include "engine/balance_tables.h"
#include "listings/listing_kit.h"

namespace listings {

using namespace casemodel;

namespace {

// Drainage area (km2) behind each balance term, for the runoff and export columns.
using TermAreas = std::array<Real, TermSlots>;

// The balance term a tributary's water and load belong to.
int TributaryTerm(const Tributary& trib) {
  return trib.tribType == ReservoirOutflow ? GaugedOutflow : trib.tribType + 15;
}

void PutTributaryKey(Listing& listing, int t, const Tributary& trib) {
  listing.Put(0, t, "", Align::Center);
  listing.Put(1, static_cast<int>(trib.tribType), "", Align::Center);
  listing.Put(2, static_cast<int>(trib.tribSegment), "", Align::Center);
  listing.PutText(3, trib.name);
}

// One line per flowing tributary, also one on segment 0: what the user entered, whether
// or not the model takes it in. Fills the tributary terms' areas on the way.
void ListTributaryFlows(Listing& listing, TermAreas& termArea) {
  const CaseData& data = listing.program().caseData;
  for (int t = 1; t <= data.Ntrib; ++t) {
    const Tributary& trib = data.tributaries[t];
    if (trib.tribType > ReservoirOutflow) continue;
    const int k = TributaryTerm(trib);
    termArea[k] = static_cast<Real>(static_cast<double>(termArea[k]) + trib.drainageArea);
    const MeanCv flow = trib.tribType == NonPointInflow ? trib.nonPointFlow : trib.flow;
    const double Q = flow.mean;
    const double runoff = SafeDivide(Q, trib.drainageArea);
    const double V = (Q * flow.cv) * (Q * flow.cv);
    if (!(Q > 0)) continue;
    listing.AddRows(1);
    PutTributaryKey(listing, t, trib);
    if (trib.drainageArea > 0) listing.Put(4, trib.drainageArea, "0.0");
    listing.Put(5, flow.mean, "0.0");
    listing.Put(6, V, "0.00E+00");
    listing.Put(7, flow.cv, "0.00");
    if (runoff > 0) listing.Put(8, runoff, "0.00");
  }
}

// The areas of the summed terms; outflow drains what flows in, less what is withdrawn.
void SumTermAreas(const CaseData& data, TermAreas& termArea) {
  auto sum = [](double a, double b) { return static_cast<Real>(a + b); };
  termArea[ExternalInflow] =
      sum(sum(termArea[TributaryInflow], termArea[NonpointSourceInflow]), termArea[PointSourceInflow]);
  termArea[Precipitation] = data.segments[data.Nseg + 1].surfaceArea;
  termArea[TotalInflow] = sum(termArea[ExternalInflow], termArea[Precipitation]);
  termArea[AdvectiveOutflow] = sum(termArea[TotalInflow], -static_cast<double>(termArea[GaugedOutflow]));
  termArea[TotalOutflow] = termArea[TotalInflow];
  termArea[Retention] = 0;
}

void ListWaterTerms(Listing& listing, const TermAreas& termArea) {
  const Program& program = listing.program();
  const LabelTables& labels = program.labels;
  const auto& balance = program.results.overallBalance[WaterFlow];
  const auto& variance = program.results.overallBalanceVariance[WaterFlow];
  for (int j = 1; j <= labels.NoverallTerms; ++j) {
    const int k = labels.overallTermOrder[j];
    const Real Qk = balance[k];
    if (k == Retention || k == InternalLoad || Qk == 0) continue;
    const double runoff = SafeDivide(Qk, termArea[k]);
    const double cv = Min(SafeDivide(std::sqrt(variance[k]), std::fabs(Qk)), 9.99);
    listing.AddRows(1);
    listing.PutText(0, labels.balanceTermNames[k]);
    if (termArea[k] > 0) listing.Put(4, termArea[k], "0.0");
    listing.Put(5, Qk, "0.0");
    listing.Put(6, variance[k], "0.00E+00");
    listing.Put(7, cv, "0.00");
    if (runoff > 0) listing.Put(8, runoff, "0.00");
  }
}

// The load of each tributary that enters a segment, its share of the total inflow load
// and of its variance. A withdrawal leaves at the concentration of its segment.
void ListTributaryLoads(Listing& listing, int m, double Win, double VWin) {
  const Program& program = listing.program();
  const CaseData& data = program.caseData;
  const int f = program.labels.substanceMap[m];
  const int option = data.modelOptions[BalanceTablesOption];
  for (int t = 1; t <= data.Ntrib; ++t) {
    const Tributary& trib = data.tributaries[t];
    if (trib.tribType > ReservoirOutflow || trib.tribSegment < 1) continue;
    const bool withdrawal = trib.tribType == ReservoirOutflow;
    double C = trib.inflowConc[f].mean;
    double cvC = trib.inflowConc[f].cv;
    double Q = trib.flow.mean;
    double cvQ = trib.flow.cv;
    if (trib.tribType == NonPointInflow) {
      C = trib.nonPointConc[f].mean;
      cvC = trib.nonPointConc[f].cv;
      Q = trib.nonPointFlow.mean;
      cvQ = trib.nonPointFlow.cv;
    } else if (withdrawal) {
      const int s = trib.tribSegment;
      C = engine::SelectBalanceConcentration(data.segments[s].observed[m].mean, program.results.predicted[s][m],
                                             option);
      cvC = SafeDivide(std::sqrt(program.results.predictedVariance[s][m]), C);
    }
    const double W = Q * C;
    const double V = W * W * (cvC * cvC + cvQ * cvQ);
    const double exportRate = SafeDivide(W, trib.drainageArea);
    const double share = SafeDivide(W, Win);
    const double varianceShare = SafeDivide(V, VWin);
    if (!(W > 0)) continue;
    listing.AddRows(1);
    PutTributaryKey(listing, t, trib);
    listing.Put(4, W, "0.0");
    if (share > 0 && !withdrawal) listing.Put(5, share, "0.0%");
    listing.Put(6, V, "0.00E+00");
    if (varianceShare > 0 && !withdrawal) listing.Put(7, varianceShare, "0.0%");
    listing.Put(8, SafeDivide(std::sqrt(V), W), "0.00");
    if (C > 0) listing.Put(9, C, "0.0");
    if (exportRate > 0) listing.Put(10, exportRate, "0.0");
  }
}

// Only the inflow terms have a share of the inflow load's variance.
bool IsInflowTerm(int k) {
  return k <= ExternalInflow || k == TotalInflow || k == NetDiffusiveInflow || k >= InternalLoad;
}

void ListMassTerms(Listing& listing, int m, const TermAreas& termArea, double Win, double VWin) {
  const Program& program = listing.program();
  const LabelTables& labels = program.labels;
  const auto& balance = program.results.overallBalance;
  const auto& variance = program.results.overallBalanceVariance[m + 1];
  for (int j = 1; j <= labels.NoverallTerms; ++j) {
    const int k = labels.overallTermOrder[j];
    const Real Wk = balance[m + 1][k];
    if (Wk == 0 || k == Evaporation) continue;
    // Retention and internal load carry no water to take a concentration from.
    const bool noWater = k == Retention || k == InternalLoad;
    const double C = noWater ? 0.0 : SafeDivide(Wk, balance[WaterFlow][k]);
    const double exportRate = noWater ? 0.0 : SafeDivide(Wk, termArea[k]);
    const double cv = Min(SafeDivide(std::sqrt(variance[k]), std::fabs(Wk)), 9.999);
    const double share = SafeDivide(Wk, Win);
    const double varianceShare = IsInflowTerm(k) ? SafeDivide(variance[k], VWin) : 0.0;
    listing.AddRows(1);
    listing.PutText(0, labels.balanceTermNames[k]);
    listing.Put(4, Wk, "0.0");
    if (share > 0) listing.Put(5, share, "0.0%");
    listing.Put(6, variance[k], "0.00E+00");
    if (varianceShare > 0) listing.Put(7, varianceShare, "0.0%");
    listing.Put(8, cv, "0.00");
    if (C > 0) listing.Put(9, C, "0.0");
    if (exportRate > 0) listing.Put(10, exportRate, "0.0");
  }
}

// Overflow rate, residence times, turnover and retention of the whole water body, two
// columns of label and value three lines high; listRow ends on the last line.
void ListWaterBodySummary(Listing& listing, int m, double Win) {
  const Program& program = listing.program();
  const CaseData& data = program.caseData;
  const auto& balance = program.results.overallBalance;
  const Segment& whole = data.segments[data.Nseg + 1];
  const double A = whole.surfaceArea;  // km2
  const double z = whole.meanDepth;    // m
  const double qs = A > 0 ? Max((balance[WaterFlow][TotalInflow] - balance[WaterFlow][Evaporation]) / A, 0) : 0.0;
  const double residenceTime = qs > 0 ? z / qs : 0.0;
  const double Cr = engine::SelectBalanceConcentration(
      whole.observed[m].mean, program.results.predicted[data.Nseg + 1][m], data.modelOptions[BalanceTablesOption]);
  // km2 x m x mg/m3 = kg in the water body, over kg/yr.
  const double nutrientTime = SafeDivide(A * z * Cr, Win);
  const double turnover = SafeDivide(data.globalInputs[AveragingPeriod].mean, nutrientTime);
  const double retention = SafeDivide(balance[m + 1][Retention], Win);

  listing.AddRows(2);
  listing.PutText(1, "Overflow Rate (m/yr)");
  listing.Put(4, qs, "0.0");
  listing.AddRows(1);
  listing.PutText(1, "Hydraulic Resid. Time (yrs)");
  listing.Put(4, residenceTime, "0.0000");
  listing.AddRows(1);
  listing.PutText(1, "Reservoir Conc (mg/m3)");
  listing.Put(4, Cr, "0");
  listing.AddRows(-2);
  listing.PutText(6, "Nutrient Resid. Time (yrs)");
  listing.Put(9, nutrientTime, "0.0000");
  listing.AddRows(1);
  listing.PutText(6, "Turnover Ratio");
  listing.Put(9, turnover, "0.0");
  listing.AddRows(1);
  listing.PutText(6, "Retention Coef.");
  listing.Put(9, retention, "0.000");
}

void ListSubstance(Listing& listing, int m, const TermAreas& termArea) {
  const Program& program = listing.program();
  const LabelTables& labels = program.labels;
  listing.AddRows(3);
  listing.PasteHeader("Header_Gross", listing.Row());
  listing.PutText(4, ObsPredLabel(labels, program.caseData.modelOptions[BalanceTablesOption]));
  listing.Cell(4, 1).SetValue(labels.substanceNames[labels.substanceMap[m]]);
  listing.NamePart(labels.substanceNames[labels.substanceMap[m]]);
  listing.HeadColumns(listing.Row() + 2, listing.Row() + 3);
  listing.AddRows(3);
  const Real Win = program.results.overallBalance[m + 1][TotalInflow];
  const Real VWin = program.results.overallBalanceVariance[m + 1][TotalInflow];
  ListTributaryLoads(listing, m, Win, VWin);
  ListMassTerms(listing, m, termArea, Win, VWin);
  // The summary's values stand beside their own labels, under no column heading.
  listing.EndHeadings();
  ListWaterBodySummary(listing, m, Win);
}

}  // namespace

// In: the last valid run and the case's tributaries. Out: the sheet "Overall Balances",
// the water balance of the whole water body and the gross balance of each modelled
// substance, each by tributary and by term; overallBalance is refreshed first. A case
// without tributaries has no balances: no sheet is started.
bool ListOverallBalances(Program& program) {
  const CaseData& data = program.caseData;
  if (data.Ntrib < 1) return false;
  engine::ComputeOverallBalance(program);
  auto listing = Listing::Start(program, "Overall Balances", "A4");
  if (!listing) return false;

  listing->PasteHeader("Header_gwbal", 0);
  listing->Cell(7, 2).SetValue(data.globalInputs[AveragingPeriod].mean);
  listing->HeadColumns(3, 4);
  listing->SetRow(4);
  TermAreas termArea{};
  ListTributaryFlows(*listing, termArea);
  SumTermAreas(data, termArea);
  ListWaterTerms(*listing, termArea);

  for (int m = Conservative; m <= Nitrogen; ++m) {
    if (data.modelOptions[m] > 0) ListSubstance(*listing, m, termArea);
  }
  return true;
}

}  // namespace listings
