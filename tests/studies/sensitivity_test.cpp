#include "studies/sensitivity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clean_case.h"
#include "engine/run_driver.h"
#include "listing_fixture.h"
#include "study_case.h"
#include "workbook/link.h"

namespace {

using namespace casemodel;

void LinkMarkers(Program& program) {
  listingtest::LinkTestTemplate(program, {"Sensitivity"}, {{"header_sensit", 3, 2}});
}

sheets::Worksheet& Sheet(Program& program) { return *workbook::Link(program).currentSheet; }

// The cell at offset (row, column) from A4.
sheets::Range At(Program& program, int row, int column) { return Sheet(program).Cells(4 + row, 1 + column); }

// The study case with dispersion on, so that its multiplier matters, and observed
// values for the three substances, total P's missing in Middle.
void BuildVariedCase(Program& program) {
  studytest::BuildStudyCase(program);
  program.caseData.modelOptions[DispersionOption] = 1;
  studytest::ObserveModel(program, {ConservativeConc, TotalPConc, TotalNConc});
  program.caseData.segments[2].observed[TotalPConc] = {};
  studytest::RunValid(program);
}

// Every grid row holds the predictions of a solution of the case with those
// multipliers, solved on its own: equal within the convergence tolerance, and exactly
// for the conservative substance, whose balance is solved directly. Afterwards the
// coefficients are exactly what they were.
TEST(RunSensitivity, RowsAreIndependentSolutions) {
  testsupport::TestProgram tp;
  LinkMarkers(*tp);
  BuildVariedCase(*tp);
  const auto coefficients = tp->caseData.coefficients;
  ASSERT_TRUE(studies::RunSensitivity(*tp));
  EXPECT_EQ(tp->log.errorFlag, 0);
  EXPECT_EQ(tp->resultsValid, 1);
  EXPECT_EQ(tp->caseData.coefficients, coefficients);

  testsupport::TestProgram reference;
  BuildVariedCase(*reference);
  const double tolerance = tp->dictionary.tolerance;
  int b = 0;
  for (int i = Conservative; i <= Nitrogen; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(At(*tp, b, 0).AsText(), "<header_sensit>");
    EXPECT_EQ(At(*tp, b, 4).AsText(), tp->labels.substanceNames[i]);
    EXPECT_EQ(At(*tp, b + 1, 2).AsText(), " Segment ->");
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(At(*tp, b + 2, k + 1).AsReal(), k);
      EXPECT_TRUE(At(*tp, b + 2, k + 1).Bold() && At(*tp, b + 2, k + 1).Underline());
    }
    EXPECT_EQ(At(*tp, b + 2, 5).AsText(), "Mean");
    EXPECT_EQ(At(*tp, b + 2, 5).Alignment(), sheets::HorizontalAlignment::Right);

    int row = b + 3;
    const std::vector<Real> substanceMultipliers =
        i == Conservative ? std::vector<Real>{1} : std::vector<Real>{0.5f, 1, 2};
    for (Real f : substanceMultipliers) {
      for (Real g : {0.25f, 1.0f, 4.0f}) {
        ++row;
        EXPECT_EQ(At(*tp, row, 0).AsReal(), f);
        EXPECT_EQ(At(*tp, row, 1).AsReal(), g);
        EXPECT_EQ(At(*tp, row, 1).NumberFormat(), "0.00");
        studytest::RunValid(*reference);
        reference->caseData.coefficients[DispersionFactor].mean = coefficients[DispersionFactor].mean * g;
        if (i != Conservative) reference->caseData.coefficients[i].mean = coefficients[i].mean * f;
        engine::SolveModel(*reference);
        ASSERT_EQ(reference->resultsValid, 1);
        for (int k = 1; k <= 4; ++k) {
          const Real expected = reference->results.predicted[k][i];
          const Real listed = static_cast<Real>(At(*tp, row, k + 1).AsReal());
          EXPECT_EQ(At(*tp, row, k + 1).NumberFormat(), "0");
          if (i == Conservative) {
            EXPECT_EQ(listed, expected) << "row " << row << " segment " << k;
          } else {
            EXPECT_NEAR(listed, expected, tolerance * expected) << "row " << row << " segment " << k;
          }
        }
      }
    }
    row += 2;
    EXPECT_EQ(At(*tp, row, 0).AsText(), "Observed:");
    for (int k = 1; k <= 4; ++k) {
      const Real observed = tp->caseData.segments[k].observed[i].mean;
      if (observed > 0) {
        EXPECT_EQ(static_cast<Real>(At(*tp, row, k + 1).AsReal()), observed);
      } else {
        EXPECT_TRUE(At(*tp, row, k + 1).IsEmpty()) << "segment " << k;
      }
    }
    b = row + 2;
  }
  EXPECT_EQ(Sheet(*tp).UsedRange().Row() + Sheet(*tp).UsedRange().RowCount() - 1, 4 + b - 2);
}

// One segment: the dispersion multiplier is 1 alone, so the conservative substance
// gets one row and phosphorus three; without the nitrogen model there is no third block.
TEST(RunSensitivity, SingleSegmentAndOneSubstanceOff) {
  testsupport::TestProgram tp;
  LinkMarkers(*tp);
  testsupport::BuildCleanCase(*tp);
  tp->caseData.modelOptions[ConservativeOption] = 1;
  tp->caseData.modelOptions[NitrogenOption] = 0;
  tp->caseData.modelOptions[ChlorophyllOption] = 4;  // from phosphorus alone
  tp->caseData.tributaries[1].inflowConc[ConservativeSubstance] = {100, 0.1f};
  studytest::RunValid(*tp);
  ASSERT_TRUE(studies::RunSensitivity(*tp));
  EXPECT_EQ(tp->log.errorFlag, 0);

  EXPECT_EQ(At(*tp, 2, 3).AsText(), "Mean");
  EXPECT_EQ(At(*tp, 4, 0).AsReal(), 1.0);
  EXPECT_EQ(At(*tp, 4, 1).AsReal(), 1.0);
  EXPECT_TRUE(At(*tp, 5, 0).IsEmpty());
  EXPECT_EQ(At(*tp, 6, 0).AsText(), "Observed:");
  EXPECT_TRUE(At(*tp, 6, 2).IsEmpty());  // nothing observed
  EXPECT_EQ(At(*tp, 8, 4).AsText(), "TOTAL P");
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(At(*tp, 11 + n, 0).AsReal(), 0.25 * (1 << n));
    EXPECT_EQ(At(*tp, 11 + n, 1).AsReal(), 1.0);
  }
  EXPECT_EQ(At(*tp, 16, 0).AsText(), "Observed:");
  EXPECT_EQ(Sheet(*tp).UsedRange().RowCount(), 4 + 16);
}

// A negative total P coefficient of the first-order model makes the Dam's
// concentration negative once doubled: that solution fails silently, without the
// error flag, at the first dispersion point of the multiplier 2. The phosphorus grid
// ends there without its "Observed:" row, nitrogen gets its heading alone, the
// coefficients come back, and the study ends with the error flag set, so the command
// delivers nothing. One box names the grid point, the log adds its text after the
// checked run's messages for the Errors window, and the status says Errors.
TEST(RunSensitivity, FailedGridPointEndsWithTheErrorFlag) {
  testsupport::TestProgram tp;
  LinkMarkers(*tp);
  studytest::BuildStudyCase(*tp);
  tp->caseData.modelOptions[PhosphorusOption] = 6;
  studytest::RunValid(*tp);
  tp->caseData.coefficients[TotalPFactor].mean = -0.15f;
  engine::SolveModel(*tp);
  ASSERT_EQ(tp->resultsValid, 1);
  const auto coefficients = tp->caseData.coefficients;

  tp.host.Clear();
  tp->log.messageText = "Warning: From the Checked Run\r\n";
  tp->log.messageCount = 1;
  ASSERT_TRUE(studies::RunSensitivity(*tp));

  EXPECT_GT(tp->log.errorFlag, 0);
  const std::string box =
      "Sensitivity Analysis Not Completed: Run for TOTAL P at Subst. Coef Multiplier 2, Disp. Coef Multiplier 0.25 "
      "Failed";
  EXPECT_EQ(tp.host.boxes, (std::vector<std::string>{box}));
  EXPECT_EQ(tp->log.messageText, "Warning: From the Checked Run\r\n" + box + "\r\n");
  EXPECT_EQ(tp->log.messageCount, 2);
  ASSERT_FALSE(tp.host.events.empty());
  EXPECT_EQ(tp.host.events.back(), "status: Errors");
  EXPECT_EQ(tp->caseData.coefficients, coefficients);
  // Conservative substance: rows at 4..6, "Observed:" at 8; phosphorus from 10.
  EXPECT_EQ(At(*tp, 8, 0).AsText(), "Observed:");
  EXPECT_EQ(At(*tp, 10, 4).AsText(), "TOTAL P");
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(At(*tp, 13 + n, 0).AsReal(), n <= 3 ? 0.5 : 1.0);
  EXPECT_TRUE(At(*tp, 20, 0).IsEmpty());
  EXPECT_EQ(At(*tp, 21, 0).AsText(), "<header_sensit>");
  EXPECT_EQ(At(*tp, 21, 4).AsText(), "TOTAL N");
  EXPECT_EQ(Sheet(*tp).UsedRange().RowCount(), 4 + 23);
}

}  // namespace
