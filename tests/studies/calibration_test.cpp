#include "studies/calibration.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "engine/run_driver.h"
#include "listing_fixture.h"
#include "studies/calibration_listing.h"
#include "studies/calibration_state.h"
#include "studies/objective.h"
#include "studies/optimizer.h"
#include "study_case.h"
#include "workbook/link.h"

namespace {

using namespace casemodel;
using studies::Calibration;
using studies::CalibrationChoices;

constexpr const char* NoData = "There are no observed water quality data for the selected segments";

CalibrationChoices Choose(std::vector<int> variables, std::vector<int> segments) {
  CalibrationChoices choices;
  for (int v : variables) choices.variables[v] = true;
  for (int s : segments) choices.segments[s] = true;
  return choices;
}

void SetFactors(Program& program, int k, std::vector<Real> factors) {
  for (int s = 1; s <= program.caseData.Nseg; ++s)
    program.caseData.segments[s].calibrationFactors[k].mean = factors[s - 1];
}

// The observations are the model's own with a global total P coefficient of 1.7; the
// fit starts from 1 and finds it back, over every segment: the flags of an earlier
// segment fit do not hold for a global coefficient.
TEST(Calibrate, RecoversTheGlobalFactor) {
  testsupport::TestProgram tp;
  studytest::BuildStudyCase(*tp);
  tp->caseData.coefficients[TotalPFactor].mean = 1.7f;
  studytest::ObserveModel(*tp, {TotalPConc});
  tp->caseData.coefficients[TotalPFactor].mean = 1;
  studytest::RunValid(*tp);
  Calibration(*tp).excludedSegments[2] = 1;

  studies::Calibrate(*tp, Choose({TotalPConc}, {}));

  const studies::CalibrationState& state = Calibration(*tp);
  const Real fitted = tp->caseData.coefficients[TotalPFactor].mean;
  EXPECT_NEAR(fitted, 1.7, 0.017);
  EXPECT_EQ(fitted, static_cast<Real>(std::exp(static_cast<double>(state.startLnFactors[1]))));
  EXPECT_EQ(tp->caseData.coefficients[TotalPFactor].cv, 0.45f);
  EXPECT_EQ(tp->resultsValid, 1);
  EXPECT_EQ(tp->log.errorFlag, 0);
  EXPECT_TRUE(tp.host.boxes.empty());
  EXPECT_EQ(state.excludedSegments[2], 0);
  EXPECT_EQ(
      state.progressText.rfind("Calibrated Variable:TOTAL P MG/M3\r\nIter    Resid SS Coefficients...\r\n   1", 0), 0u);
  EXPECT_EQ(state.progressText.substr(state.progressText.size() - 4), "\r\n\r\n");
}

// Observations from segment factors 0.6, 1.4 and 2.0, the factor acting on the
// sedimentation rate or on the predicted concentration; the fit starts from 1.
TEST(CalibrateSegments, RecoversSegmentFactorsInBothCalibrationModes) {
  const std::vector<Real> truth = {0.6f, 1.4f, 2.0f};
  for (int mode : {CalibrateDecayRates, CalibrateConcentrations}) {
    SCOPED_TRACE(mode);
    testsupport::TestProgram tp;
    studytest::BuildStudyCase(*tp);
    listingtest::LinkInstalledTemplate(*tp);
    tp->caseData.modelOptions[PhosphorusCalibrationOption] = static_cast<Int>(mode);
    SetFactors(*tp, TotalPFactor, truth);
    studytest::ObserveModel(*tp, {TotalPConc});
    SetFactors(*tp, TotalPFactor, {1, 1, 1});
    studytest::RunValid(*tp);

    studies::CalibrateSegments(*tp, Choose({TotalPConc}, {1, 2, 3}), 0);

    ASSERT_EQ(tp->resultsValid, 1);
    EXPECT_EQ(tp->log.errorFlag, 0);
    EXPECT_TRUE(tp.host.boxes.empty());
    const studies::CalibrationState& state = Calibration(*tp);
    ASSERT_EQ(state.parameterCount, 3);
    // The statistics listing shows the factors the case holds: e^ of the fit's result.
    ASSERT_TRUE(studies::ListCalibrations(*tp));
    sheets::Worksheet& sheet = *workbook::Link(*tp).currentSheet;
    for (int s = 1; s <= 3; ++s) {
      const Real factor = tp->caseData.segments[s].calibrationFactors[TotalPFactor].mean;
      EXPECT_NEAR(factor, truth[s - 1], 0.01 * truth[s - 1]) << "segment " << s;
      EXPECT_EQ(state.parameterSegment[s], s);
      EXPECT_EQ(factor, static_cast<Real>(std::exp(static_cast<double>(state.startLnFactors[s]))));
      // The total P block follows the conservative substance's, which has no rows.
      EXPECT_EQ(static_cast<Real>(sheet.Cells(13 + s, 4).AsReal()), factor) << "segment " << s;
    }
  }
}

// Groups 1, 1, 2, with segment 2 not selected: one factor per group, started from the
// first selected member, and segment 2 takes its group's factor while its own
// observations stay out of the statistics.
// Whatever the last evaluation of the passes left in the case, the case ends with the
// factors of the fit's result, and the results are solved with them.
TEST(Optimize, LeavesTheCaseAtTheResult) {
  testsupport::TestProgram tp;
  studytest::BuildStudyCase(*tp);
  SetFactors(*tp, TotalPFactor, {0.6f, 1.4f, 2.0f});
  studytest::ObserveModel(*tp, {TotalPConc});
  SetFactors(*tp, TotalPFactor, {1, 1, 1});
  studytest::RunValid(*tp);
  ASSERT_EQ(studies::PrepareSegmentFit(*tp, Choose({TotalPConc}, {1, 2, 3}), TotalPConc, 0), 3);

  // Scores the model, then leaves other factors behind in the case.
  struct Elsewhere final : studies::Objective {
    explicit Elsewhere(Program& program) : program(program), model(program) {}
    double Evaluate(std::span<Real> x) override {
      const double f = model.Evaluate(x);
      std::vector<Real> shifted(x.begin(), x.end());
      for (Real& v : shifted) v += 1;
      studies::WriteFactors(program, shifted);
      return f;
    }
    Program& program;
    studies::ModelObjective model;
  } objective(*tp);
  studies::Optimize(*tp, objective);

  ASSERT_EQ(tp->resultsValid, 1);
  const studies::CalibrationState& state = Calibration(*tp);
  std::array<Real, 4> predicted{};
  for (int s = 1; s <= 3; ++s) {
    const Real factor = tp->caseData.segments[s].calibrationFactors[TotalPFactor].mean;
    EXPECT_EQ(factor, static_cast<Real>(std::exp(static_cast<double>(state.startLnFactors[s]))));
    EXPECT_NEAR(factor, s == 1 ? 0.6 : s == 2 ? 1.4 : 2.0, 0.02);
    predicted[s] = tp->results.predicted[s][TotalPConc];
  }
  engine::SolveModel(*tp);
  for (int s = 1; s <= 3; ++s) {
    EXPECT_NEAR(tp->results.predicted[s][TotalPConc], predicted[s], 1e-4 * predicted[s]);
  }
}

TEST(CalibrateSegments, GroupMembersShareOneFactor) {
  testsupport::TestProgram tp;
  studytest::BuildStudyCase(*tp);
  SetFactors(*tp, TotalPFactor, {1.5f, 1.5f, 0.7f});
  studytest::ObserveModel(*tp, {TotalPConc});
  SetFactors(*tp, TotalPFactor, {0.8f, 1.3f, 1});
  studytest::RunValid(*tp);
  studies::CalibrationState& state = Calibration(*tp);

  EXPECT_EQ(studies::PrepareSegmentFit(*tp, Choose({TotalPConc}, {1, 2, 3}), TotalPConc, 1), 2);
  EXPECT_EQ(state.lnFactors[1], static_cast<Real>(std::log(0.8f)));
  EXPECT_EQ(tp->caseData.segments[2].calibrationFactors[TotalPFactor].mean,
            static_cast<Real>(std::exp(static_cast<double>(state.lnFactors[1]))));
  SetFactors(*tp, TotalPFactor, {0.8f, 1.3f, 1});

  studies::CalibrateSegments(*tp, Choose({TotalPConc}, {1, 3}), 1);

  ASSERT_EQ(tp->resultsValid, 1);
  ASSERT_EQ(state.parameterCount, 2);
  EXPECT_EQ(state.parameterSegment[1], 1);
  EXPECT_EQ(state.parameterSegment[2], 2);
  EXPECT_EQ(state.excludedSegments[1], 0);
  EXPECT_EQ(state.excludedSegments[2], 1);
  EXPECT_EQ(state.excludedSegments[3], 0);
  const auto& segments = tp->caseData.segments;
  EXPECT_NEAR(segments[1].calibrationFactors[TotalPFactor].mean, 1.5, 0.015);
  EXPECT_EQ(segments[2].calibrationFactors[TotalPFactor].mean, segments[1].calibrationFactors[TotalPFactor].mean);
  EXPECT_NEAR(segments[3].calibrationFactors[TotalPFactor].mean, 0.7, 0.007);
}

TEST(CalibrateSegments, VariableWithoutDataIsSkipped) {
  {
    SCOPED_TRACE("total P unobserved, total N fitted after it");
    testsupport::TestProgram tp;
    studytest::BuildStudyCase(*tp);
    SetFactors(*tp, TotalNFactor, {1, 1, 1.25f});
    studytest::ObserveModel(*tp, {TotalNConc});
    SetFactors(*tp, TotalNFactor, {1, 1, 1});
    studytest::RunValid(*tp);

    studies::CalibrateSegments(*tp, Choose({TotalPConc, TotalNConc}, {1, 2, 3}), 0);

    EXPECT_EQ(tp.host.boxes, std::vector<std::string>{NoData});
    EXPECT_EQ(tp->resultsValid, 1);
    EXPECT_EQ(tp->log.errorFlag, 0);
    EXPECT_NEAR(tp->caseData.segments[3].calibrationFactors[TotalNFactor].mean, 1.25, 0.0125);
    EXPECT_EQ(tp->caseData.segments[1].calibrationFactors[TotalPFactor].mean, 1.0f);
  }
  {
    SCOPED_TRACE("conservative substance at the outlet alone");
    testsupport::TestProgram tp;
    studytest::BuildStudyCase(*tp);
    studytest::ObserveModel(*tp, {ConservativeConc});
    studies::CalibrateSegments(*tp, Choose({ConservativeConc}, {3}), 0);
    EXPECT_EQ(tp.host.boxes, std::vector<std::string>{NoData});
    EXPECT_EQ(tp->resultsValid, 0);
    EXPECT_EQ(tp->log.errorFlag, 0);
    EXPECT_EQ(Calibration(*tp).excludedSegments[3], 0);
    EXPECT_EQ(Calibration(*tp).progressText, "");
  }
}

// A fit whose solutions fail: loudly, when the checked run before a global fit fails,
// or silently, when every phosphorus solution ends early without raising the error
// flag. Either way the fit reports the failure and the later variables are left alone.
TEST(Calibrate, FailuresStopTheRemainingVariables) {
  struct Case {
    const char* name;
    bool global;
    bool silent;
    std::vector<std::string> boxes;
  } cases[] = {
      {"global, checked run fails",
       true,
       false,
       {"Invalid Averaging Period = 0", "Fatal Errors Occurred...", "Fatal error occured during calibration"}},
      {"global, silent failure", true, true, {"Fatal error occured during calibration"}},
      {"segments, silent failure", false, true, {"Calibration Failed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TestProgram tp;
    studytest::BuildStudyCase(*tp);
    // First order without depth dependence: a negative coefficient gives negative
    // concentrations.
    tp->caseData.modelOptions[PhosphorusOption] = 6;
    studytest::ObserveModel(*tp, {TotalNConc, ChlorophyllA});
    if (c.silent) {
      tp->caseData.coefficients[TotalPFactor].mean = -1000;
    } else {
      tp->caseData.globalInputs[AveragingPeriod].mean = 0;
      tp->resultsValid = 0;
    }
    tp.host.Clear();
    const CaseData before = tp->caseData;

    const CalibrationChoices choices = Choose({TotalNConc, ChlorophyllA}, {1, 2, 3});
    if (c.global) {
      studies::Calibrate(*tp, choices);
    } else {
      studies::CalibrateSegments(*tp, choices, 0);
    }

    EXPECT_EQ(tp.host.boxes, c.boxes);
    EXPECT_EQ(tp->resultsValid, 0);
    EXPECT_GT(tp->log.errorFlag, 0);
    EXPECT_EQ(tp->caseData.coefficients[ChlorophyllFactor], before.coefficients[ChlorophyllFactor]);
    for (int s = 1; s <= 3; ++s) {
      EXPECT_EQ(tp->caseData.segments[s].calibrationFactors[ChlorophyllFactor],
                before.segments[s].calibrationFactors[ChlorophyllFactor]);
    }
  }
}

}  // namespace
