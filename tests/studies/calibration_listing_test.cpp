#include "studies/calibration_listing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "listing_fixture.h"
#include "studies/calibration_state.h"
#include "workbook/link.h"

namespace {

using namespace casemodel;

void LinkMarkers(Program& program) {
  listingtest::LinkTestTemplate(program, {"calibrations"}, {{"header_calib", 4, 12}});
}

struct Row {
  int s;
  Int group;
  const char* name;
  MeanCv observed;
  Real predicted;
  Real variance;
  MeanCv factor;
};

// Two segments and the whole-water-body slot, written by hand as a run would leave
// them; total P and chlorophyll-a modelled, total N not.
void HandBuiltResults(Program& program) {
  CaseData& data = program.caseData;
  data.title = "Hand built";
  program.run.caseFile = "hand.lvc";
  data.Nseg = 2;
  data.modelOptions.fill(0);
  data.modelOptions[PhosphorusOption] = 1;
  data.modelOptions[ChlorophyllOption] = 1;
  data.coefficients[TotalPFactor] = {1.5f, 0.45f};
  data.coefficients[ChlorophyllFactor] = {0.9f, 0.26f};
  const Row totalP[] = {
      {1, 1, "North", {40, 0.2f}, 50, 25, {1.25f, 0.1f}},
      {2, 2, "South", {0, 0}, 30, 4, {1, 0}},                // not observed: no row
      {3, 0, "Area-Wtd Mean", {45, 0.15f}, 45, -1, {7, 7}},  // negative variance counts as 0
  };
  const Row chlorophyll[] = {
      {1, 1, "North", {10, 0.3f}, 8, 0.64f, {1, 0}},
      {2, 2, "South", {20, 0.2f}, 16, 0, {0.8f, 0.05f}},
      {3, 0, "Area-Wtd Mean", {15, 0}, 12, 0, {7, 7}},
  };
  for (const auto& [v, rows] : {std::pair{TotalPConc, totalP}, std::pair{ChlorophyllA, chlorophyll}}) {
    for (int k = 0; k < 3; ++k) {
      const Row& row = rows[k];
      Segment& segment = data.segments[row.s];
      segment.name = row.name;
      segment.segmentGroup = row.group;
      segment.observed[v] = row.observed;
      segment.calibrationFactors[v] = row.factor;
      program.results.predicted[row.s][v] = row.predicted;
      program.results.predictedVariance[row.s][v] = row.variance;
    }
  }
  program.resultsValid = 1;
}

// Blocks three rows apart from A4; per block the variable, R-squared, the coefficient
// and its CV in the heading, then one row per segment with both values, the whole
// water body last and without factor columns. R-squared of chlorophyll-a: both
// residuals ln 0.8 against observations ln 10 and ln 20, 1 - 2 ln²0.8 / (ln²2 / 2).
TEST(ListCalibrations, CellMap) {
  testsupport::TestProgram tp;
  LinkMarkers(*tp);
  HandBuiltResults(*tp);
  ASSERT_TRUE(studies::ListCalibrations(*tp));
  EXPECT_EQ(listingtest::Dump(*workbook::Link(*tp).currentSheet),
            "A1 | Hand built | bold\n"
            "B1 |  | bold\n"
            "A2 | File: | bold\n"
            "B2 | hand.lvc | bold\n"
            "A4 | <header_calib>\n"
            "C4 | TOTAL P MG/M3 | bold\n"
            "E4 | 1.00 | 0.00\n"
            "D5 | 1.50 | 0.00\n"
            "F5 | 0.45 | 0.00\n"
            "L7 | </header_calib>\n"
            "A8 | 1 | center\nB8 | 1 | center\nC8 | North\nD8 | 1.25 | 0.00\nE8 | 0.10 | 0.00\n"
            "F8 | 50.0 | 0.0\nG8 | 0.10 | 0.00\nH8 | 40.0 | 0.0\nI8 | 0.20 | 0.00\nJ8 | -0.22 | 0.00\n"
            "K8 | 0.22 | 0.00\nL8 | -1.00 | 0.00\n"
            "A9 | 3 | center\nB9 | 0 | center\nC9 | Area-Wtd Mean\n"
            "F9 | 45.0 | 0.0\nG9 | 0.00 | 0.00\nH9 | 45.0 | 0.0\nI9 | 0.15 | 0.00\nJ9 | 0.00 | 0.00\n"
            "K9 | 0.15 | 0.00\nL9 | 0.00 | 0.00\n"
            "A12 | <header_calib>\n"
            "C12 | CHL-A MG/M3 | bold\n"
            "E12 | 0.59 | 0.00\n"
            "D13 | 0.90 | 0.00\n"
            "F13 | 0.26 | 0.00\n"
            "L15 | </header_calib>\n"
            "A16 | 1 | center\nB16 | 1 | center\nC16 | North\nD16 | 1.00 | 0.00\nE16 | 0.00 | 0.00\n"
            "F16 | 8.0 | 0.0\nG16 | 0.10 | 0.00\nH16 | 10.0 | 0.0\nI16 | 0.30 | 0.00\nJ16 | 0.22 | 0.00\n"
            "K16 | 0.32 | 0.00\nL16 | 0.71 | 0.00\n"
            "A17 | 2 | center\nB17 | 2 | center\nC17 | South\nD17 | 0.80 | 0.00\nE17 | 0.05 | 0.00\n"
            "F17 | 16.0 | 0.0\nG17 | 0.00 | 0.00\nH17 | 20.0 | 0.0\nI17 | 0.20 | 0.00\nJ17 | 0.22 | 0.00\n"
            "K17 | 0.20 | 0.00\nL17 | 1.12 | 0.00\n"
            "A18 | 3 | center\nB18 | 0 | center\nC18 | Area-Wtd Mean\n"
            "F18 | 12.0 | 0.0\nG18 | 0.00 | 0.00\nH18 | 15.0 | 0.0\nI18 | 0.00 | 0.00\nJ18 | 0.22 | 0.00\n"
            "K18 | 0.00 | 0.00\nL18 | 0.00 | 0.00\n");
}

TEST(ListCalibrations, WhatIsLeftOut) {
  {
    SCOPED_TRACE("no valid run, then no modelled variable among the four");
    testsupport::TestProgram tp;
    LinkMarkers(*tp);
    HandBuiltResults(*tp);
    tp->resultsValid = 0;
    EXPECT_FALSE(studies::ListCalibrations(*tp));
    tp->resultsValid = 1;
    tp->caseData.modelOptions[PhosphorusOption] = 0;
    tp->caseData.modelOptions[ChlorophyllOption] = 0;
    EXPECT_FALSE(studies::ListCalibrations(*tp));
    EXPECT_EQ(workbook::Link(*tp).currentSheet, nullptr);
  }
  {
    SCOPED_TRACE("one segment: no whole-water-body row; an excluded segment is still listed");
    testsupport::TestProgram tp;
    LinkMarkers(*tp);
    HandBuiltResults(*tp);
    tp->caseData.Nseg = 1;
    tp->caseData.modelOptions[ChlorophyllOption] = 0;
    studies::Calibration(*tp).excludedSegments[1] = 1;
    ASSERT_TRUE(studies::ListCalibrations(*tp));
    sheets::Worksheet& sheet = *workbook::Link(*tp).currentSheet;
    EXPECT_EQ(sheet.Range("C8").AsText(), "North");
    EXPECT_TRUE(sheet.Range("A9").IsEmpty());
    EXPECT_EQ(sheet.Range("E4").AsReal(), 1.0);  // nothing left to fit
    EXPECT_EQ(sheet.UsedRange().Address(false), "A1:L8");
  }
}

// From finite results a CV or t ratio can pass the largest 32-bit real: a tiny
// prediction with a spread, or a tiny observed CV. The listing still completes and
// writes it as it is.
TEST(ListCalibrations, RatiosBeyondThe32BitRangeAreWritten) {
  struct Case {
    const char* what;
    Real predicted;
    Real variance;
    MeanCv observed;
    const char* column;  // the cell past the 32-bit range
    double value;
  };
  const double tinyCv = static_cast<double>(1e-44f);
  const Case cases[] = {
      {"CV of a prediction of 1e-30 with a variance of 1e20",
       1e-30f,
       1e20f,
       {40, 0.2f},
       "G8",
       1e10 / static_cast<double>(1e-30f)},
      {"t ratio on an observed CV of 1e-44", 50, 0, {40, 1e-44f}, "L8", std::log(40.0 / 50.0) / tinyCv},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TestProgram tp;
    LinkMarkers(*tp);
    HandBuiltResults(*tp);
    tp->results.predicted[1][TotalPConc] = c.predicted;
    tp->results.predictedVariance[1][TotalPConc] = c.variance;
    tp->caseData.segments[1].observed[TotalPConc] = c.observed;
    ASSERT_TRUE(studies::ListCalibrations(*tp));
    const double written = workbook::Link(*tp).currentSheet->Range(c.column).AsReal();
    EXPECT_GT(std::fabs(written), std::numeric_limits<float>::max());
    EXPECT_NEAR(written / c.value, 1.0, 1e-6);
  }
}

}  // namespace
