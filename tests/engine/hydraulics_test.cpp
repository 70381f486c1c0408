#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "case/program.h"
#include "engine/hydraulics.h"
#include "test_program.h"

namespace {

using namespace casemodel;
using engine::SegmentHydraulics;
using testsupport::TestProgram;

// Segment 1 (10 km2, 4 m deep, 5 km long) discharges to segment 2 and receives
// 80 hm3/yr; its dispersion factor is 1.5 x coefficient 2 = 3.
void OneSegment(Program& program, int dispersionCode) {
  CaseData& data = program.caseData;
  data.Nseg = 2;
  data.Ntrib = 0;
  Segment& seg = data.segments[1];
  seg.surfaceArea = 10;
  seg.meanDepth = 4;
  seg.length = 5;
  seg.outflowSegment = 2;
  seg.calibrationFactors[DispersionFactor].mean = 1.5f;
  data.coefficients[DispersionFactor].mean = 2;
  data.modelOptions[DispersionOption] = static_cast<Int>(dispersionCode);
  program.results.inflow[1] = 80;
}

// Width 10 / 5 = 2 km, cross-section 4 x 10 / 5 = 8 m km, velocity 80 / 8 = 10 km/yr,
// travel time 5 / 10 = 0.5 yr, overflow rate 80 / 10 = 8 m/yr, numeric dispersion
// 10 x 5 / 2 = 25 km2/yr. Estimated dispersion 100 x 3 x 2^2 x 10 / 4^0.84; the
// exchange is dispersion x 8 / 5 hm3/yr.
const double kEstimated = 100.0 * 3 * 4 * 10 / std::pow(4.0, 0.84);

struct CodeCase {
  int code;
  double dispersion;
  double exchange;
};

void ExpectGeometry(const SegmentHydraulics& h) {
  EXPECT_FLOAT_EQ(h.width, 2);
  EXPECT_FLOAT_EQ(h.crossSection, 8);
  EXPECT_FLOAT_EQ(h.travelTime, 0.5f);
  EXPECT_FLOAT_EQ(h.overflowRate, 8);
  EXPECT_FLOAT_EQ(h.velocity, 10);
  EXPECT_FLOAT_EQ(h.numericDispersion, 25);
}

TEST(ComputeSegmentHydraulics, EveryDispersionCode) {
  const std::vector<CodeCase> cases = {
      {0, 0, 0},
      {1, kEstimated, (kEstimated - 25) * 8 / 5},
      {2, 3000, (3000 - 25) * 8.0 / 5},
      {3, 0, 3},  // the factor itself, hm3/yr
      {4, kEstimated, kEstimated * 8 / 5},
      {5, 3000, 3000 * 8.0 / 5},
      {6, 0, 0},
      {-2, 0, 0},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE("dispersion code " + std::to_string(c.code));
    TestProgram tp;
    OneSegment(*tp, c.code);
    const SegmentHydraulics h = engine::ComputeSegmentHydraulics(*tp, 1);
    ExpectGeometry(h);
    EXPECT_FLOAT_EQ(h.dispersion, c.dispersion);
    EXPECT_FLOAT_EQ(h.dispersiveExchange, c.exchange);
    // The listings read the same record from scratch 1..8.
    const auto& scratch = tp->results.scratch;
    const std::vector<float> stored(scratch.begin() + 1, scratch.begin() + 9);
    EXPECT_EQ(stored, (std::vector<float>{h.width, h.crossSection, h.travelTime, h.overflowRate, h.velocity,
                                          h.dispersion, h.numericDispersion, h.dispersiveExchange}));
  }
}

TEST(ComputeSegmentHydraulics, SubtractedNumericDispersionNeverGivesNegativeExchange) {
  TestProgram tp;
  OneSegment(*tp, 2);
  tp->caseData.coefficients[DispersionFactor].mean = 0.002f;  // D = 1000 x 0.003 = 3 < 25
  const SegmentHydraulics h = engine::ComputeSegmentHydraulics(*tp, 1);
  EXPECT_FLOAT_EQ(h.dispersion, 3);
  EXPECT_EQ(h.dispersiveExchange, 0);
}

TEST(ComputeSegmentHydraulics, StagnantSegment) {
  TestProgram tp;
  OneSegment(*tp, 2);
  tp->results.inflow[1] = 0;
  const SegmentHydraulics h = engine::ComputeSegmentHydraulics(*tp, 1);
  EXPECT_EQ(h.travelTime, 0);
  EXPECT_EQ(h.velocity, 1);
  EXPECT_EQ(h.numericDispersion, 0);
  EXPECT_EQ(h.overflowRate, 0);
  EXPECT_FLOAT_EQ(h.dispersiveExchange, 3000 * 8.0f / 5);
}

TEST(ComputeSegmentHydraulics, BackflowSegmentHasNoTravelTime) {
  TestProgram tp;
  OneSegment(*tp, 5);
  tp->results.inflow[1] = -16;  // velocity -2 km/yr before it is raised
  const SegmentHydraulics h = engine::ComputeSegmentHydraulics(*tp, 1);
  EXPECT_EQ(h.travelTime, 0);
  EXPECT_EQ(h.numericDispersion, 0);
  EXPECT_EQ(h.velocity, 1);
  EXPECT_FLOAT_EQ(h.overflowRate, -1.6f);
}

TEST(ComputeSegmentHydraulics, DownstreamBoundaryFlowsAlwaysExchange) {
  struct BoundaryCase {
    const char* what;
    int outflowSegment;
    float area;
    double exchange;
  };
  const std::vector<BoundaryCase> cases = {
      {"segment with a downstream segment", 2, 10, 3000 * 8.0 / 5 + 7 + 2},
      {"segment leaving the water body", 0, 10, 7 + 2},
      {"segment without volume", 2, 0, 7 + 2},
  };
  for (const BoundaryCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram tp;
    OneSegment(*tp, 5);
    CaseData& data = tp->caseData;
    data.segments[1].outflowSegment = static_cast<Int>(c.outflowSegment);
    data.segments[1].surfaceArea = c.area;
    data.Ntrib = 3;
    data.tributaries[1] = {};
    data.tributaries[1].tribType = DownstreamBoundary;
    data.tributaries[1].tribSegment = 1;
    data.tributaries[1].flow.mean = 7;
    data.tributaries[2] = data.tributaries[1];
    data.tributaries[2].flow.mean = 2;
    data.tributaries[3] = data.tributaries[1];
    data.tributaries[3].tribSegment = 2;  // another segment's boundary
    data.tributaries[3].flow.mean = 100;
    const SegmentHydraulics h = engine::ComputeSegmentHydraulics(*tp, 1);
    EXPECT_FLOAT_EQ(h.dispersiveExchange, c.exchange);
    if (c.area == 0) {
      EXPECT_EQ(h.width, 0);
    }
  }
}

}  // namespace

namespace {

// Values whose 32-bit forms are inexact: each field must be the 32-bit rounding of
// the value worked out in double, not of a chain of rounded intermediates.
// A = 1 km2, z = 1 m, L = 7 km, inflow 1 hm3/yr, F = 0.1: X = 1/7, U = 7, T = 1,
// Dn = 24.5; code 2: D = 100, E = (100 - 24.5) x (1/7) / 7; code 1: D = 100 F W^2 U.
TEST(ComputeSegmentHydraulics, FieldsAreRoundedOnlyWhenStored) {
  const double W = 1.0 / 7;
  const double F = static_cast<double>(0.1f);
  for (int code : {1, 2}) {
    SCOPED_TRACE(code);
    TestProgram tp;
    OneSegment(*tp, code);
    Segment& seg = tp->caseData.segments[1];
    seg.surfaceArea = 1;
    seg.meanDepth = 1;
    seg.length = 7;
    seg.calibrationFactors[DispersionFactor].mean = 1;
    tp->caseData.coefficients[DispersionFactor].mean = 0.1f;
    tp->results.inflow[1] = 1;
    const double D = code == 2 ? 1000 * F : 100 * F * (W * W) * 7.0;
    const double E = std::max(D - 24.5, 0.0) * (1.0 / 7) / 7;

    const SegmentHydraulics h = engine::ComputeSegmentHydraulics(*tp, 1);
    EXPECT_EQ(h.crossSection, static_cast<Real>(1.0 / 7));
    EXPECT_EQ(h.velocity, static_cast<Real>(1 / (1.0 / 7)));
    EXPECT_EQ(h.travelTime, static_cast<Real>(7 / (1 / (1.0 / 7))));
    EXPECT_EQ(h.numericDispersion, static_cast<Real>((1 / (1.0 / 7)) * 7 / 2));
    EXPECT_EQ(h.dispersion, static_cast<Real>(D));
    EXPECT_EQ(h.dispersiveExchange, static_cast<Real>(E));
  }
}

}  // namespace
