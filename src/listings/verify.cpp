#include "listings/verify.h"

#include "case/helpers.h"
#include "engine/balance_tables.h"
#include "listings/listing_kit.h"

namespace listings {

using namespace casemodel;

// In: the last valid run. Out: the sheet "verify", one line per segment with the water
// and the substance it retains against its total inflow, from the verified balance of
// the listed ones: at predictions only, so that it checks the solution rather than the
// observations. Unlike the balance listings it needs no tributaries.
bool ListVerify(Program& program) {
  const CaseData& data = program.caseData;
  const engine::ListedBalance verified = engine::BalancesListed(program).Verified();
  const int m = verified.m;
  auto listing = Listing::Start(program, "verify", "A4");
  if (!listing) return false;
  listing->PasteHeader("header_verify", 0);
  listing->PutText(4, program.labels.substanceNames[m]);

  const auto& water = program.results.waterTerms;
  const auto& mass = program.results.massTerms;
  listing->AddRows(2);
  for (int s = 1; s <= data.Nseg; ++s) {
    engine::ComputeSegmentBalance(program, s, m, verified.option);
    listing->AddRows(1);
    listing->Put(0, s, "", Align::Center);
    listing->PutText(1, data.segments[s].name);
    listing->Put(2, water[TotalInflow], "0");
    listing->Put(3, water[Retention], "0");
    listing->Put(4, SafeDivide(water[Retention], water[TotalInflow]), "0.0%");
    listing->Put(5, mass[TotalInflow], "0");
    listing->Put(6, mass[Retention], "0");
    listing->Put(7, SafeDivide(mass[Retention], mass[TotalInflow]), "0.0%");
    listing->Put(8, program.results.outflow[s], "0");
  }
  return true;
}

}  // namespace listings
