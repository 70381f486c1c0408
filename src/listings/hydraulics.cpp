#include "listings/hydraulics.h"

#include "case/helpers.h"
#include "engine/hydraulics.h"
#include "listings/listing_kit.h"

namespace listings {

using namespace casemodel;

namespace {

// One line per segment: inflow, residence time, overflow rate, velocity, dispersion
// and the exchange flow, all recomputed from the last water balance.
void ListSegmentHydraulics(Listing& listing) {
  Program& program = listing.program();
  const CaseData& data = program.caseData;
  for (int i = 1; i <= data.Nseg; ++i) {
    const Segment& segment = data.segments[i];
    listing.AddRows(1);
    const engine::SegmentHydraulics h = engine::ComputeSegmentHydraulics(program, i);
    listing.Put(0, i, "", Align::Center);
    listing.PutText(1, segment.name);
    listing.Put(2, static_cast<int>(segment.outflowSegment), "", Align::Center);
    listing.Put(3, program.results.inflow[i], "0.0");
    listing.Put(4, h.travelTime, "0.0000");
    listing.Put(5, h.overflowRate, "0.0");
    listing.Put(6, h.velocity, "0.0");
    listing.Put(7, h.dispersion, "0.0");
    listing.Put(8, h.numericDispersion, "0.0");
    listing.Put(9, h.dispersiveExchange, "0.0");
  }
}

// One line per segment of its geometry, then the water body's area, mean depth and
// volume.
void ListMorphometry(Listing& listing) {
  const Program& program = listing.program();
  const CaseData& data = program.caseData;
  double areaSum = 0;
  double volumeSum = 0;
  for (int i = 1; i <= data.Nseg; ++i) {
    const Segment& segment = data.segments[i];
    listing.AddRows(1);
    const Real A = segment.surfaceArea;
    const Real z = segment.meanDepth;
    const Real L = segment.length;
    const double volume = static_cast<double>(z) * A;  // m x km2 = hm3
    const double width = SafeDivide(A, L);
    const double ratio = SafeDivide(L, width);
    areaSum += A;
    volumeSum += volume;
    listing.Put(0, i, "", Align::Center);
    listing.PutText(1, segment.name);
    listing.Put(2, A, "0.0");
    listing.Put(3, z, "0.0");
    listing.Put(4, program.results.workMixedDepth[i].mean, "0.0");
    listing.Put(5, L, "0.0");
    listing.Put(6, volume, "0.0");
    listing.Put(7, width, "0.0");
    listing.Put(8, ratio, "0.0");
  }
  listing.AddRows(1);
  listing.PutText(0, "Totals");
  listing.Put(2, areaSum, "0.0");
  listing.Put(6, volumeSum, "0.0");
  listing.Put(3, SafeDivide(volumeSum, areaSum), "0.0");
}

}  // namespace

// In: the segments and the last valid run's water balance. Out: the sheet
// "Hydraulics", its hydraulics table and its morphometry table with totals. Segments
// need no tributaries to have hydraulics, so every case is listed.
bool ListHydraulics(Program& program) {
  auto listing = Listing::Start(program, "Hydraulics", "A4");
  if (!listing) return false;
  listing->PasteHeader("Header_Hydrau", 0);
  listing->SetRow(3);
  ListSegmentHydraulics(*listing);

  listing->AddRows(2);
  listing->PasteHeader("Header_Morpho", listing->Row());
  listing->AddRows(2);
  ListMorphometry(*listing);
  return true;
}

}  // namespace listings
