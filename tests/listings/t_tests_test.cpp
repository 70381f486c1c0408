/*
 * Checks the T tests listing, which for each segment and for the whole water body compares
 * observed with predicted values of each variable. A line shows the observed value and its CV, the
 * predicted value and its CV, the ratio R = O/P and three t statistics of d = ln R. The cases are
 * built by hand without a run: HandBuilt sets the segments and the error-analysis option, and Pair
 * writes one observed/predicted pair. The tests check single cells with their number formats, the
 * whole recorded output with its header markers, and a one-segment fixture case.
 */
#include "listings/t_tests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing_fixture.h"
#include "workbook/link.h"

namespace {

using namespace casemodel;

constexpr listingtest::ListingSheet kTTests{"T tests", "A4"};

// Segments set by hand, no run; the names as the run would leave them.
void HandBuilt(Program& program, int Nseg) {
  const std::vector<std::string> names = {"Upper", "Lower"};
  // Takes the first Nseg names, so Nseg must be 1 or 2.
  listingtest::HandBuiltSegments(program, {names.begin(), names.begin() + Nseg});
  program.caseData.modelOptions[ErrorAnalysisOption] = AllInputs;
}

// A zero observed value or a zero prediction leaves the pair untested, as LinesAndBlocks shows.
void Pair(Program& program, int s, int v, Real observed, Real observedCv, Real predicted, Real variance) {
  program.caseData.segments[s].observed[v] = {observed, observedCv};
  program.results.predicted[s][v] = predicted;
  program.results.predictedVariance[s][v] = variance;
}

// Total P of one segment: O = 20 against P = 10 gives R = 2 and d = ln 2, over CVo,
// the model error CV and the root of CVo² + CVp² in turn.
TEST(TTests, RatioAndThreeTStatistics) {
  // Worked through the "all terms" case: d = ln 2 ≈ 0.693 and CVp = √9 / 10 = 0.30, giving t1 =
  // 0.693/0.2 = 3.47, t2 = 0.693/0.5 = 1.39 and t3 = 0.693/√(0.04 + 0.09) ≈ 1.92. A zero divisor
  // or d = 0 blanks a statistic, and no error analysis blanks t3 only.
  const struct {
    const char* label;
    Real O, CVo, P, variance, modelCv;
    int option;
    const char *cvo, *cvp, *R, *t1, *t2, *t3;
  } cases[] = {
      {"all terms", 20, 0.2f, 10, 9, 0.5f, AllInputs, "0.20", "0.30", "2.00", "3.47", "1.39", "1.92"},
      {"no error analysis", 20, 0.2f, 10, 9, 0.5f, NoErrorAnalysis, "0.20", "0.30", "2.00", "3.47", "1.39", ""},
      {"parameters only", 20, 0.2f, 10, 9, 0.5f, ModelParameters, "0.20", "0.30", "2.00", "3.47", "1.39", "1.92"},
      {"below the prediction", 5, 0.2f, 10, 0, 0, AllInputs, "0.20", "0.00", "0.50", "-3.47", "", "-3.47"},
      {"no error terms", 20, 0, 10, 0, 0, AllInputs, "0.00", "0.00", "2.00", "", "", ""},
      {"equal", 10, 0.2f, 10, 9, 0.5f, AllInputs, "0.20", "0.30", "1.00", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    testsupport::TestProgram tp;
    kTTests.LinkMarkers(*tp);
    HandBuilt(*tp, 1);
    tp->caseData.modelOptions[ErrorAnalysisOption] = static_cast<Int>(c.option);
    // t2 divides by this per-variable model error CV, so a 0 here blanks t2.
    tp->dictionary.variableStats[TotalPConc].modelErrorCv = c.modelCv;
    Pair(*tp, 1, TotalPConc, c.O, c.CVo, c.P, c.variance);
    ASSERT_TRUE(listings::ListTTests(*tp));
    sheets::Worksheet& sheet = kTTests.Sheet(*tp);
    EXPECT_EQ(sheet.Range("A12").Text(), "TOTAL P MG/M3");
    const struct {
      const char* cell;
      const char* text;
    } shown[] = {{"C12", c.cvo}, {"E12", c.cvp}, {"F12", c.R}, {"G12", c.t1}, {"H12", c.t2}, {"I12", c.t3}};
    for (const auto& cell : shown) {
      SCOPED_TRACE(cell.cell);
      EXPECT_EQ(sheet.Range(cell.cell).Text(), cell.text);
      // A missing statistic leaves its cell without a format too.
      if (*cell.text == '\0') {
        // "General" is the default number format, so the blank cell also carries no format.
        EXPECT_EQ(sheet.Range(cell.cell).NumberFormat(), "General");
      }
    }
  }
}

// The whole water body first, numbered by nothing; a line only where a variable is both
// observed and predicted; segment 2 has no such pair; the variable on the key sheet's
// row 14 is never tested.
TEST(TTests, LinesAndBlocks) {
  testsupport::TestProgram tp;
  kTTests.LinkMarkers(*tp);
  HandBuilt(*tp, 2);
  // Segment 1 gives total P the only full pair. Total N has no prediction and chlorophyll-a no
  // observation; the row-14 variable has both but is still skipped. Segment 3 is the whole water
  // body: O = 10 and P = 20 give R = 0.50 and t1 = -0.693/0.1 = -6.93.
  Pair(*tp, 1, TotalPConc, 20, 0.2f, 10, 9);
  Pair(*tp, 1, TotalNConc, 600, 0.1f, 0, 0);
  Pair(*tp, 1, ChlorophyllA, 0, 0, 12, 4);
  const int row14 = tp->dictionary.variableOrder[14];
  Pair(*tp, 1, row14, 30, 0.1f, 25, 1);
  Pair(*tp, 2, TotalNConc, 500, 0.1f, 0, 0);
  Pair(*tp, 3, TotalPConc, 10, 0.1f, 20, 0);
  ASSERT_TRUE(listings::ListTTests(*tp));
  EXPECT_EQ(listingtest::Recorded(tp),
            "status: T tests\n"
            "\n"
            "A1 | Hand built | bold\n"
            "B1 |  | bold\n"
            "A2 | File: | bold\n"
            "B2 | hand.lvc | bold\n"
            "A4 | <Header_ttest1>\n"
            "I6 | </Header_ttest1>\n"
            "A9 | <Header_ttest2>\n"
            "B9 |  | center\n"
            "C9 | Area-Wtd Mean\n"
            "I11 | </Header_ttest2>\n"
            "A12 | TOTAL P MG/M3\nB12 | 10.0 | 0.0\nC12 | 0.10 | 0.00\nD12 | 20.0 | 0.0\nE12 | 0.00 | 0.00\n"
            "F12 | 0.50 | 0.00\nG12 | -6.93 | 0.00\nI12 | -6.93 | 0.00\n"
            "A14 | <Header_ttest2>\n"
            "B14 | 1 | center\n"
            "C14 | Upper\n"
            "I16 | </Header_ttest2>\n"
            "A17 | TOTAL P MG/M3\nB17 | 20.0 | 0.0\nC17 | 0.20 | 0.00\nD17 | 10.0 | 0.0\nE17 | 0.30 | 0.00\n"
            "F17 | 2.00 | 0.00\nG17 | 3.47 | 0.00\nI17 | 1.92 | 0.00\n"
            "A19 | <Header_ttest2>\n"
            "B19 | 2 | center\n"
            "C19 | Lower\n"
            "I21 | </Header_ttest2>\n");
}

// One segment has no whole water body block, so the only segment block starts at A9 with segment
// 1. Matching first and last positions of the marker prove it occurs once.
TEST(TTests, OneSegmentHasNoWholeWaterBodyBlock) {
  testsupport::TestProgram tp;
  kTTests.LinkMarkers(*tp);
  listingtest::RunFixtureCase(tp, "chain_one.lvc");
  ASSERT_TRUE(listings::ListTTests(*tp));
  sheets::Worksheet& sheet = kTTests.Sheet(*tp);
  EXPECT_EQ(sheet.Range("A9").Text(), "<Header_ttest2>");
  EXPECT_EQ(sheet.Range("B9").Text(), "1");
  EXPECT_EQ(sheet.Range("C9").Text(), "Whole Lake");
  const std::string dump = listingtest::Dump(sheet);
  EXPECT_EQ(dump.find("<Header_ttest2>"), dump.rfind("<Header_ttest2>"));
}

}  // namespace
