#include "listings/segment_balances.h"

#include <gtest/gtest.h>

#include <string>

#include "listing_fixture.h"
#include "workbook/link.h"

namespace {

using namespace casemodel;

constexpr listingtest::ListingSheet kSegmentBalances{"Segment Balances", "A4"};

// The top row of the marker block of that substance and segment number.
int BlockRow(Program& program, const std::string& substance, const std::string& segment) {
  for (int row : kSegmentBalances.Rows(program, "<Header_segbal>")) {
    if (kSegmentBalances.Shown(program, row, 2) == substance && kSegmentBalances.Shown(program, row, 5) == segment) {
      return row;
    }
  }
  return -1;
}

// The withdrawal "Town Intake" of Dam Basin has its own total P of 50 mg/m3, the basin
// an observed 35. Its line shows the concentration of the water it draws; the balance
// lets that water leave at the withdrawal's own concentration unless the balances take
// predictions only, and then both are the basin's prediction.
TEST(SegmentBalances, WithdrawalLineTakesTheSegmentConcentration) {
  const struct {
    int option;
    const char* lineConc;
    const char* gaugedConc;
  } cases[] = {
      {0, "35", "50"}, {1, nullptr, nullptr},  // both the basin's prediction, as its advective outflow shows
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    testsupport::TestProgram tp;
    kSegmentBalances.LinkMarkers(*tp);
    listingtest::RunFixtureCase(tp, "chain.lvc");
    tp->caseData.modelOptions[BalanceTablesOption] = static_cast<Int>(c.option);
    ASSERT_TRUE(listings::ListSegmentBalances(*tp));

    const int block = BlockRow(*tp, "TOTAL P", "3");
    ASSERT_GT(block, 0);
    const int intake = block + 3;
    const int gauged = kSegmentBalances.FindRow(*tp, "GAUGED OUTFLOW", block);
    const int advective = kSegmentBalances.FindRow(*tp, "ADVECTIVE OUTFLOW", block);
    ASSERT_GT(gauged, intake);
    ASSERT_GT(advective, gauged);
    const std::string basin = kSegmentBalances.Shown(*tp, advective, 7);
    EXPECT_EQ(kSegmentBalances.Shown(*tp, intake, 2), "Town Intake");
    EXPECT_EQ(kSegmentBalances.Shown(*tp, intake, 3), "8.0");
    EXPECT_EQ(kSegmentBalances.Shown(*tp, gauged, 3), "8.0");
    EXPECT_EQ(kSegmentBalances.Shown(*tp, intake, 7), c.lineConc ? c.lineConc : basin);
    EXPECT_EQ(kSegmentBalances.Shown(*tp, gauged, 7), c.gaugedConc ? c.gaugedConc : basin);
    if (c.option == 1) {
      EXPECT_NE(basin, "35");
    }
  }
}

// Option 11 is not limited by any check: a code beyond the two labels shows no label.
TEST(SegmentBalances, TitleNamesTheBalanceConcentration) {
  const struct {
    int code;
    const char* title;
  } cases[] = {
      {0, "Segment Mass Balance Based Upon Observed Concentrations"},
      {1, "Segment Mass Balance Based Upon Predicted Concentrations"},
      {2, "Segment Mass Balance Based Upon  Concentrations"},
      {7, "Segment Mass Balance Based Upon  Concentrations"},
      {-1, "Segment Mass Balance Based Upon  Concentrations"},
  };
  testsupport::TestProgram tp;
  kSegmentBalances.LinkMarkers(*tp);
  listingtest::RunFixtureCase(tp, "chain_one.lvc");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    tp->caseData.modelOptions[BalanceTablesOption] = static_cast<Int>(c.code);
    ASSERT_TRUE(listings::ListSegmentBalances(*tp));
    EXPECT_EQ(kSegmentBalances.Shown(*tp, 0, 0), c.title);
    EXPECT_TRUE(kSegmentBalances.Sheet(*tp).Range("A4").Bold());
  }
}

TEST(SegmentBalances, NoSubstanceModelledLeavesTheTitleOnly) {
  testsupport::TestProgram tp;
  kSegmentBalances.LinkMarkers(*tp);
  listingtest::RunFixtureCase(tp, "chain.lvc");
  for (int m = Conservative; m <= Nitrogen; ++m) tp->caseData.modelOptions[m] = 0;
  ASSERT_TRUE(listings::ListSegmentBalances(*tp));
  EXPECT_EQ(listingtest::Dump(kSegmentBalances.Sheet(*tp)),
            "A1 | Chain of three basins | bold\n"
            "B1 |  | bold\n"
            "A2 | File: | bold\n"
            "B2 | chain.lvc | bold\n"
            "A4 | Segment Mass Balance Based Upon Observed Concentrations | bold\n");
}

// Without tributaries there is nothing to balance: the sheet is not even started, so
// whatever it held stays.
TEST(SegmentBalances, NoTributariesStartsNoSheet) {
  testsupport::TestProgram tp;
  kSegmentBalances.LinkMarkers(*tp);
  listingtest::RunFixtureCase(tp, "chain_one.lvc");
  auto sheet = workbook::Link(*tp).wkB()->Sheet("Segment Balances");
  sheet->Range("C9").SetValue("left over");
  tp->caseData.Ntrib = 0;
  EXPECT_FALSE(listings::ListSegmentBalances(*tp));
  EXPECT_EQ(listingtest::Dump(*sheet), "C9 | left over\n");
}

}  // namespace
