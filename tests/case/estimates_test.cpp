/*
 * Checks the mixed depth and the turbidity estimate, with its CV, against worked numbers.
 */
#include "case/estimates.h"

#include <gtest/gtest.h>

#include <cmath>

#include "case/case_data.h"

using namespace casemodel;

TEST(EstimateMixedDepth, ShallowDeepAndCapped) {
  EXPECT_EQ(EstimateMixedDepth(1.5), 1.5);
  EXPECT_EQ(EstimateMixedDepth(2.0), 2.0);
  // x = ln 10 / 2.303 held as a 32-bit real, just under 1.
  const double x10 = static_cast<float>(std::log(10.0) / 2.303);
  // ln 10 is about 2.30259, a little under 2.303, so x rounds to a float just below 1.
  EXPECT_LT(x10, 1.0);
  EXPECT_DOUBLE_EQ(EstimateMixedDepth(10.0), std::pow(10.0, 1.36 * x10 - 0.06 - 0.47 * x10 * x10));
  // With x near 0.9998 the exponent is about 1.36 - 0.06 - 0.47 = 0.83, and 10^0.83 is about 6.76.
  EXPECT_NEAR(EstimateMixedDepth(10.0), 6.76, 0.01);
  EXPECT_NEAR(EstimateMixedDepth(40.0), 8.18, 0.01);
  EXPECT_EQ(EstimateMixedDepth(100.0), EstimateMixedDepth(40.0));
  // Never deeper than the mean depth.
  EXPECT_EQ(EstimateMixedDepth(2.1), 2.1);
}

TEST(EstimateTurbidity, FloorsAndCv) {
  CaseData data;
  data.coefficients[SecchiChlSlope].mean = 0.025f;
  Real turbidity = -1;
  Real cv = -1;

  // A zero first or third argument gives the 0.08 floor and passes the fourth argument through as
  // the CV.
  EstimateTurbidity(data, 10.0f, 0.3f, 0.0f, 0.2f, turbidity, cv);
  EXPECT_EQ(turbidity, 0.08f);
  EXPECT_EQ(cv, 0.2f);
  EstimateTurbidity(data, 0.0f, 0.3f, 1.5f, 0.2f, turbidity, cv);
  EXPECT_EQ(turbidity, 0.08f);
  EXPECT_EQ(cv, 0.2f);

  // 1/1 - 0.025 * 10 = 0.75
  EstimateTurbidity(data, 10.0f, 0.3f, 1.0f, 0.2f, turbidity, cv);
  EXPECT_FLOAT_EQ(turbidity, 0.75f);
  const double k = 0.025f;
  // sqrt(0.04 + 0.075^2) / 0.75 = 0.2136 / 0.75, about 0.285.
  EXPECT_FLOAT_EQ(cv, static_cast<float>(std::sqrt(0.2f * 0.2f + std::pow(k * 10 * 0.3f, 2)) / 0.75f));

  // Very clear water: 1/4 - 0.025 * 20 < 0.08, so the floor applies and the CV is relative to it.
  EstimateTurbidity(data, 20.0f, 0.5f, 4.0f, 0.1f, turbidity, cv);
  EXPECT_EQ(turbidity, 0.08f);
  const double a = 0.1f / 4.0;
  const double b = k * 20 * 0.5;
  EXPECT_FLOAT_EQ(cv, static_cast<float>(std::sqrt(a * a + b * b) / 0.08f));
}
