#include "listings/summary_balances.h"

#include <array>
#include <string>

#include "case/helpers.h"
#include "engine/balance_tables.h"
#include "listings/listing_kit.h"

namespace listings {

using namespace casemodel;

namespace {

// Eight columns of one table, by line value v(1..8).
using Columns = std::array<Real, 9>;

void PutColumns(Listing& listing, const Columns& v) {
  for (int l = 1; l <= 8; ++l) listing.Put(l + 1, v[l], "0");
}

// q = 0 the water table, else the table of ModelSubstance q: one line per segment and
// the "Net" line of the whole water body.
void ListTable(Listing& listing, int q) {
  Program& program = listing.program();
  const CaseData& data = program.caseData;
  LabelTables& labels = program.labels;
  const ModelResults& results = program.results;
  const int option = data.modelOptions[BalanceTablesOption];
  const bool water = q == 0;

  // The last column is evaporation for water, net retention for a substance.
  labels.summaryTermOrder[8] = water ? Evaporation : Retention;
  if (water) {
    listing.AddRows(1);
    listing.PasteHeader("Header_Wbal", listing.Row());
    listing.Put(5, data.globalInputs[AveragingPeriod].mean);
  } else {
    listing.AddRows(2);
    listing.PasteHeader("Header_Mbal", listing.Row());
    listing.PutText(8, labels.substanceNames[labels.substanceMap[q]]);
    listing.PutText(3, ObsPredLabel(labels, option));
  }
  listing.AddRows(2);

  Columns total{};
  for (int i = 1; i <= data.Nseg; ++i) {
    const Segment& segment = data.segments[i];
    // Water takes its terms from the conservative substance's balance.
    engine::ComputeSegmentBalance(program, i, static_cast<int>(Max(q, 1)), option);
    const auto& terms = water ? results.waterTerms : results.massTerms;
    Columns v{};
    for (int l = 1; l <= 8; ++l) v[l] = terms[labels.summaryTermOrder[l]];
    if (water) {
      v[7] = results.dispersiveExchange[i];
    } else {
      const auto& x = results.massTerms;
      v[8] = static_cast<Real>(static_cast<double>(x[Retention]) - x[InternalLoad]);
      v[7] = static_cast<Real>(static_cast<double>(x[NetDiffusiveOutflow]) - x[NetDiffusiveInflow]);
    }
    // Advective outflow reaches the whole water body's balance only where it leaves it.
    for (int l = 1; l <= 8; ++l) {
      if (l != 5 || segment.outflowSegment == 0) total[l] = static_cast<Real>(static_cast<double>(total[l]) + v[l]);
    }
    listing.AddRows(1);
    listing.Put(0, i, "", Align::Center);
    listing.PutText(1, segment.name);
    PutColumns(listing, v);
  }

  // Advection and exchange between segments cancel over the whole water body.
  total[3] = 0;
  total[7] = 0;
  listing.AddRows(1);
  listing.PutText(0, "Net");
  PutColumns(listing, total);
}

}  // namespace

// In: the last valid run and the case's tributaries. Out: the sheet "Summary Balances",
// a water table and one table per modelled substance of every segment's main balance
// terms, each closed by a "Net" line. Leaves the summary order's last entry as the last
// table set it. A case without tributaries has no balances: no sheet is started.
bool ListSummaryBalances(Program& program) {
  const CaseData& data = program.caseData;
  if (data.Ntrib <= 0) return false;
  auto listing = Listing::Start(program, "Summary Balances", "A3");
  if (!listing) return false;
  ListTable(*listing, 0);
  for (int q = Conservative; q <= Nitrogen; ++q) {
    if (data.modelOptions[q] > 0) ListTable(*listing, q);
  }
  return true;
}

}  // namespace listings
