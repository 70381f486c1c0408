#include "listings/overall_balances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "engine/run_driver.h"
#include "listing_fixture.h"
#include "sheets/errors.h"
#include "workbook/link.h"

namespace {

using namespace casemodel;

constexpr listingtest::ListingSheet kOverall{"Overall Balances", "A4"};

// The row offsets of one part over the marker template, counted from its heading block:
// tributary lines (a number in column A) first, then the term lines up to the blank
// row before the summary.
struct Part {
  int tributariesFrom;
  int termsFrom;
  int end;
};

Part FindPart(Program& program, const std::string& marker, int index, int blockRows) {
  int top = -1;
  for (int i = 0; i <= index; ++i) top = kOverall.FindRow(program, marker, top + 1);
  EXPECT_GE(top, 0) << marker << " " << index;
  Part part{top + blockRows, top + blockRows, top + blockRows};
  while (std::holds_alternative<double>(kOverall.At(program, part.termsFrom, 0).Value())) ++part.termsFrom;
  part.end = part.termsFrom;
  while (!kOverall.At(program, part.end, 0).IsEmpty()) ++part.end;
  return part;
}
Part WaterPart(Program& program) { return FindPart(program, "<Header_gwbal>", 0, 5); }
Part SubstancePart(Program& program, int index) { return FindPart(program, "<Header_Gross>", index, 4); }

// The row of the term line labelled term; -1 when the part lists no such line.
int TermRow(Program& program, const Part& part, const std::string& term) {
  for (int row = part.termsFrom; row < part.end; ++row) {
    if (kOverall.At(program, row, 0).AsText() == term) return row;
  }
  return -1;
}
// The value in column of that line; 0 when there is none.
double TermValue(Program& program, const Part& part, const std::string& term, int column) {
  const int row = TermRow(program, part, term);
  return row < 0 ? 0.0 : kOverall.Number(program, row, column);
}

}  // namespace

// Over each substance part: the inflow terms add up to the total inflow, which is the
// whole (100 %) of the shares; the tributary lines share out the tributary terms.
TEST(OverallBalances, InflowSharesAddUp) {
  testsupport::TestProgram tp;
  kOverall.LinkMarkers(*tp);
  listingtest::RunFixtureCase(tp, "chain.lvc");
  ASSERT_TRUE(listings::ListOverallBalances(*tp));
  const char* inflows[] = {"PRECIPITATION",   "INTERNAL LOAD",       "TRIBUTARY INFLOW",
                           "NONPOINT INFLOW", "POINT-SOURCE INFLOW", "NET DIFFUSIVE INFLOW"};
  for (int index = 0; index < 3; ++index) {
    SCOPED_TRACE(index);
    const Part part = SubstancePart(*tp, index);
    const double total = TermValue(*tp, part, "***TOTAL INFLOW", 4);
    ASSERT_GT(total, 0);
    EXPECT_DOUBLE_EQ(TermValue(*tp, part, "***TOTAL INFLOW", 5), 1.0);
    double load = 0, share = 0;
    for (const char* term : inflows) {
      load += TermValue(*tp, part, term, 4);
      share += TermValue(*tp, part, term, 5);
    }
    EXPECT_NEAR(load, total, 1e-5 * total);
    EXPECT_NEAR(share, 1.0, 1e-6);

    double tributaryShare = 0;
    for (int row = part.tributariesFrom; row < part.termsFrom; ++row) tributaryShare += kOverall.Number(*tp, row, 5);
    const double externalShare = TermValue(*tp, part, "TRIBUTARY INFLOW", 5) +
                                 TermValue(*tp, part, "NONPOINT INFLOW", 5) +
                                 TermValue(*tp, part, "POINT-SOURCE INFLOW", 5);
    EXPECT_GT(externalShare, 0);
    EXPECT_NEAR(tributaryShare, externalShare, 1e-6);
  }
  // Nitrogen gains by exchange with the downstream boundary, so that term is covered.
  EXPECT_GT(TermValue(*tp, SubstancePart(*tp, 2), "NET DIFFUSIVE INFLOW", 4), 0);
}

// The water part lists no retention: after a solved water balance what flows in
// leaves again or is stored, up to rounding.
TEST(OverallBalances, WaterRetentionIsNearZero) {
  for (const char* name : {"chain.lvc", "chain_one.lvc"}) {
    SCOPED_TRACE(name);
    testsupport::TestProgram tp;
    kOverall.LinkMarkers(*tp);
    listingtest::RunFixtureCase(tp, name);
    ASSERT_TRUE(listings::ListOverallBalances(*tp));
    const Part part = WaterPart(*tp);
    const double inflow = TermValue(*tp, part, "***TOTAL INFLOW", 5);
    const double retention = inflow - TermValue(*tp, part, "***TOTAL OUTFLOW", 5) -
                             TermValue(*tp, part, "***EVAPORATION", 5) - TermValue(*tp, part, "***STORAGE INCREASE", 5);
    EXPECT_NEAR(retention, 0, 1e-5 * inflow);
    EXPECT_LT(TermValue(*tp, part, "***STORAGE INCREASE", 5), 0);  // the case lowers its level
    EXPECT_EQ(TermRow(*tp, part, "***RETENTION"), -1);
  }
}

// Term CVs are capped, water at 9.99 and substances at 9.999 (which "0.00" shows as
// 10.00); a tributary line's CV is not.
TEST(OverallBalances, CapsTermCvsButNotTributaryCvs) {
  testsupport::TestProgram tp;
  kOverall.LinkMarkers(*tp);
  listingtest::RunFixtureCase(tp, "chain.lvc");
  auto& results = tp->results;
  const float gauged = results.overallBalance[WaterFlow][GaugedOutflow];
  results.overallBalanceVariance[WaterFlow][GaugedOutflow] = (12 * gauged) * (12 * gauged);
  const float outflow = results.overallBalance[PhosphorusLoad][AdvectiveOutflow];
  results.overallBalanceVariance[PhosphorusLoad][AdvectiveOutflow] = (12 * outflow) * (12 * outflow);
  tp->caseData.tributaries[1].flow.cv = 12;  // North River
  ASSERT_TRUE(listings::ListOverallBalances(*tp));

  const Part water = WaterPart(*tp);
  EXPECT_DOUBLE_EQ(TermValue(*tp, water, "GAUGED OUTFLOW", 7), 9.99);
  EXPECT_EQ(kOverall.At(*tp, water.tributariesFrom, 7).Text(), "12.00");
  const Part phosphorus = SubstancePart(*tp, 1);
  EXPECT_DOUBLE_EQ(TermValue(*tp, phosphorus, "ADVECTIVE OUTFLOW", 8), 9.999);
  // North River: a total P CV of 0.2 on top of the flow's 12.
  EXPECT_NEAR(kOverall.Number(*tp, phosphorus.tributariesFrom, 8), std::sqrt(0.2 * 0.2 + 12.0 * 12.0), 1e-5);
}

// Without error analysis the terms carry no variance and no variance share; the
// tributary lines still show the variance of their own inputs.
TEST(OverallBalances, NoErrorAnalysisLeavesVarianceSharesEmpty) {
  testsupport::TestProgram tp;
  kOverall.LinkMarkers(*tp);
  listingtest::ReadFixtureCase(*tp, "chain.lvc");
  tp->caseData.modelOptions[ErrorAnalysisOption] = NoErrorAnalysis;
  engine::RunModel(*tp);
  ASSERT_EQ(tp->resultsValid, 1);
  ASSERT_TRUE(listings::ListOverallBalances(*tp));

  std::vector<Part> parts = {WaterPart(*tp)};
  for (int index = 0; index < 3; ++index) parts.push_back(SubstancePart(*tp, index));
  for (std::size_t p = 0; p < parts.size(); ++p) {
    SCOPED_TRACE(p);
    const int cvColumn = p == 0 ? 7 : 8;
    for (int row = parts[p].termsFrom; row < parts[p].end; ++row) {
      SCOPED_TRACE(kOverall.At(*tp, row, 0).AsText());
      EXPECT_EQ(kOverall.Number(*tp, row, 6), 0);
      EXPECT_EQ(kOverall.Number(*tp, row, cvColumn), 0);
      if (p > 0) {
        EXPECT_TRUE(kOverall.At(*tp, row, 7).IsEmpty());
      }
    }
    for (int row = parts[p].tributariesFrom; row < parts[p].termsFrom; ++row) {
      EXPECT_GT(kOverall.Number(*tp, row, 6), 0);
      if (p > 0) {
        EXPECT_TRUE(kOverall.At(*tp, row, 7).IsEmpty());
      }
    }
  }
}

// The label over each substance part comes from the balance-concentration code; a code
// outside the label table shows none.
TEST(OverallBalances, ConcentrationLabelByCode) {
  const struct {
    int code;
    const char* label;
  } cases[] = {{0, "Observed"}, {1, "Predicted"}, {2, ""}, {3, ""}, {-1, ""}};
  testsupport::TestProgram tp;
  kOverall.LinkMarkers(*tp);
  listingtest::RunFixtureCase(tp, "chain.lvc");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    tp->caseData.modelOptions[BalanceTablesOption] = static_cast<Int>(c.code);
    ASSERT_TRUE(listings::ListOverallBalances(*tp));
    int top = -1;
    for (int index = 0; index < 3; ++index) {
      top = kOverall.FindRow(*tp, "<Header_Gross>", top + 1);
      ASSERT_GE(top, 0);
      EXPECT_EQ(kOverall.At(*tp, top, 4).AsText(), c.label);
      EXPECT_FALSE(kOverall.At(*tp, top + 1, 4).IsEmpty());  // the substance
    }
  }
}

TEST(OverallBalances, NoTributariesStartsNoSheet) {
  testsupport::TestProgram tp;
  kOverall.LinkMarkers(*tp);
  listingtest::RunFixtureCase(tp, "chain.lvc");
  auto sheet = workbook::Link(*tp).wkB()->FindSheet("Overall Balances");
  ASSERT_TRUE(sheet);
  sheet->Range("C3").SetValue("left from before");
  tp->caseData.Ntrib = 0;
  EXPECT_FALSE(listings::ListOverallBalances(*tp));
  EXPECT_EQ(listingtest::Dump(*sheet), "C3 | left from before\n");
}

// Runs leave no value that is not finite, so only a crafted state reaches the listing's
// refusal: it names the sheet once and the value as the sheet labels it, by its part,
// its row's label and its column's heading, never by a cell address.
TEST(OverallBalances, AValueThatIsNotFiniteIsNamedByItsLabels) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* name;
    std::function<void(Program&)> spoil;
    const char* message;
  } cases[] = {
      {"the whole water body's mean depth",
       [](Program& p) { p.caseData.segments[p.caseData.Nseg + 1].meanDepth = inf; },
       "Overall Balances: CONSERVATIVE SUBST., Hydraulic Resid. Time (yrs) is not a finite number"},
      {"a water term's variance", [](Program& p) { p.results.overallBalanceVariance[WaterFlow][TotalInflow] = inf; },
       "Overall Balances: ***TOTAL INFLOW, Variance (hm3/yr)^2 is not a finite number"},
      {"a tributary's flow CV", [](Program& p) { p.caseData.tributaries[2].nonPointFlow.cv = inf; },
       "Overall Balances: East Farmland, Variance (hm3/yr)^2 is not a finite number"},
      {"a total P term's load",
       [](Program& p) { p.results.overallBalanceVariance[PhosphorusLoad][TotalOutflow] = inf; },
       "Overall Balances: TOTAL P, ***TOTAL OUTFLOW, Variance (kg/yr)^2 is not a finite number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TestProgram tp;
    listingtest::LinkInstalledTemplate(*tp);
    listingtest::RunFixtureCase(tp, "chain.lvc");
    c.spoil(*tp);
    try {
      listings::ListOverallBalances(*tp);
      ADD_FAILURE() << "listed";
    } catch (const sheets::Error& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}
