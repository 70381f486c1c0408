#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/diagnostics.h"
#include "test_program.h"

namespace {

using namespace casemodel;
using engine::ComputeDerivedDiagnostics;
using engine::DiagnosticVector;
using engine::ExceedancePercent;

// Exact log-normal exceedance: the log has mean ln(m) - c^2 / 2 and sd c.
double ExactExceedance(double m, double c, double t) {
  const double z = (std::log(t) - (std::log(m) - c * c / 2)) / c;
  return 50 * std::erfc(z / std::sqrt(2.0));
}

TEST(ExceedancePercent, FollowsTheLogNormalTail) {
  struct Point {
    double mean, cv, threshold;
  };
  // The polynomial tail (and 2.507 for sqrt(2 pi)) is within 0.02 percentage points.
  const std::vector<Point> points = {{20, 0.5, 30}, {20, 0.5, 10}, {10, 0.62, 40}, {10, 0.62, 10}, {3, 1.2, 60}};
  for (const Point& pt : points) {
    EXPECT_NEAR(ExceedancePercent(pt.mean, pt.cv, pt.threshold), ExactExceedance(pt.mean, pt.cv, pt.threshold), 0.02)
        << pt.mean << " " << pt.cv << " " << pt.threshold;
  }
  // The median lies below the mean: at the mean a little under half the time.
  const double atMean = ExceedancePercent(10, 0.1, 10);
  EXPECT_LT(atMean, 50);
  EXPECT_GT(atMean, 47);
  // Degenerate distributions are steps at the mean.
  EXPECT_EQ(ExceedancePercent(0, 0.5, 10), 0);
  EXPECT_EQ(ExceedancePercent(20, 0, 10), 100);
  EXPECT_EQ(ExceedancePercent(20, 0.5, 0), 100);
  EXPECT_EQ(ExceedancePercent(10, 0, 10), 0);
}

DiagnosticVector Values(double tp, double tn, double chl, double secchi, double orgN, double tpop, double xpn,
                        double turbidity) {
  DiagnosticVector x{};
  x[TotalPConc] = static_cast<Real>(tp);
  x[TotalNConc] = static_cast<Real>(tn);
  x[ChlorophyllA] = static_cast<Real>(chl);
  x[SecchiDepth] = static_cast<Real>(secchi);
  x[OrganicN] = static_cast<Real>(orgN);
  x[TotalPMinusOrthoP] = static_cast<Real>(tpop);
  x[CompositeNutrient] = static_cast<Real>(xpn);
  x[NonAlgalTurb] = static_cast<Real>(turbidity);
  return x;
}

TEST(DerivedDiagnostics, TableFromOneSetOfValues) {
  // P 20, N 100, chl-a 10, Secchi 2, organic N 400, TP-OP 12, Xpn 15, turbidity 0.5,
  // mixed depth 4 m, temporal CV 0.62. Values by hand (calculator).
  DiagnosticVector x = Values(20, 100, 10, 2, 400, 12, 15, 0.5);
  x[ResponseProduct1] = 99;  // stale values are overwritten
  ComputeDerivedDiagnostics(x, 4, 0.62);
  const std::vector<std::pair<int, double>> expected = {
      {ResponseProduct1, 107.426771},  // 10^0.554 x 400^0.359 x 15^0.583 x 2^-0.474
      {ResponseProduct2, 11.8285439},  // 10^0.689 x 400^0.162 x 15^-0.205 x 2^0.676
      {NPRatio, 0.5},                  // max(100 - 150, 10) / 20
      {TurbidityMixedDepth, 2.0},
      {MixedDepthSecchi, 2.0},
      {ChlSecchi, 20.0},
      {ChlTotalP, 0.5},
      {NonAlgalTurb, 0.5},            // input, left alone
      {InorganicNPRatio, 0.125},      // max(100 - 400, 1) / max(20 - 12, 1)
      {TrophicIndexP, 47.3484594},    // 14.42 ln 20 + 4.15
      {TrophicIndexChl, 53.1883598},  // 9.81 ln 10 + 30.6
      {TrophicIndexSecchi, 50.0117491},
  };
  for (const auto& [v, value] : expected) EXPECT_NEAR(x[v], value, 2e-6 * value) << "variable " << v;
  for (int i = 1; i <= 6; ++i) {
    EXPECT_NEAR(x[InorganicNPRatio + i], ExactExceedance(10, 0.62, 10 * i), 0.02) << "threshold " << 10 * i;
  }
}

TEST(DerivedDiagnostics, MissingInputsLeaveTheirVariablesAtZero) {
  // No composite nutrient: the response products use chl-a and Secchi alone.
  DiagnosticVector x = Values(20, 100, 10, 2, 400, 12, 0, 0.5);
  ComputeDerivedDiagnostics(x, 4, 0);
  EXPECT_NEAR(x[ResponseProduct1], 138.838703, 2e-4);                          // 29.79 x 10^0.949 x 2^-0.932
  EXPECT_NEAR(x[ResponseProduct2], 10.9911029, 2e-5);                          // 1.36 x 10^0.673 x 2^0.779
  for (int v = ChlExceeds10; v <= ChlExceeds60; ++v) EXPECT_EQ(x[v], 0) << v;  // temporal CV 0

  // Chl-a without Secchi depth: no products, no mixed depth / Secchi, chl x Secchi 0.
  x = Values(20, 100, 10, 0, 0, 0, 15, 0.5);
  ComputeDerivedDiagnostics(x, 4, 0.62);
  EXPECT_EQ(x[ResponseProduct1], 0);
  EXPECT_EQ(x[ResponseProduct2], 0);
  EXPECT_EQ(x[MixedDepthSecchi], 0);
  EXPECT_EQ(x[ChlSecchi], 0);
  EXPECT_EQ(x[TrophicIndexSecchi], 0);
  EXPECT_EQ(x[InorganicNPRatio], 0);  // needs organic N and TP-OP
  EXPECT_FLOAT_EQ(x[TurbidityMixedDepth], 2.0f);
  EXPECT_GT(x[ChlExceeds10], 0);

  // Nothing at all but turbidity.
  x = Values(0, 0, 0, 0, 0, 0, 0, 0.5);
  ComputeDerivedDiagnostics(x, 3, 0.62);
  for (int v = ResponseProduct1; v <= TrophicIndexSecchi; ++v) {
    if (v == TurbidityMixedDepth) EXPECT_FLOAT_EQ(x[v], 1.5f);
    else if (v == NonAlgalTurb) EXPECT_FLOAT_EQ(x[v], 0.5f);
    else EXPECT_EQ(x[v], 0) << v;
  }
}

TEST(DerivedDiagnostics, SegmentVectorsComeFromObservedAndPredictedValues) {
  testsupport::TestProgram tp;
  Program& p = *tp;
  Segment& seg = p.caseData.segments[1];
  seg.observed[TotalPConc].mean = 20;
  seg.observed[TotalNConc].mean = 400;
  seg.observed[ChlorophyllA].mean = 8;
  seg.observed[SecchiDepth].mean = 1;
  p.results.predicted[1][TotalPConc] = 40;
  p.results.predicted[1][TotalNConc] = 650;
  p.results.predicted[1][ChlorophyllA] = 16;
  p.results.predicted[1][SecchiDepth] = 0.5;
  p.results.workTurbidity[1].mean = 0.25;
  seg.nonAlgalTurbidity.mean = 9;  // the working copy counts, not the input
  p.results.workMixedDepth[1].mean = 6;
  seg.mixedLayerDepth.mean = 99;

  const auto d = engine::DeriveSegmentDiagnostics(p, 1);
  EXPECT_FLOAT_EQ(d.observed[NPRatio], 250.0f / 20);   // (400 - 150) / 20
  EXPECT_FLOAT_EQ(d.predicted[NPRatio], 500.0f / 40);  // (650 - 150) / 40
  EXPECT_FLOAT_EQ(d.observed[ChlTotalP], 0.4f);
  EXPECT_FLOAT_EQ(d.predicted[ChlTotalP], 0.4f);
  EXPECT_FLOAT_EQ(d.observed[MixedDepthSecchi], 6.0f);
  EXPECT_FLOAT_EQ(d.predicted[MixedDepthSecchi], 12.0f);
  EXPECT_FLOAT_EQ(d.observed[TurbidityMixedDepth], 1.5f);
  EXPECT_FLOAT_EQ(d.predicted[NonAlgalTurb], 0.25f);
  EXPECT_FLOAT_EQ(d.observed[ChlSecchi], 8.0f);
  EXPECT_FLOAT_EQ(d.predicted[ChlSecchi], 8.0f);
}

}  // namespace
