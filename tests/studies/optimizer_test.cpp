#include "studies/optimizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "recording_host.h"

namespace {

using casemodel::Real;
using studies::CalibrationState;
using studies::Optimizer;

// An analytic objective that clamps as the model's does and records every point it is
// asked, with whether the point came from the line search.
struct Analytic final : studies::Objective {
  Analytic(CalibrationState& state, std::function<double(const std::vector<double>&)> f)
      : state(state), f(std::move(f)) {}
  double Evaluate(std::span<Real> x) override {
    studies::ClampLnFactors(x);
    std::vector<double> point(x.begin(), x.end());
    seen.push_back(point);
    onLine.push_back(x.data() == state.linePoint.data());
    for (int j = 1; onLine.back() && j <= state.lineDimension; ++j) {
      if (!std::isfinite(state.lineDirection[j])) directionsFinite = false;
    }
    return f(point);
  }
  // The points at which a gradient was taken: the first evaluation after the grid and
  // every evaluation off the line that follows one on it.
  std::vector<std::vector<double>> GradientPoints() const {
    std::vector<std::vector<double>> points;
    for (std::size_t k = 11; k < seen.size(); ++k) {
      if (!onLine[k] && (k == 11 || onLine[k - 1])) points.push_back(seen[k]);
    }
    return points;
  }
  CalibrationState& state;
  std::function<double(const std::vector<double>&)> f;
  std::vector<std::vector<double>> seen;
  std::vector<bool> onLine;
  bool directionsFinite = true;  // every line search went along a finite direction
};

void Start(CalibrationState& state, const std::vector<Real>& x) {
  state.parameterCount = static_cast<casemodel::Int>(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) state.lnFactors[i + 1] = x[i];
}

void ExpectNear(const CalibrationState& state, const std::vector<double>& expected, double tolerance) {
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(state.startLnFactors[i + 1], expected[i], tolerance) << "parameter " << i + 1;
  }
}

const std::vector<double> Minimum = {0, 0.7, -1.2, 2.5};  // slot 0 unused

TEST(Optimizer, SeparableQuadraticWithClampedMoves) {
  CalibrationState state;
  Analytic objective(state, [](const std::vector<double>& x) {
    const double w[] = {0, 1, 2, 0.5};
    double f = 0;
    for (int i = 1; i <= 3; ++i) f += w[i] * (x[i] - Minimum[i]) * (x[i] - Minimum[i]);
    return f;
  });
  testsupport::RecordingHost host;
  Start(state, {0, 0, 0});
  Optimizer(state, objective, host).Run();

  ExpectNear(state, {0.7, -1.2, 2.5}, 3e-3);
  EXPECT_TRUE(host.boxes.empty());
  // From the grid's best offset 0 the third parameter is 2.5 away: it moves by the
  // clamp, never by more.
  const auto points = objective.GradientPoints();
  ASSERT_GT(points.size(), 9u);
  double largest = 0;
  for (std::size_t k = 1; k < points.size(); ++k) {
    for (int i = 1; i <= 3; ++i) largest = std::max(largest, std::fabs(points[k][i] - points[k - 1][i]));
  }
  EXPECT_LE(largest, 0.3 + 1e-6);
  EXPECT_GE(largest, 0.3 - 1e-6);
}

// (x - m)' A (x - m) with A = 2.5 I plus ones beside the diagonal: condition about 3.6.
TEST(Optimizer, CorrelatedQuadraticFromAFixedStart) {
  CalibrationState state;
  Analytic objective(state, [](const std::vector<double>& x) {
    const double A[3][3] = {{2.5, 1, 0}, {1, 2.5, 1}, {0, 1, 2.5}};
    double f = 0;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) f += (x[i + 1] - Minimum[i + 1]) * A[i][j] * (x[j + 1] - Minimum[j + 1]);
    }
    return f;
  });
  testsupport::RecordingHost host;
  Start(state, {1.5f, 0.5f, -2});
  Optimizer(state, objective, host).Run();
  ExpectNear(state, {0.7, -1.2, 2.5}, 3e-3);
  EXPECT_TRUE(host.boxes.empty());
}

// Flat up to x = 1: the grid's eleven points are the start offset by -5..+5, and of
// the equal values the first, the most negative offset, wins; the flat gradient then
// moves nothing.
TEST(Optimizer, GridTakesTheFirstOfEqualValues) {
  CalibrationState state;
  Analytic objective(state, [](const std::vector<double>& x) { return std::pow(std::max(x[1] - 1, 0.0), 2); });
  testsupport::RecordingHost host;
  Start(state, {0.25f});
  Optimizer(state, objective, host).Run();

  ASSERT_GE(objective.seen.size(), 12u);
  for (int k = 1; k <= 11; ++k) {
    EXPECT_EQ(objective.seen[k - 1][1], static_cast<Real>(0.25 + k - 6)) << "grid point " << k;
    EXPECT_FALSE(objective.onLine[k - 1]);
  }
  EXPECT_EQ(objective.seen[11][1], -4.75);
  EXPECT_EQ(state.startLnFactors[1], -4.75f);
}

// A parameter the objective ignores keeps its start plus the grid's offset; a flat
// objective leaves every parameter finite.
TEST(Optimizer, ParametersThatDoNotMatter) {
  {
    SCOPED_TRACE("one of two matters");
    CalibrationState state;
    Analytic objective(state, [](const std::vector<double>& x) { return (x[1] - 0.7) * (x[1] - 0.7); });
    testsupport::RecordingHost host;
    Start(state, {0, 0.3f});
    Optimizer(state, objective, host).Run();
    EXPECT_NEAR(state.startLnFactors[1], 0.7, 3e-3);
    EXPECT_EQ(state.startLnFactors[2], static_cast<Real>(0.3f + 1.0));  // the grid's offset +1
    EXPECT_TRUE(host.boxes.empty());
  }
  {
    SCOPED_TRACE("flat");
    CalibrationState state;
    Analytic objective(state, [](const std::vector<double>&) { return 2.0; });
    testsupport::RecordingHost host;
    Start(state, {0.5f, -1, 3});
    Optimizer(state, objective, host).Run();
    for (int i = 1; i <= 3; ++i) {
      EXPECT_TRUE(std::isfinite(state.startLnFactors[i]));
      EXPECT_TRUE(std::isfinite(state.lnFactors[i]));
    }
    EXPECT_EQ(state.startLnFactors[1], -4.5f);
    EXPECT_EQ(state.startLnFactors[3], -2.0f);
    // The gradient never changes: the update, which would divide by its change, is left out.
    EXPECT_TRUE(objective.directionsFinite);
    EXPECT_TRUE(host.boxes.empty());
  }
}

// |x - 3| from 2.5: the first iteration moves by the clamp and the gradient, -1 on
// both sides of the move, does not change. The update would divide by that zero
// change; it is left out and the next direction is -g again.
TEST(Optimizer, UnchangedGradientLeavesTheEstimateAlone) {
  CalibrationState state;
  Analytic objective(state, [](const std::vector<double>& x) { return std::fabs(x[1] - 3); });
  testsupport::RecordingHost host;
  Start(state, {0.5f});
  Optimizer(state, objective, host).Run();
  EXPECT_TRUE(objective.directionsFinite);
  EXPECT_NEAR(state.startLnFactors[1], 3, 3e-3);
  EXPECT_TRUE(host.boxes.empty());
}

// Beyond a wall at x = 1 the objective is infinite, so the gradient taken at the wall
// is infinite too and the line step along it is not a number: it moves nothing.
TEST(Optimizer, InfiniteGradientLeavesEveryLnFactorFinite) {
  CalibrationState state;
  Analytic objective(
      state, [](const std::vector<double>& x) { return x[1] <= 1 ? -x[1] : std::numeric_limits<double>::infinity(); });
  testsupport::RecordingHost host;
  Start(state, {0});
  Optimizer(state, objective, host).Run();
  EXPECT_EQ(state.lnFactors[1], 1.0f);
  EXPECT_EQ(state.startLnFactors[1], 1.0f);
}

TEST(Optimizer, LineSearchOnAParabola) {
  CalibrationState state;
  Analytic objective(state, [](const std::vector<double>& x) { return (x[1] - 2) * (x[1] - 2); });
  testsupport::RecordingHost host;
  Optimizer optimizer(state, objective, host);
  state.lineDimension = 1;
  state.lineOrigin[1] = 0;
  state.lineDirection[1] = 1;

  const Optimizer::LineMinimum minimum = optimizer.BrentMinimize(0, 1, 4, 1e-4);
  EXPECT_NEAR(minimum.x, 2, 1e-3);
  EXPECT_NEAR(minimum.f, 0, 1e-6);

  // Far downhill the parabola through the first three points lands on the minimum at
  // t = 100, but the bracket extrapolates at most ten steps of c - b beyond b.
  {
    Analytic far(state, [](const std::vector<double>& x) { return (x[1] - 1) * (x[1] - 1); });
    Optimizer farOptimizer(state, far, host);
    state.lineDirection[1] = 0.01f;
    farOptimizer.BracketMinimum(0, 1);
    ASSERT_GE(far.seen.size(), 4u);
    EXPECT_NEAR(far.seen[3][1], 0.01 * (1 + 10 * 1.618034), 1e-6);
    state.lineDirection[1] = 1;
  }

  // Uphill from 0 towards 1 the bracket turns round: the minimum at -2 lies inside it.
  state.lineOrigin[1] = -4;
  const Optimizer::Bracket bracket = optimizer.BracketMinimum(0, 1);
  EXPECT_LE(bracket.fb, bracket.fa);
  EXPECT_LE(bracket.fb, bracket.fc);
  EXPECT_LT(std::min(bracket.a, bracket.c), 6);
  EXPECT_GT(std::max(bracket.a, bracket.c), 6);

  // The direction is a whole line step: the point moves to the minimum and the
  // direction becomes the step taken.
  std::vector<Real> p = {0, -4};
  std::vector<Real> xi = {0, 1};
  optimizer.LineMinimize(p, xi);
  EXPECT_NEAR(p[1], 2, 1e-3);
  EXPECT_NEAR(xi[1], 6, 1e-3);
  EXPECT_TRUE(host.boxes.empty());
}

// A stop test that can never pass runs each routine to its iteration limit, which is
// reported and ends with the best point reached.
TEST(Optimizer, IterationLimitsAreReported) {
  CalibrationState state;
  Analytic objective(state, [](const std::vector<double>& x) { return (x[1] - 2) * (x[1] - 2); });
  {
    testsupport::RecordingHost host;
    Optimizer optimizer(state, objective, host);
    state.lineDimension = 1;
    state.lineOrigin[1] = 0;
    state.lineDirection[1] = 1;
    const Optimizer::LineMinimum minimum = optimizer.BrentMinimize(0, 1, 4, -1);
    EXPECT_EQ(host.boxes, std::vector<std::string>{"Brent optimization routine exceed maximum iterations"});
    EXPECT_NEAR(minimum.x, 2, 1e-3);
  }
  {
    testsupport::RecordingHost host;
    Optimizer optimizer(state, objective, host);
    state.gradientStep = 0.001f;
    std::vector<Real> p = {0, 0.5f};
    optimizer.DFPMIN(p, 1, -1);
    EXPECT_EQ(host.boxes, std::vector<std::string>{"too many iterations in DFPMIN"});
    EXPECT_NEAR(p[1], 2, 3e-3);
    EXPECT_EQ(state.progressCount, 201);
  }
}

}  // namespace
