#include "listings/segment_balances.h"

#include <string>

#include "case/helpers.h"
#include "engine/balance_tables.h"
#include "engine/hydraulics.h"
#include "listings/listing_kit.h"

namespace listings {

using namespace casemodel;

namespace {

// The tributaries that enter or leave segment i, each with its flow and load and their
// shares of the segment's total inflow. Downstream boundaries (type 5) are no inflow.
void ListTributaries(Listing& listing, int i, int m, int option, double Qin, double Win) {
  const Program& program = listing.program();
  const CaseData& data = program.caseData;
  const int f = program.labels.substanceMap[m];
  for (int t = 1; t <= data.Ntrib; ++t) {
    const Tributary& trib = data.tributaries[t];
    if (trib.tribType > ReservoirOutflow || trib.tribSegment != i) continue;
    Real C = trib.inflowConc[f].mean;
    Real Q = trib.flow.mean;
    if (trib.tribType == NonPointInflow) {
      C = trib.nonPointConc[f].mean;
      Q = trib.nonPointFlow.mean;
    } else if (trib.tribType == ReservoirOutflow) {
      // A withdrawal is shown at the concentration of the water it draws, even where
      // the balance itself takes its own concentration.
      C = static_cast<Real>(engine::SelectBalanceConcentration(data.segments[i].observed[m].mean,
                                                               program.results.predicted[i][m], option));
    }
    const double W = static_cast<double>(C) * Q;
    if (!(W > 0)) continue;
    listing.AddRows(1);
    listing.Put(0, t, "", Align::Center);
    listing.Put(1, static_cast<int>(trib.tribType), "", Align::Center);
    listing.PutText(2, trib.name);
    listing.Put(3, Q, "0.0");
    listing.Put(4, SafeDivide(Q, Qin), "0.0%");
    listing.Put(5, W, "0.0");
    listing.Put(6, SafeDivide(W, Win), "0.0%");
    if (C > 0) listing.Put(7, C, "0");
  }
}

// The balance terms in the segment order; the last entry (retention) always shows.
void ListTerms(Listing& listing, double Qin, double Win) {
  const Program& program = listing.program();
  const LabelTables& labels = program.labels;
  const auto& water = program.results.waterTerms;
  const auto& mass = program.results.massTerms;
  for (int j = 1; j <= labels.NsegmentTerms; ++j) {
    const int k = labels.segmentTermOrder[j];
    if (mass[k] == 0 && water[k] == 0 && j != labels.NsegmentTerms) continue;
    // Retention and internal load have no water flow of their own to divide by.
    const double C = (k == Retention || k == InternalLoad) ? 0.0 : SafeDivide(mass[k], water[k]);
    listing.AddRows(1);
    listing.PutText(0, labels.balanceTermNames[k]);
    listing.Put(3, water[k], "0.0");
    listing.Put(4, SafeDivide(water[k], Qin), "0.0%");
    listing.Put(5, mass[k], "0.0");
    listing.Put(6, SafeDivide(mass[k], Win), "0.0%");
    if (C > 0) listing.Put(7, C, "0");
  }
}

// One block: heading, tributary lines, term lines and the segment's hydraulic summary.
void ListBlock(Listing& listing, int i, int m, int option) {
  Program& program = listing.program();
  const Segment& segment = program.caseData.segments[i];
  engine::ComputeSegmentBalance(program, i, m, option);

  listing.AddRows(2);
  listing.PasteHeader("Header_segbal", listing.Row());
  listing.PutText(2, program.labels.substanceNames[program.labels.substanceMap[m]]);
  listing.Put(5, i, "", Align::Center);
  listing.PutText(6, segment.name);

  listing.AddRows(2);
  const double Qin = program.results.waterTerms[TotalInflow];
  const double Win = program.results.massTerms[TotalInflow];
  ListTributaries(listing, i, m, option, Qin, Win);
  ListTerms(listing, Qin, Win);

  const engine::SegmentHydraulics hydraulics = engine::ComputeSegmentHydraulics(program, i);
  listing.AddRows(2);
  listing.PutText(0, "Hyd. Residence Time =");
  listing.Put(3, hydraulics.travelTime, "0.0000");
  listing.PutText(4, " yrs");
  listing.AddRows(1);
  listing.PutText(0, "Overflow Rate =");
  listing.Put(3, hydraulics.overflowRate, "0.0");
  listing.PutText(4, " m/yr");
  listing.AddRows(1);
  listing.PutText(0, "Mean Depth =");
  listing.Put(3, segment.meanDepth, "0.0");
  listing.PutText(4, " m");
}

}  // namespace

// In: the last valid run, the case's tributaries and the balance-tables option. Out:
// the sheet "Segment Balances", one block per segment and modelled substance. A case
// without tributaries has no balances: no sheet is started.
bool ListSegmentBalances(Program& program) {
  const CaseData& data = program.caseData;
  if (data.Ntrib <= 0) return false;
  auto listing = Listing::Start(program, "Segment Balances", "A4");
  if (!listing) return false;
  const int option = data.modelOptions[BalanceTablesOption];

  listing->PutText(0, "Segment Mass Balance Based Upon " + ObsPredLabel(program.labels, option) + " Concentrations");
  listing->Cell(0).SetBold(true);
  const engine::ListedBalances listed = engine::BalancesListed(program);
  for (int i = 1; i <= data.Nseg; ++i) {
    for (const engine::ListedBalance& balance : listed) {
      if (balance.substance) ListBlock(*listing, i, balance.m, balance.option);
    }
  }
  return true;
}

}  // namespace listings
