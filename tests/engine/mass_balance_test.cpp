#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/mass_balance.h"
#include "engine/run_driver.h"
#include "test_program.h"

namespace {

using namespace casemodel;
using engine::SolveMassBalance;

// One outlet segment of 10 km2 and 5 m (50 hm3) fed by one monitored tributary of
// 100 hm3/yr with 200 mg/m3 total P (50 ortho P) and 2000 mg/m3 total N (500
// inorganic N), as the input checks and the water balance leave it: the transport
// matrix is the outflow alone. P load 20000 kg/yr, N load 200000 kg/yr.
void SingleSegment(Program& p) {
  CaseData& cd = p.caseData;
  cd.Nseg = 1;
  cd.Ntrib = 1;
  Segment& seg = cd.segments[1];
  seg.surfaceArea = 10;
  seg.meanDepth = 5;
  seg.length = 3;
  Tributary& trib = cd.tributaries[1];
  trib.tribSegment = 1;
  trib.tribType = MonitoredInflow;
  trib.flow.mean = 100;
  trib.inflowConc[TotalP].mean = 200;
  trib.inflowConc[OrthoP].mean = 50;
  trib.inflowConc[EffectiveP].mean = 200;
  trib.inflowConc[TotalN].mean = 2000;
  trib.inflowConc[InorganicN].mean = 500;
  trib.inflowConc[EffectiveN].mean = 2000;
  p.results.inflow[1] = 100;
  p.results.outflow[1] = 100;
  p.results.transportMatrix[1][1] = 100;
  p.log.messagesOn = 1;
}

// Steady state of Q C + K X C^p = W with X the volume (q = 0) or the area (q = -1).
double ClosedForm(double w, double q, double k, int order, double x) {
  if (order == 1) return w / (q + k * x);
  return (-q + std::sqrt(q * q + 4 * k * x * w)) / (2 * k * x);
}

struct CodeCase {
  int m;
  int code;
  double K;  // Qs = 100 / 10 = 10 m/yr, 1/T = 100 / 50 = 2 /yr, ratio 50 / 200
  int order;
  bool onArea;
};

// Every P and N code of the single-segment case, K by hand from Qs = 10 m/yr,
// 1/T = 2 /yr, ratio 0.25 and W/V = 20000 / 50 = 400 for P, 200000 / 50 = 4000 for N.
const std::vector<CodeCase>& CodeCases() {
  static const std::vector<CodeCase> cases = {
      {Phosphorus, 1, 0.17 * 10 / 23.3, 2, false},
      {Phosphorus, 2, 0.056 * 10 / (23.3 * 0.25), 2, false},
      {Phosphorus, 3, 0.1, 2, false},
      {Phosphorus, 4, 0.114 * std::pow(400, 0.589), 1, false},
      {Phosphorus, 5, std::sqrt(2.0), 1, false},
      {Phosphorus, 6, 1, 1, false},
      {Phosphorus, 7, 1, 1, true},
      {Phosphorus, 8, 0.162 * std::pow(400, 0.458), 1, false},
      {Phosphorus, 9, 0.129 * std::pow(400, 0.549), 1, false},
      {Phosphorus, 10, 0, 1, false},
      {Nitrogen, 1, 0.0045 * 10 / 17.2, 2, false},
      {Nitrogen, 2, std::pow(0.25, -0.59) * 0.0035 * 10 / 27.3, 2, false},
      {Nitrogen, 3, 0.00315, 2, false},
      {Nitrogen, 4, 0.0159 * std::pow(4000, 0.59), 1, false},
      {Nitrogen, 5, 0.693 * std::pow(2, 0.55), 1, false},
  };
  return cases;
}

TEST(MassBalance, SingleSegmentMatchesTheClosedFormForEveryModelCode) {
  for (const CodeCase& c : CodeCases()) {
    SCOPED_TRACE("m " + std::to_string(c.m) + " code " + std::to_string(c.code));
    testsupport::TestProgram tp;
    Program& p = *tp;
    SingleSegment(p);
    p.caseData.modelOptions[c.m] = static_cast<Int>(c.code);
    SolveMassBalance(p, c.m);
    EXPECT_EQ(p.log.messageText, "");
    const double w = c.m == Phosphorus ? 20000 : 200000;
    const double expected = ClosedForm(w, 100, c.K, c.order, c.onArea ? 10 : 50);
    EXPECT_NEAR(p.results.predicted[1][c.m], expected, 1e-5 * expected);
  }
}

TEST(MassBalance, ConservativeLoadsFromEverySource) {
  testsupport::TestProgram tp;
  Program& p = *tp;
  SingleSegment(p);
  CaseData& cd = p.caseData;
  cd.Ntrib = 5;
  cd.segments[1].internalLoads[ConservativeSubstance].mean = 2;   // mg/m2-day
  cd.atmosLoads[ConservativeSubstance].mean = 100;                // mg/m2-yr
  cd.tributaries[1].inflowConc[ConservativeSubstance].mean = 10;  // monitored, 100 hm3/yr
  // Tributary t of a type on segment 1, with its flow and conservative concentration.
  auto setTrib = [&cd](int t, int type, Real flow, Real conc) {
    Tributary& trib = cd.tributaries[t];
    trib.tribSegment = 1;
    trib.tribType = static_cast<Int>(type);
    trib.flow.mean = flow;
    trib.inflowConc[ConservativeSubstance].mean = conc;
  };
  setTrib(2, NonPointInflow, 999, 999);  // its derived flow and concentration count
  cd.tributaries[2].nonPointFlow.mean = 20;
  cd.tributaries[2].nonPointConc[ConservativeSubstance].mean = 30;
  setTrib(3, PointSource, 4, 500);
  setTrib(4, ReservoirOutflow, 50, 999);
  setTrib(5, DownstreamBoundary, 8, 25);
  p.results.transportMatrix[1][1] = 200;
  SolveMassBalance(p, Conservative);
  // 2 x 10 x 365.25 + 10 x 100 + 10 x 100 + 30 x 20 + 500 x 4 + 25 x 8 = 12105 kg/yr over 200 hm3/yr.
  EXPECT_FLOAT_EQ(p.results.scratchLoads[1], 12105.0f);
  EXPECT_FLOAT_EQ(p.results.predicted[1][ConservativeConc], 12105.0f / 200);
  EXPECT_EQ(p.log.messageText, "");
}

// Each tributary load is added to the segment's 32-bit load in one rounding: the
// product of concentration and flow is taken in double, whatever the type.
TEST(MassBalance, TributaryLoadsAreAddedUnroundedForEveryType) {
  // Values whose product rounds differently on its own than inside the sum.
  const Real flow = static_cast<Real>(13.0 / 3);
  const Real conc = static_cast<Real>(1.0 / 7);
  for (int type : {MonitoredInflow, PointSource, DownstreamBoundary}) {
    SCOPED_TRACE(type);
    testsupport::TestProgram tp;
    Program& p = *tp;
    SingleSegment(p);
    CaseData& cd = p.caseData;
    cd.Ntrib = 2;
    cd.tributaries[1].inflowConc[ConservativeSubstance].mean = 0.1f;
    Tributary& trib = cd.tributaries[2];
    trib.tribSegment = 1;
    trib.tribType = static_cast<Int>(type);
    trib.flow.mean = flow;
    trib.inflowConc[ConservativeSubstance].mean = conc;
    SolveMassBalance(p, Conservative);
    const Real first = static_cast<Real>(static_cast<double>(0.1f) * 100);
    const Real expected = static_cast<Real>(first + static_cast<double>(conc) * flow);
    EXPECT_EQ(p.results.scratchLoads[1], expected);
  }
}

TEST(MassBalance, GroupSumsAcrossGroupBoundaries) {
  testsupport::TestProgram tp;
  Program& p = *tp;
  CaseData& cd = p.caseData;
  ModelResults& r = p.results;
  // 1 -> 2 within group 1; water flows back from 3 (group 2) into 2; channels 3 -> 1 and 1 -> 2.
  cd.Nseg = 3;
  const Real area[] = {0, 2, 4, 1}, depth[] = {0, 3, 1, 10}, inflow[] = {0, 25, 30, 12}, outflow[] = {0, 30, -8, 40};
  const Int outlet[] = {0, 2, 3, 0}, group[] = {0, 1, 1, 2};
  for (int s = 1; s <= 3; ++s) {
    cd.segments[s].surfaceArea = area[s];
    cd.segments[s].meanDepth = depth[s];
    cd.segments[s].outflowSegment = outlet[s];
    cd.segments[s].segmentGroup = group[s];
    r.inflow[s] = inflow[s];
    r.outflow[s] = outflow[s];
    r.scratchLoads[s] = static_cast<Real>(100 * s);
    r.totalLoads[s] = static_cast<Real>(10 * s);
    r.inorganicLoads[s] = static_cast<Real>(s);
  }
  r.segmentConc = {0, 5, 7, 11};
  cd.Npipe = 2;
  const Int from[] = {0, 3, 1}, to[] = {0, 1, 2};
  const Real advective[] = {0, 6, 9}, exchange[] = {0, 50, 0};
  for (int k = 1; k <= 2; ++k) {
    cd.channels[k].fromSegment = from[k];
    cd.channels[k].toSegment = to[k];
    cd.channels[k].advectiveFlow.mean = advective[k];
    cd.channels[k].exchangeFlow.mean = exchange[k];
  }
  r.groupSums[3][engine::GroupArea] = 42;  // left from a larger case
  engine::SumSegmentGroups(p);

  using G = engine::GroupSum;
  const std::vector<std::vector<Real>> expected = {
      // area, volume, net outflow 25 + 30 - 30, inflow load 100 + 200 + 8 x 11 + 6 x 11, total, inorganic
      {6, 10, 25, 454, 30, 3},
      {1, 10, 12, 300, 30, 3},
      {0, 0, 0, 0, 0, 0},
  };
  for (int g = 1; g <= 3; ++g) {
    for (int k = G::GroupArea; k <= G::GroupInorganicLoad; ++k) {
      EXPECT_FLOAT_EQ(r.groupSums[g][k], expected[g - 1][k - 1]) << "group " << g << " member " << k;
    }
  }
}

// Segment 1 (group 1) discharges to segment 2 (group 2), both 10 km2 x 5 m, 100 hm3/yr
// through both, the tributary on segment 1.
void Chain(Program& p) {
  SingleSegment(p);
  CaseData& cd = p.caseData;
  cd.Nseg = 2;
  cd.segments[2] = cd.segments[1];
  cd.segments[1].outflowSegment = 2;
  cd.segments[2].segmentGroup = 2;
  auto& t = p.results.transportMatrix;
  t[1][1] = 100;
  t[2][1] = -100;
  t[2][2] = 100;
  p.results.inflow[2] = 100;
  p.results.outflow[2] = 100;
}

TEST(MassBalance, TwoSegmentChainUnderALoadDependentFirstOrderModel) {
  testsupport::TestProgram tp;
  Program& p = *tp;
  Chain(p);
  p.caseData.modelOptions[PhosphorusOption] = 4;
  SolveMassBalance(p, Phosphorus);
  EXPECT_EQ(p.log.messageText, "");
  // Group 1: W/V = 20000 / 50; group 2 receives C1 x 100 kg/yr, so W/V = 2 C1.
  const double k1 = 0.114 * std::pow(400, 0.589);
  const double c1 = 20000 / (100 + 50 * k1);
  const double k2 = 0.114 * std::pow(2 * c1, 0.589);
  const double c2 = 100 * c1 / (100 + 50 * k2);
  EXPECT_NEAR(p.results.predicted[1][TotalPConc], c1, 1e-5 * c1);
  EXPECT_NEAR(p.results.predicted[2][TotalPConc], c2, 1e-5 * c2);

  // Started again from this solution, the iteration returns the same values.
  SolveMassBalance(p, Phosphorus);
  EXPECT_NEAR(p.results.predicted[1][TotalPConc], c1, 1e-5 * c1);
  EXPECT_NEAR(p.results.predicted[2][TotalPConc], c2, 1e-5 * c2);
}

TEST(MassBalance, CalibrationScalesTheRateOrTheStoredConcentration) {
  // First-order decay K = 1 on 50 hm3, calibration factor 2 x coefficient 1.5 = 3.
  struct Case {
    int mode;
    double expected;
  };
  const std::vector<Case> cases = {
      {NoCalibration, 20000.0 / 150},
      {CalibrateDecayRates, 20000.0 / (100 + 3 * 50)},
      {CalibrateConcentrations, 3 * 20000.0 / 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    testsupport::TestProgram tp;
    Program& p = *tp;
    SingleSegment(p);
    p.caseData.modelOptions[PhosphorusOption] = 6;
    p.caseData.modelOptions[PhosphorusCalibrationOption] = static_cast<Int>(c.mode);
    p.caseData.segments[1].calibrationFactors[TotalPFactor].mean = 2;
    p.caseData.coefficients[TotalPFactor].mean = 1.5f;
    SolveMassBalance(p, Phosphorus);
    EXPECT_NEAR(p.results.predicted[1][TotalPConc], c.expected, 1e-5 * c.expected);
  }
}

TEST(MassBalance, ZeroConcentrationConverges) {
  // No load and no sedimentation: from the start value 1 the first step gives 0 exactly,
  // the second no change.
  testsupport::TestProgram tp;
  Program& p = *tp;
  SingleSegment(p);
  p.caseData.tributaries[1].inflowConc[EffectiveP].mean = 0;
  p.caseData.modelOptions[PhosphorusOption] = 10;
  p.results.predicted[1][TotalPConc] = 5;
  SolveMassBalance(p, Phosphorus);
  EXPECT_EQ(p.log.messageText, "");
  EXPECT_FALSE(engine::StepFailed(p));
  EXPECT_EQ(p.results.predicted[1][TotalPConc], 0);
}

struct FailureCase {
  const char* what;
  int m;
  void (*setup)(Program&);
  std::string messages;
  int errorFlagWhenSilent;
};

TEST(MassBalance, FailuresKeepThePreviousValuesAndStopTheSolution) {
  const std::vector<FailureCase> cases = {
      {"iteration limit", Phosphorus, [](Program& p) { p.dictionary.tolerance = -1; },
       "Maximum Iterations Exceeded for Solution to Mass Balance, Variable = TOTAL P\r\n", 0},
      {"iteration limit N", Nitrogen, [](Program& p) { p.dictionary.tolerance = -1; },
       "Maximum Iterations Exceeded for Solution to Mass Balance, Variable = TOTAL N\r\n", 0},
      {"no ortho P under the load-ratio model", Phosphorus,
       [](Program& p) {
         p.caseData.modelOptions[PhosphorusOption] = 2;
         p.caseData.tributaries[1].inflowConc[OrthoP].mean = 0;
       },
       "Invalid Inorganic / Total Load for Segment Group 1\r\n"
       "Invalid Sedimentation Coefficient for Segment Group: 1\r\n",
       1},
      {"singular Newton system", Nitrogen,
       [](Program& p) {
         p.caseData.modelOptions[NitrogenOption] = 9;  // no sedimentation
         p.results.transportMatrix[1][1] = 0;
       },
       "Invalid Solution Matrix for Water or Mass Balance\r\n"
       "Could Not Solve Mass Balance for: TOTAL N Check Segment Linkage\r\n",
       1},
      {"singular conservative system", Conservative, [](Program& p) { p.results.transportMatrix[1][1] = 0; },
       "Invalid Solution Matrix for Water or Mass Balance\r\nInvalid Solution for Conservative Substance\r\n", 1},
  };
  for (const FailureCase& c : cases) {
    for (Int messagesOn : {1, 0}) {
      SCOPED_TRACE(std::string(c.what) + (messagesOn ? "" : ", silent"));
      testsupport::TestProgram tp;
      Program& p = *tp;
      SingleSegment(p);
      p.caseData.modelOptions[PhosphorusOption] = 1;
      p.caseData.modelOptions[NitrogenOption] = 1;
      c.setup(p);
      p.log.messagesOn = messagesOn;
      p.results.predicted[1][c.m] = 33;
      SolveMassBalance(p, c.m);
      EXPECT_TRUE(engine::StepFailed(p));
      EXPECT_EQ(p.log.messageText, messagesOn ? c.messages : "");
      EXPECT_EQ(p.log.errorFlag, messagesOn ? 1 : c.errorFlagWhenSilent);
      EXPECT_EQ(p.results.predicted[1][c.m], 33);
    }
  }
}

TEST(MassBalance, NegativeConcentrationStoresTheSegmentsBeforeIt) {
  testsupport::TestProgram tp;
  Program& p = *tp;
  SingleSegment(p);
  CaseData& cd = p.caseData;
  cd.Nseg = 3;
  for (int s = 2; s <= 3; ++s) {
    cd.segments[s] = cd.segments[1];
    p.results.transportMatrix[s][s] = 100;
  }
  cd.segments[2].name = "Bay";
  cd.tributaries[1].inflowConc[ConservativeSubstance].mean = 10;  // 1000 kg/yr into segment 1
  cd.segments[2].internalLoads[ConservativeSubstance].mean = -1;  // a net sink
  for (int s = 1; s <= 3; ++s) p.results.predicted[s][ConservativeConc] = 33;
  SolveMassBalance(p, Conservative);
  EXPECT_EQ(p.log.messageText, "Negative Predicted Conc, Segment = 2 Bay\r\n");
  EXPECT_FLOAT_EQ(p.results.predicted[1][ConservativeConc], 10.0f);
  EXPECT_EQ(p.results.predicted[2][ConservativeConc], 33);
  EXPECT_EQ(p.results.predicted[3][ConservativeConc], 33);
}

}  // namespace

namespace {

// The single-segment case as inputs: the checks and the water balance prepare it.
void SingleSegmentCase(Program& p) {
  CaseData& cd = p.caseData;
  Segment& seg = cd.segments[1];
  seg.surfaceArea = 10;
  seg.meanDepth = 5;
  seg.length = 3;
  seg.mixedLayerDepth.mean = 5;
  seg.nonAlgalTurbidity.mean = 0.5;
  Tributary& trib = cd.tributaries[1];
  trib.tribSegment = 1;
  trib.tribType = MonitoredInflow;
  trib.flow.mean = 100;
  trib.inflowConc[TotalP].mean = 200;
  trib.inflowConc[OrthoP].mean = 50;
  trib.inflowConc[TotalN].mean = 2000;
  trib.inflowConc[InorganicN].mean = 500;
}

TEST(MassBalanceRun, CheckedRunSolvesTheSingleSegmentCaseForEveryModelCode) {
  for (const CodeCase& c : CodeCases()) {
    if (c.code > 9) continue;  // the checks refuse a code outside the list
    SCOPED_TRACE("m " + std::to_string(c.m) + " code " + std::to_string(c.code));
    testsupport::TestProgram tp;
    Program& p = *tp;
    SingleSegmentCase(p);
    p.caseData.modelOptions[c.m] = static_cast<Int>(c.code);
    engine::RunModel(p);
    EXPECT_EQ(p.resultsValid, 1) << p.log.messageText;
    const double w = c.m == Phosphorus ? 20000 : 200000;
    const double expected = ClosedForm(w, 100, c.K, c.order, c.onArea ? 10 : 50);
    EXPECT_NEAR(p.results.predicted[1][c.m], expected, 1e-5 * expected);
    EXPECT_GT(p.results.predicted[1][ChlorophyllA], 0);
    EXPECT_FLOAT_EQ(p.results.predicted[2][c.m], p.results.predicted[1][c.m]);  // whole water body
  }
}

TEST(MassBalanceRun, SilentRerunThatFailsIsNoSuccess) {
  struct Case {
    const char* what;
    void (*change)(Program&);
  };
  const std::vector<Case> cases = {
      {"iteration limit", [](Program& p) { p.dictionary.tolerance = -1; }},
      {"negative concentration",
       [](Program& p) {
         p.caseData.modelOptions[ConservativeOption] = 1;
         p.caseData.segments[1].internalLoads[ConservativeSubstance].mean = -1;
       }},
      {"chl-a code 3 without composite nutrient",
       [](Program& p) {
         p.caseData.modelOptions[NitrogenOption] = 0;
         p.caseData.modelOptions[ChlorophyllOption] = 3;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TestProgram tp;
    Program& p = *tp;
    SingleSegmentCase(p);
    engine::RunModel(p);
    ASSERT_EQ(p.resultsValid, 1) << p.log.messageText;
    const std::string log = p.log.messageText;
    c.change(p);
    engine::SolveModel(p);
    EXPECT_EQ(p.resultsValid, 0);
    EXPECT_EQ(p.log.errorFlag, 0);
    EXPECT_EQ(p.log.messageText, log);
  }
}

}  // namespace
