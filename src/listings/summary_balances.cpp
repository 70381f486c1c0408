#include "listings/summary_balances.h"

#include <string>

#include "engine/balance_tables.h"
#include "listings/listing_kit.h"

namespace listings {

using namespace casemodel;

namespace {

void PutColumns(Listing& listing, const engine::SummaryLine& v) {
  for (int l = 1; l <= 8; ++l) listing.Put(l + 1, v[l], "0");
}

// The water table of balance (water) or its substance's table: one line per segment
// and the "Net" line of the whole water body.
void ListTable(Listing& listing, const engine::ListedBalance& balance, bool water) {
  Program& program = listing.program();
  const CaseData& data = program.caseData;
  LabelTables& labels = program.labels;
  const ModelResults& results = program.results;

  // The last column is evaporation for water, net retention for a substance.
  labels.summaryTermOrder[8] = water ? Evaporation : Retention;
  if (water) {
    listing.AddRows(1);
    listing.PasteHeader("Header_Wbal", listing.Row());
    listing.Put(5, data.globalInputs[AveragingPeriod].mean);
  } else {
    listing.AddRows(2);
    listing.PasteHeader("Header_Mbal", listing.Row());
    listing.PutText(8, labels.substanceNames[labels.substanceMap[balance.m]]);
    listing.PutText(3, ObsPredLabel(labels, balance.option));
  }
  listing.AddRows(2);

  engine::SummaryNet net;
  for (int i = 1; i <= data.Nseg; ++i) {
    const Segment& segment = data.segments[i];
    engine::ComputeSegmentBalance(program, i, balance.m, balance.option);
    const engine::SummaryLine v =
        engine::SummaryLineOf(program, i, water ? results.waterTerms : results.massTerms, water);
    net.Add(v, segment.outflowSegment == 0);
    listing.AddRows(1);
    listing.Put(0, i, "", Align::Center);
    listing.PutText(1, segment.name);
    PutColumns(listing, v);
  }

  listing.AddRows(1);
  listing.PutText(0, "Net");
  PutColumns(listing, net.line);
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
  const engine::ListedBalances listed = engine::BalancesListed(program);
  for (const engine::ListedBalance& balance : listed) {
    if (balance.water) ListTable(*listing, balance, true);
  }
  for (const engine::ListedBalance& balance : listed) {
    if (balance.substance) ListTable(*listing, balance, false);
  }
  return true;
}

}  // namespace listings
