#include "listings/diagnostics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "listing_fixture.h"
#include "workbook/link.h"

namespace {

using namespace casemodel;

constexpr listingtest::ListingSheet kDiagnostics{"Diagnostics", "A4"};

Real AtDeviate(double geometricMean, double logSd, double z) {
  return static_cast<Real>(geometricMean * std::exp(z * logSd));
}

// One segment "Pool" set by hand, no run. Predicted: total P at its reference mean
// (rank 50%, CV 0.25), chlorophyll-a at z = 1 (84.1%), Secchi depth at z = -1.96 (2.5%)
// and its index (ranked 100% - 2.5%). Observed: chlorophyll-a at its mean, Secchi depth
// at z = 3 (99.9%, its index 0.1%), and an oxygen depletion that nothing predicts.
void HandBuiltPool(Program& program) {
  listingtest::SetReferenceStats(program);
  listingtest::HandBuiltSegments(program, {"Pool"});
  CaseData& data = program.caseData;
  auto& predicted = program.results.predicted[1];
  auto& variance = program.results.predictedVariance[1];
  auto& observed = data.segments[1].observed;
  predicted[TotalPConc] = 40;
  variance[TotalPConc] = 100;
  predicted[ChlorophyllA] = AtDeviate(10, 0.5, 1);
  predicted[SecchiDepth] = AtDeviate(1.5, 0.6, -1.96);
  predicted[TrophicIndexSecchi] = 71.1f;
  observed[ChlorophyllA] = {10, 0.2f};
  observed[SecchiDepth] = {AtDeviate(1.5, 0.6, 3), 0.1f};
  observed[TrophicIndexSecchi] = {28.2f, 0};
  observed[HypolimneticO2Depletion] = {5, 0};
}

// The shown text of column c on the line whose first cell is name; "?" without one.
std::string Shown(Program& program, const std::string& name, int column) {
  const int row = kDiagnostics.FindRow(program, name);
  return row < 0 ? "?" : kDiagnostics.Shown(program, row, column);
}

TEST(RankAgainstDataset, NormalPercentileOfTheLogDeviate) {
  const double gm = 20;
  const double sd = 0.5;
  const struct {
    double z;
    double p;
  } cases[] = {{1, 0.8413447}, {-1.96, 0.0249979}, {3, 0.9986501}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.z);
    EXPECT_NEAR(listings::RankAgainstDataset(gm * std::exp(c.z * sd), gm, sd), c.p, 1e-7);
  }
}

TEST(RankAgainstDataset, MeanRanksHalfAndInvalidInputsRankZero) {
  EXPECT_EQ(listings::RankAgainstDataset(12.5, 12.5, 0.7), 0.5);
  EXPECT_EQ(listings::RankAgainstDataset(12.5, 12.5, 0), 0.5);
  EXPECT_EQ(listings::RankAgainstDataset(12.5, 12.5, -1), 0.5);
  const struct {
    double x, gm, sd;
  } invalid[] = {
      {0, 10, 0.5}, {-3, 10, 0.5}, {5, 0, 0.5}, {5, -10, 0.5}, {5, 10, 0}, {5, 10, -0.5},
  };
  for (const auto& c : invalid) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.gm << " " << c.sd);
    EXPECT_EQ(listings::RankAgainstDataset(c.x, c.gm, c.sd), 0.0);
  }
}

// Every format of a written side is set, also on the cells that stay empty: the CV of a
// prediction without variance, a CV of 0, a rank on statistics of 0.
TEST(Diagnostics, PredictedAndObservedLines) {
  testsupport::TestProgram tp;
  kDiagnostics.LinkMarkers(*tp);
  HandBuiltPool(*tp);
  ASSERT_TRUE(listings::ListDiagnostics(*tp, 1));
  EXPECT_EQ(listingtest::Recorded(tp),
            "status: Diagnostics\n"
            "status: Predicted & Observed\n"
            "\n"
            "A1 | Hand built | bold\n"
            "B1 |  | bold\n"
            "A2 | File: | bold\n"
            "B2 | hand.lvc | bold\n"
            "A4 | Predicted & Observed Values Ranked Against KV Model Development Dataset | bold\n"
            "A6 | <Header_diag>\n"
            "B6 | 1 | center\n"
            "C6 | Pool\n"
            "G8 | </Header_diag>\n"
            "A9 | TOTAL P MG/M3\nB9 | 40.0 | 0.0\nC9 | 0.25 | 0.00\nD9 | 50.0% | 0.0%\n"
            "A10 | CHL-A MG/M3\nB10 | 16.5 | 0.0\nC10 |  | 0.00\nD10 | 84.1% | 0.0%\n"
            "E10 | 10.0 | 0.0\nF10 | 0.20 | 0.00\nG10 | 50.0% | 0.0%\n"
            "A11 | SECCHI M\nB11 | 0.5 | 0.0\nC11 |  | 0.00\nD11 | 2.5% | 0.0%\n"
            "E11 | 9.1 | 0.0\nF11 | 0.10 | 0.00\nG11 | 99.9% | 0.0%\n"
            "A12 | HOD-V MG/M3-DAY\nE12 | 5.0 | 0.0\nF12 |  | 0.00\nG12 |  | 0.0%\n"
            "A13 | TSI-SEC\nB13 | 71.1 | 0.0\nC13 |  | 0.00\nD13 | 97.5% | 0.0%\n"
            "E13 | 28.2 | 0.0\nF13 |  | 0.00\nG13 | 0.1% | 0.0%\n");
}

// The predicted form has no observed columns: an observed-only variable keeps its name.
TEST(Diagnostics, PredictedLinesOnly) {
  testsupport::TestProgram tp;
  kDiagnostics.LinkMarkers(*tp);
  HandBuiltPool(*tp);
  ASSERT_TRUE(listings::ListDiagnostics(*tp, 0));
  EXPECT_EQ(listingtest::Recorded(tp),
            "status: Diagnostics\n"
            "status: Predicted\n"
            "\n"
            "A1 | Hand built | bold\n"
            "B1 |  | bold\n"
            "A2 | File: | bold\n"
            "B2 | hand.lvc | bold\n"
            "A4 | Predicted Values Ranked Against KV Model Development Dataset | bold\n"
            "A6 | <header_diag_0>\n"
            "B6 | 1 | center\n"
            "C6 | Pool\n"
            "D8 | </header_diag_0>\n"
            "A9 | TOTAL P MG/M3\nB9 | 40.0 | 0.0\nC9 | 0.25 | 0.00\nD9 | 50.0% | 0.0%\n"
            "A10 | CHL-A MG/M3\nB10 | 16.5 | 0.0\nC10 |  | 0.00\nD10 | 84.1% | 0.0%\n"
            "A11 | SECCHI M\nB11 | 0.5 | 0.0\nC11 |  | 0.00\nD11 | 2.5% | 0.0%\n"
            "A12 | HOD-V MG/M3-DAY\n"
            "A13 | TSI-SEC\nB13 | 71.1 | 0.0\nC13 |  | 0.00\nD13 | 97.5% | 0.0%\n");
}

// The exceedance frequencies and the indices rank as the variable they are made from,
// on that variable's statistics; the Secchi index the other way round.
TEST(Diagnostics, DerivedVariablesRankAsTheirSource) {
  testsupport::TestProgram tp;
  kDiagnostics.LinkMarkers(*tp);
  HandBuiltPool(*tp);
  auto& predicted = tp->results.predicted[1];
  auto& observed = tp->caseData.segments[1].observed;
  observed[TotalPConc] = {AtDeviate(40, 0.8, -1), 0};
  for (int v = ChlExceeds10; v <= TrophicIndexChl; ++v) {
    predicted[v] = static_cast<Real>(3 * v);  // values of their own, far from any mean
    observed[v] = {static_cast<Real>(2 * v), 0};
  }
  ASSERT_TRUE(listings::ListDiagnostics(*tp, 1));

  const struct {
    int v;
    const char* predictedRank;
    const char* observedRank;
  } cases[] = {
      {ChlorophyllA, "84.1%", "50.0%"},  {ChlExceeds10, "84.1%", "50.0%"},    {ChlExceeds20, "84.1%", "50.0%"},
      {ChlExceeds30, "84.1%", "50.0%"},  {ChlExceeds40, "84.1%", "50.0%"},    {ChlExceeds50, "84.1%", "50.0%"},
      {ChlExceeds60, "84.1%", "50.0%"},  {TrophicIndexChl, "84.1%", "50.0%"}, {TotalPConc, "50.0%", "15.9%"},
      {TrophicIndexP, "50.0%", "15.9%"}, {SecchiDepth, "2.5%", "99.9%"},      {TrophicIndexSecchi, "97.5%", "0.1%"},
  };
  for (const auto& c : cases) {
    const std::string& name = tp->dictionary.variableNames[c.v];
    SCOPED_TRACE(name);
    EXPECT_EQ(Shown(*tp, name, 3), c.predictedRank);
    EXPECT_EQ(Shown(*tp, name, 6), c.observedRank);
  }
}

// With statistics of 0 (the installed key sheet) every rank is 0 and its cell empty.
TEST(Diagnostics, MissingStatisticsLeaveRanksEmpty) {
  testsupport::TestProgram tp;
  kDiagnostics.LinkMarkers(*tp);
  HandBuiltPool(*tp);
  for (auto& stats : tp->dictionary.variableStats) stats = {};
  ASSERT_TRUE(listings::ListDiagnostics(*tp, 1));
  for (int v : {TotalPConc, ChlorophyllA, SecchiDepth, TrophicIndexSecchi}) {
    const std::string& name = tp->dictionary.variableNames[v];
    SCOPED_TRACE(name);
    EXPECT_EQ(Shown(*tp, name, 3), "");
  }
  EXPECT_EQ(Shown(*tp, "CHL-A MG/M3", 6), "");
  EXPECT_EQ(Shown(*tp, "CHL-A MG/M3", 1), "16.5");
}

// Each block's number and name, from the top.
std::vector<std::pair<std::string, std::string>> Blocks(Program& program) {
  std::vector<std::pair<std::string, std::string>> blocks;
  for (int row : kDiagnostics.Rows(program, "<Header_diag>")) {
    blocks.emplace_back(kDiagnostics.Shown(program, row, 1), kDiagnostics.Shown(program, row, 2));
  }
  return blocks;
}

TEST(Diagnostics, WholeWaterBodyFirstOnlyWithSeveralSegments) {
  const struct {
    const char* caseName;
    std::vector<std::pair<std::string, std::string>> blocks;
  } cases[] = {
      {"chain.lvc", {{"4", "Area-Wtd Mean"}, {"1", "Upper Arm"}, {"2", "Mid Basin"}, {"3", "Dam Basin"}}},
      {"chain_one.lvc", {{"1", "Whole Lake"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caseName);
    testsupport::TestProgram tp;
    kDiagnostics.LinkMarkers(*tp);
    listingtest::RunFixtureCase(tp, c.caseName);
    ASSERT_TRUE(listings::ListDiagnostics(*tp, 1));
    EXPECT_EQ(Blocks(*tp), c.blocks);
  }
}

TEST(Diagnostics, MissingSheetStartsNothing) {
  testsupport::TestProgram tp;
  listingtest::LinkTestTemplate(*tp, {}, {{"Header_diag", 3, 7}});
  HandBuiltPool(*tp);
  EXPECT_FALSE(listings::ListDiagnostics(*tp, 1));
  for (const std::string& event : tp.host.events) EXPECT_NE(event, "status: Predicted & Observed");
}

}  // namespace
