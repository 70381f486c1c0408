#include "listings/verify.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/balance_tables.h"
#include "engine/run_driver.h"
#include "listing_fixture.h"
#include "workbook/link.h"

namespace {

using namespace casemodel;

constexpr listingtest::ListingSheet kVerify{"verify", "A4"};

// The check is of the solution: Upper Arm's observed concentrations, which the chain's
// balance tables would take under code 0, change nothing.
TEST(Verify, TakesPredictionsWhateverTheBalanceTablesOption) {
  testsupport::TestProgram tp;
  kVerify.LinkMarkers(*tp);
  listingtest::RunFixtureCase(tp, "chain.lvc");
  ASSERT_EQ(tp->caseData.modelOptions[BalanceTablesOption], 0);
  ASSERT_GT(tp->caseData.segments[1].observed[ConservativeConc].mean, 0);
  ASSERT_TRUE(listings::ListVerify(*tp));
  const std::string observedCode = listingtest::Dump(kVerify.Sheet(*tp));
  tp->caseData.modelOptions[BalanceTablesOption] = 1;
  ASSERT_TRUE(listings::ListVerify(*tp));
  EXPECT_EQ(listingtest::Dump(kVerify.Sheet(*tp)), observedCode);
}

// Without the conservative substance the check is of total phosphorus, named in the
// heading row and balanced from predictions.
TEST(Verify, ChecksPhosphorusWithoutTheConservativeSubstance) {
  testsupport::TestProgram tp;
  kVerify.LinkMarkers(*tp);
  listingtest::RunFixtureCase(tp, "chain.lvc");
  tp->caseData.modelOptions[ConservativeOption] = 0;
  ASSERT_TRUE(listings::ListVerify(*tp));
  sheets::Worksheet& sheet = kVerify.Sheet(*tp);
  EXPECT_EQ(sheet.Range("E4").Text(), "TOTAL P");
  engine::ComputeSegmentBalance(*tp, 3, Phosphorus, PredictedOnly);
  ASSERT_GT(tp->results.massTerms[TotalInflow], 0);
  EXPECT_FLOAT_EQ(static_cast<float>(sheet.Range("F9").AsReal()), tp->results.massTerms[TotalInflow]);
  EXPECT_FLOAT_EQ(static_cast<float>(sheet.Range("G9").AsReal()), tp->results.massTerms[Retention]);
}

// The empty case: one segment with nothing flowing in and no tributaries (no guard for
// them here). A negative outflow set by hand is listed as it is and, leaving an outlet,
// counts as negative outflow: the segment retains 3 of an inflow of 0, shown as 0.0%.
TEST(Verify, SegmentWithoutInflow) {
  testsupport::TestProgram tp;
  kVerify.LinkMarkers(*tp);
  tp->run.caseFile = "empty.lvc";
  tp->caseData.Ntrib = 0;
  tp->caseData.modelOptions[ConservativeOption] = 1;
  tp->results.outflow[1] = -3;
  ASSERT_TRUE(listings::ListVerify(*tp));
  EXPECT_EQ(listingtest::Dump(kVerify.Sheet(*tp)),
            "A1 |  | bold\n"
            "B1 |  | bold\n"
            "A2 | File: | bold\n"
            "B2 | empty.lvc | bold\n"
            "A4 | <header_verify>\n"
            "E4 | CONSERVATIVE SUBST.\n"
            "I6 | </header_verify>\n"
            "A7 | 1 | center\n"
            "B7 | Segment 1\n"
            "C7 | 0 | 0\n"
            "D7 | 3 | 0\n"
            "E7 | 0.0% | 0.0%\n"
            "F7 | 0 | 0\n"
            "G7 | 0 | 0\n"
            "H7 | 0.0% | 0.0%\n"
            "I7 | -3 | 0\n");
}

}  // namespace
