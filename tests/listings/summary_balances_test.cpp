#include "listings/summary_balances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/run_driver.h"
#include "listing_fixture.h"
#include "workbook/link.h"

namespace {

using namespace casemodel;

constexpr listingtest::ListingSheet kSummary{"Summary Balances", "A3"};

// The "Net" line of each table: sums of the segment lines, with the advective outflow
// only of segments that drain out of the water body, and no advective inflow or
// exchange, which stay between segments.
TEST(SummaryBalances, NetLineSumsWhatCrossesTheWaterBodyBoundary) {
  for (const char* name : {"chain.lvc", "chain_one.lvc"}) {
    SCOPED_TRACE(name);
    testsupport::TestProgram tp;
    kSummary.LinkMarkers(*tp);
    listingtest::RunFixtureCase(tp, name);
    ASSERT_TRUE(listings::ListSummaryBalances(*tp));
    const int nseg = tp->caseData.Nseg;
    std::vector<int> tops = kSummary.Rows(*tp, "<Header_Wbal>");
    for (int top : kSummary.Rows(*tp, "<Header_Mbal>")) tops.push_back(top);
    ASSERT_EQ(tops.size(), 4u);
    for (int top : tops) {
      SCOPED_TRACE(top);
      const int net = top + 3 + nseg;
      ASSERT_EQ(kSummary.At(*tp, net, 0).AsText(), "Net");
      for (int column = 2; column <= 9; ++column) {
        SCOPED_TRACE(column);
        double sum = 0, leaving = 0;
        for (int i = 1; i <= nseg; ++i) {
          const double value = kSummary.Number(*tp, top + 2 + i, column);
          sum += value;
          if (tp->caseData.segments[i].outflowSegment == 0) leaving += value;
        }
        const double expected = (column == 4 || column == 8) ? 0.0 : column == 6 ? leaving : sum;
        EXPECT_NEAR(kSummary.Number(*tp, net, column), expected, 1e-6 * std::abs(sum) + 1e-9);
      }
      if (nseg > 1) {
        EXPECT_GT(kSummary.Number(*tp, top + 3, 6), 0);  // the upper segments' outflow stays inside
      }
    }
  }
}

// The last column's term follows the table, and the label table keeps the last one.
TEST(SummaryBalances, WaterTableOnlyWithoutSubstances) {
  testsupport::TestProgram tp;
  kSummary.LinkMarkers(*tp);
  listingtest::ReadFixtureCase(*tp, "chain.lvc");
  for (int m = Conservative; m <= Nitrogen; ++m) tp->caseData.modelOptions[m] = 0;
  tp->caseData.modelOptions[ChlorophyllOption] = 0;
  tp->caseData.modelOptions[TransparencyOption] = 0;
  engine::RunModel(*tp);
  ASSERT_EQ(tp->resultsValid, 1) << tp->log.messageText;
  tp->labels.summaryTermOrder[8] = Retention;
  ASSERT_TRUE(listings::ListSummaryBalances(*tp));
  EXPECT_EQ(kSummary.Rows(*tp, "<Header_Wbal>").size(), 1u);
  EXPECT_TRUE(kSummary.Rows(*tp, "<Header_Mbal>").empty());
  EXPECT_EQ(tp->labels.summaryTermOrder[8], Evaporation);
  // Evaporation of Upper Arm, 2 km2 at 1.1 m a year.
  EXPECT_NEAR(kSummary.Number(*tp, 3 + 1, 9), 2.2, 1e-6);

  listingtest::ReadFixtureCase(*tp, "chain.lvc");
  engine::RunModel(*tp);
  ASSERT_TRUE(listings::ListSummaryBalances(*tp));
  EXPECT_EQ(kSummary.Rows(*tp, "<Header_Mbal>").size(), 3u);
  EXPECT_EQ(tp->labels.summaryTermOrder[8], Retention);
}

// The label over each substance table comes from the balance-concentration code; a code
// outside the label table shows none.
TEST(SummaryBalances, ConcentrationLabelByCode) {
  const struct {
    int code;
    const char* label;
  } cases[] = {{0, "Observed"}, {1, "Predicted"}, {2, ""}, {-1, ""}};
  testsupport::TestProgram tp;
  kSummary.LinkMarkers(*tp);
  listingtest::RunFixtureCase(tp, "chain.lvc");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    tp->caseData.modelOptions[BalanceTablesOption] = static_cast<Int>(c.code);
    ASSERT_TRUE(listings::ListSummaryBalances(*tp));
    for (int top : kSummary.Rows(*tp, "<Header_Mbal>")) EXPECT_EQ(kSummary.At(*tp, top, 3).AsText(), c.label);
  }
}

TEST(SummaryBalances, NoTributariesStartsNoSheet) {
  testsupport::TestProgram tp;
  kSummary.LinkMarkers(*tp);
  listingtest::RunFixtureCase(tp, "chain.lvc");
  auto sheet = workbook::Link(*tp).wkB()->FindSheet("Summary Balances");
  ASSERT_TRUE(sheet);
  sheet->Range("C3").SetValue("left from before");
  tp->caseData.Ntrib = 0;
  EXPECT_FALSE(listings::ListSummaryBalances(*tp));
  EXPECT_EQ(listingtest::Dump(*sheet), "C3 | left from before\n");
}

}  // namespace
