#include "listings/hydraulics.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/run_driver.h"
#include "listing_fixture.h"
#include "workbook/link.h"

namespace {

using namespace casemodel;

constexpr listingtest::ListingSheet kHydraulics{"Hydraulics", "A4"};

// Three segments set by hand after a water balance: "Pool" flows (inflow 50 over a
// cross-section of 12.5: velocity 4, travel time 1), "Stagnant" has no inflow (travel
// time 0, velocity raised to 1), "Flat" has no length (no hydraulics, width and ratio
// 0, but a volume). Dispersion 1000 km2/yr less the numeric 8, times 12.5 / 4 gives
// Pool's exchange of 3100; the others drain out of the water body and exchange nothing.
TEST(Hydraulics, StagnantAndZeroLengthSegmentsAndTotals) {
  testsupport::TestProgram tp;
  kHydraulics.LinkMarkers(*tp);
  CaseData& data = tp->caseData;
  data.title = "Hand built";
  tp->run.caseFile = "hand.lvc";
  data.Nseg = 3;
  data.Ntrib = 0;
  data.modelOptions[DispersionOption] = 2;
  data.coefficients[DispersionFactor].mean = 1;
  const struct {
    const char* name;
    int outflowSegment;
    Real area, depth, length, inflow, mixedDepth;
  } segments[] = {
      {"Pool", 2, 10, 5, 4, 50, 3},
      {"Stagnant", 0, 2, 3, 1, 0, 2},
      {"Flat", 0, 3, 2, 0, 10, 1},
  };
  for (int i = 1; i <= 3; ++i) {
    const auto& s = segments[i - 1];
    Segment& segment = data.segments[i];
    segment.name = s.name;
    segment.outflowSegment = static_cast<Int>(s.outflowSegment);
    segment.surfaceArea = s.area;
    segment.meanDepth = s.depth;
    segment.length = s.length;
    segment.calibrationFactors[DispersionFactor].mean = 1;
    tp->results.inflow[i] = s.inflow;
    tp->results.workMixedDepth[i].mean = s.mixedDepth;
  }
  ASSERT_TRUE(listings::ListHydraulics(*tp));
  EXPECT_EQ(listingtest::Dump(kHydraulics.Sheet(*tp)),
            "A1 | Hand built | bold\n"
            "B1 |  | bold\n"
            "A2 | File: | bold\n"
            "B2 | hand.lvc | bold\n"
            "A4 | <Header_Hydrau>\n"
            "J7 | </Header_Hydrau>\n"
            "A8 | 1 | center\nB8 | Pool\nC8 | 2 | center\nD8 | 50.0 | 0.0\nE8 | 1.0000 | 0.0000\n"
            "F8 | 5.0 | 0.0\nG8 | 4.0 | 0.0\nH8 | 1000.0 | 0.0\nI8 | 8.0 | 0.0\nJ8 | 3100.0 | 0.0\n"
            "A9 | 2 | center\nB9 | Stagnant\nC9 | 0 | center\nD9 | 0.0 | 0.0\nE9 | 0.0000 | 0.0000\n"
            "F9 | 0.0 | 0.0\nG9 | 1.0 | 0.0\nH9 | 1000.0 | 0.0\nI9 | 0.0 | 0.0\nJ9 | 0.0 | 0.0\n"
            "A10 | 3 | center\nB10 | Flat\nC10 | 0 | center\nD10 | 10.0 | 0.0\nE10 | 0.0000 | 0.0000\n"
            "F10 | 0.0 | 0.0\nG10 | 0.0 | 0.0\nH10 | 0.0 | 0.0\nI10 | 0.0 | 0.0\nJ10 | 0.0 | 0.0\n"
            "A12 | <Header_Morpho>\n"
            "I14 | </Header_Morpho>\n"
            "A15 | 1 | center\nB15 | Pool\nC15 | 10.0 | 0.0\nD15 | 5.0 | 0.0\nE15 | 3.0 | 0.0\n"
            "F15 | 4.0 | 0.0\nG15 | 50.0 | 0.0\nH15 | 2.5 | 0.0\nI15 | 1.6 | 0.0\n"
            "A16 | 2 | center\nB16 | Stagnant\nC16 | 2.0 | 0.0\nD16 | 3.0 | 0.0\nE16 | 2.0 | 0.0\n"
            "F16 | 1.0 | 0.0\nG16 | 6.0 | 0.0\nH16 | 2.0 | 0.0\nI16 | 0.5 | 0.0\n"
            "A17 | 3 | center\nB17 | Flat\nC17 | 3.0 | 0.0\nD17 | 2.0 | 0.0\nE17 | 1.0 | 0.0\n"
            "F17 | 0.0 | 0.0\nG17 | 6.0 | 0.0\nH17 | 0.0 | 0.0\nI17 | 0.0 | 0.0\n"
            "A18 | Totals\nC18 | 15.0 | 0.0\nD18 | 4.1 | 0.0\nG18 | 62.0 | 0.0\n");

  // A water body of no area has no mean depth.
  for (int i = 1; i <= 3; ++i) data.segments[i].surfaceArea = 0;
  ASSERT_TRUE(listings::ListHydraulics(*tp));
  EXPECT_EQ(kHydraulics.Sheet(*tp).Range("D18").Text(), "0.0");
}

// Hydraulics need no tributaries: the segments are listed with the inflow that the
// water balance gives from precipitation alone.
TEST(Hydraulics, CaseWithoutTributariesIsListed) {
  testsupport::TestProgram tp;
  kHydraulics.LinkMarkers(*tp);
  listingtest::ReadFixtureCase(*tp, "chain_one.lvc");
  tp->caseData.Ntrib = 0;
  tp->caseData.globalInputs[EvaporationDepth].mean = 0;
  tp->caseData.globalInputs[StorageGain].mean = 0;
  // Without inflow loads the responses have no nutrients to work from.
  tp->caseData.modelOptions[ChlorophyllOption] = 0;
  tp->caseData.modelOptions[TransparencyOption] = 0;
  engine::RunModel(*tp);
  ASSERT_EQ(tp->resultsValid, 1) << tp->log.messageText;
  ASSERT_TRUE(listings::ListHydraulics(*tp));
  EXPECT_EQ(kHydraulics.Sheet(*tp).Range("B8").Text(), "Whole Lake");
  EXPECT_EQ(kHydraulics.Sheet(*tp).Range("D8").Text(), "9.0");  // 10 km2 x 0.9 m/yr
  EXPECT_EQ(kHydraulics.Sheet(*tp).Range("A10").Text(), "<Header_Morpho>");
}

}  // namespace
