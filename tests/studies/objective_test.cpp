#include "studies/objective.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "study_case.h"
#include "test_program.h"

namespace {

using namespace casemodel;
using studies::Calibration;
using studies::CalibrationState;

struct FitCase {
  const char* name;
  int nseg;
  std::vector<Real> observed;  // segments 1..nseg, then the whole-water-body slot
  std::vector<Real> predicted;
  std::vector<Int> excluded;  // segments 1..nseg
  double sse;
  double rSquared;
  double count;
};

TEST(FitStatistics, TableOfCases) {
  const double ln2 = std::log(2.0);
  const double ln3over2 = std::log(1.5);
  const FitCase cases[] = {
      // Residuals -ln 2, 0, ln 2 about a mean of ln 20: sse equals sst.
      {"spread about the prediction", 3, {10, 20, 40, 0}, {20, 20, 20, 0}, {0, 0, 0}, 2 * ln2 * ln2, 0, 3},
      {"excluded segment", 3, {10, 20, 40, 0}, {20, 20, 20, 0}, {0, 0, 1}, ln2 * ln2, -1, 2},
      {"zero observed", 3, {10, 0, 40, 0}, {20, 20, 20, 0}, {0, 0, 0}, 2 * ln2 * ln2, 0, 2},
      {"zero predicted", 3, {10, 20, 40, 0}, {20, 0, 20, 0}, {0, 0, 0}, 2 * ln2 * ln2, 0, 2},
      {"whole water body ignored", 2, {10, 40, 20}, {20, 20, 1e6f}, {0, 0}, 2 * ln2 * ln2, 0, 2},
      {"no usable segment", 2, {0, 0, 20}, {20, 20, 20}, {0, 0}, 0, 1, 0},
      {"one usable segment", 3, {0, 30, 0, 30}, {5, 20, 5, 20}, {0, 0, 0}, ln3over2 * ln3over2, 1, 1},
      {"all excluded", 2, {10, 40, 0}, {20, 20, 0}, {1, 1}, 0, 1, 0},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TestProgram tp;
    tp->caseData.Nseg = static_cast<Int>(c.nseg);
    CalibrationState& state = Calibration(*tp);
    for (int s = 1; s <= c.nseg + 1; ++s) {
      tp->caseData.segments[s].observed[TotalPConc].mean = c.observed[s - 1];
      tp->results.predicted[s][TotalPConc] = c.predicted[s - 1];
    }
    for (int s = 1; s <= c.nseg; ++s) state.excludedSegments[s] = c.excluded[s - 1];
    const studies::FitMeasures fit = studies::FitStatistics(*tp, TotalPConc);
    EXPECT_NEAR(fit.sse, c.sse, 1e-7 * c.sse);
    EXPECT_NEAR(fit.rSquared, c.rSquared, 1e-5);
    EXPECT_EQ(fit.count, c.count);
  }
}

// Records what it is asked and scores sum_i weight_i (x_i - target_i)^2.
struct Quadratic final : studies::Objective {
  std::vector<double> target;
  std::vector<double> weight;
  std::vector<std::vector<Real>> seen;
  double Evaluate(std::span<Real> x) override {
    studies::ClampLnFactors(x);
    seen.emplace_back(x.begin(), x.end());
    double f = 0;
    for (std::size_t i = 1; i < x.size(); ++i) f += weight[i] * (x[i] - target[i]) * (x[i] - target[i]);
    return f;
  }
};

// A forward difference of a quadratic is exact up to half the step times the
// curvature: (f(x + h) - f(x)) / h = w (2 (x - t) + h). At the upper clamp the probe
// goes back by h; less than h below it the probe stops at 10 and the quotient divides
// by the shortened step.
TEST(ComputeGradient, ForwardBackwardAndShortenedSteps) {
  CalibrationState state;
  state.gradientStep = 0.001f;
  Quadratic objective;
  objective.target = {0, 1, 2, 3};
  objective.weight = {0, 3, 0.5, 2};
  std::vector<Real> x = {0, 0.5f, 10, 9.9995f};
  std::vector<Real> g(4, 0);
  const std::vector<Real> before = x;

  const double f0 = studies::ComputeGradient(state, objective, x, g);

  EXPECT_DOUBLE_EQ(f0, 3 * 0.25 + 0.5 * 64 + 2 * std::pow(double(x[3]) - 3, 2));
  const double h = state.gradientStep;
  EXPECT_NEAR(g[1], 3 * (2 * (0.5 - 1) + h), 1e-4);
  EXPECT_NEAR(g[2], 0.5 * (2 * (10 - 2) - h), 1e-4);
  // (f(10) - f(x3)) / (10 - x3) = w (10 + x3 - 2 t)
  EXPECT_NEAR(g[3], 2 * (10 + double(x[3]) - 6), 1e-3);
  EXPECT_EQ(x, before);
  ASSERT_EQ(objective.seen.size(), 4u);
  EXPECT_EQ(objective.seen[2][2], static_cast<Real>(10 - h));
  EXPECT_EQ(objective.seen[3][3], 10.0f);
  // The objective last saw the final probe: the last parameter displaced.
  EXPECT_EQ(objective.seen.back()[1], x[1]);
  EXPECT_EQ(objective.seen.back()[2], x[2]);
  EXPECT_NE(objective.seen.back()[3], x[3]);
}

// The progress line: the count, the objective and the factors at the point, through
// the patterns "####", "######.0000" and " ####.00" (no zero before the point).
TEST(ComputeGradient, ProgressLineAfterTheHeader) {
  testsupport::TestProgram tp;
  CalibrationState& state = Calibration(*tp);
  state.fitVariables[1] = TotalPConc;
  std::string shown;
  state.showProgress = [&](const std::string& text) { shown = text; };
  studies::WriteCalibrationHeader(*tp);

  struct Constant final : studies::Objective {
    double Evaluate(std::span<Real> x) override {
      studies::ClampLnFactors(x);
      return 1234.56789;
    }
  } objective;
  state.gradientStep = 0.01f;
  std::vector<Real> x = {0, 0, static_cast<Real>(std::log(0.5)), 12};
  std::vector<Real> g(4, 0);
  studies::ComputeGradient(state, objective, x, g);

  EXPECT_EQ(state.progressText,
            "Calibrated Variable:TOTAL P MG/M3\r\n"
            "Iter    Resid SS Coefficients...\r\n"
            "   1  1234.5679    1.00     .50 22026.47\r\n");
  EXPECT_EQ(shown, state.progressText);
  EXPECT_EQ(g, std::vector<Real>(4, 0));
}

// The clamp: 12 comes back as 10 and writes e^10; a NaN ln-factor scores as the
// factor 1, not as a case whose every segment dropped out of the statistics.
TEST(EvaluateObjective, ClampsInPlaceAndTreatsNanAsFactorOne) {
  testsupport::TestProgram tp;
  studytest::BuildStudyCase(*tp);
  tp->caseData.segments[2].calibrationFactors[TotalPFactor].mean = 1.3f;
  studytest::ObserveModel(*tp, {TotalPConc});
  CalibrationState& state = Calibration(*tp);
  state.factorVariable = TotalPFactor;
  state.groupMode = 0;
  state.parameterCount = 3;
  for (int i = 1; i <= 3; ++i) state.parameterSegment[i] = static_cast<Int>(i);
  state.fitVariableCount = 1;
  state.fitVariables[1] = TotalPConc;
  const Real nan = std::numeric_limits<Real>::quiet_NaN();

  std::vector<Real> x = {0, 12, -15, nan};
  const double withNan = studies::EvaluateObjective(*tp, x);
  EXPECT_EQ(x, (std::vector<Real>{0, 10, -10, 0}));
  const auto& segments = tp->caseData.segments;
  EXPECT_EQ(segments[1].calibrationFactors[TotalPFactor].mean, static_cast<Real>(std::exp(10.0)));
  EXPECT_EQ(segments[2].calibrationFactors[TotalPFactor].mean, static_cast<Real>(std::exp(-10.0)));
  EXPECT_EQ(segments[3].calibrationFactors[TotalPFactor].mean, 1.0f);
  EXPECT_EQ(segments[1].calibrationFactors[TotalPFactor].cv, 0.1f);

  // Equal up to where each solution's iteration stopped.
  std::vector<Real> zero = {0, 10, -10, 0};
  EXPECT_NEAR(withNan, studies::EvaluateObjective(*tp, zero), 1e-4 * withNan);
  EXPECT_GT(withNan, 1.0);
  EXPECT_EQ(studies::FitStatistics(*tp, TotalPConc).count, 3.0f);

  // At the factors that made the observations the objective vanishes.
  std::vector<Real> truth = {0, 0, static_cast<Real>(std::log(1.3)), 0};
  EXPECT_LT(studies::EvaluateObjective(*tp, truth), 1e-8);
}

}  // namespace
