#include "engine/balance_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "case/program.h"
#include "engine/run_driver.h"
#include "test_program.h"

using namespace casemodel;
using engine::ComputeOverallBalance;
using engine::ComputeSegmentBalance;
using engine::SelectBalanceConcentration;
using testsupport::TestProgram;

namespace {

// Two segments in a chain (1 -> 2 -> out), one channel 2 -> 1, and one
// tributary of every type, with the flows of a solved run filled in by hand.
// All numbers are small binary fractions, so every term is exact in float.
// Conservative substance: segment 1 observed 10 (predicted 12), segment 2 only
// predicted 8.
void FillChain(Program& p) {
  CaseData& d = p.caseData;
  ModelResults& r = p.results;
  d.Nseg = 2;
  d.Ntrib = 5;
  d.Npipe = 1;
  d.globalInputs[AveragingPeriod].mean = 1;
  d.globalInputs[PrecipitationDepth].mean = 1;
  d.globalInputs[EvaporationDepth].mean = 0.5f;
  d.globalInputs[StorageGain].mean = 0.25f;
  d.atmosLoads[ConservativeSubstance].mean = 3;
  d.segments[1].surfaceArea = 4;
  d.segments[1].outflowSegment = 2;
  d.segments[1].internalLoads[ConservativeSubstance].mean = 1;
  d.segments[1].observed[ConservativeConc].mean = 10;
  d.segments[2].surfaceArea = 2;
  d.segments[2].outflowSegment = 0;
  d.segments[3].surfaceArea = 6;  // whole water body
  r.predicted[1][ConservativeConc] = 12;
  r.predicted[2][ConservativeConc] = 8;
  r.outflow[1] = 20;
  r.outflow[2] = 30;
  r.dispersiveExchange[1] = 5;
  d.channels[1] = {"C", 2, 1, {3, 0}, {2, 0}};
  auto trib = [&](int t, int seg, int type, Real flow, Real conc) {
    Tributary& x = d.tributaries[t];
    x.tribSegment = static_cast<Int>(seg);
    x.tribType = static_cast<Int>(type);
    x.flow.mean = flow;
    x.inflowConc[ConservativeSubstance].mean = conc;
  };
  trib(1, 1, MonitoredInflow, 10, 50);
  trib(2, 1, PointSource, 2, 100);
  trib(3, 1, NonPointInflow, 99, 99);  // its own flow and conc are not used
  d.tributaries[3].nonPointFlow.mean = 4;
  d.tributaries[3].nonPointConc[ConservativeSubstance].mean = 25;
  trib(4, 1, ReservoirOutflow, 1, 40);
  trib(5, 2, DownstreamBoundary, 6, 5);
}

using Terms = std::map<int, float>;

void ExpectTerms(const std::array<Real, TermSlots>& actual, const Terms& expected, const char* what) {
  for (int k = 1; k <= 18; ++k) {
    const auto it = expected.find(k);
    EXPECT_FLOAT_EQ(actual[k], it == expected.end() ? 0.0f : it->second) << what << " term " << k;
  }
}

}  // namespace

TEST(SelectBalanceConcentration, ObservedOnlyWhenPresentAndAllowed) {
  struct Case {
    double observed, predicted;
    int option;
    double expected;
  };
  const Case cases[] = {
      {10, 12, 0, 10}, {0, 12, 0, 12}, {-1, 12, 0, 12}, {10, 12, 1, 12}, {10, 12, 2, 12}, {10, 12, -1, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SelectBalanceConcentration(c.observed, c.predicted, c.option), c.expected)
        << c.observed << " " << c.predicted << " " << c.option;
  }
}

// Worked by hand term by term from the flows of FillChain.
TEST(ComputeSegmentBalance, EveryTermOfBothSegmentsOfTheChain) {
  TestProgram tp;
  Program& p = *tp;
  FillChain(p);
  const ModelResults& r = p.results;

  // Segment 1, c = 10 (observed), c(2) = 8. Channel 2 -> 1 enters: Qa 3 at 8,
  // exchange 2 both ways. Own outflow 20 at 10, exchange 5 with segment 2.
  // Internal 1 x 4 x 365.25 = 1461. The withdrawal leaves at its own 40.
  // 8: 2 x 8 + 5 x 8 = 56, 12: 2 x 10 + 5 x 10 = 70 -> net outflow 14.
  // 9: 3 + 16 + 4 = 23 water, 1461 + 800 + 24 + 12 = 2297 mass.
  ComputeSegmentBalance(p, 1, Conservative, 0);
  ExpectTerms(r.waterTerms,
              {{1, 4},
               {2, 16},
               {3, 2},
               {4, 1},
               {5, 23 - 21 - 2 - 1},
               {6, 3},
               {7, 20},
               {8, 7},
               {9, 23},
               {10, 21},
               {11, 1},
               {12, 7},
               {16, 10},
               {17, 4},
               {18, 2}},
              "segment 1 water");
  ExpectTerms(r.massTerms,
              {{1, 12},
               {2, 800},
               {4, 40},
               {5, 2297 - 254 - 10},
               {6, 24},
               {7, 200},
               {8, 56},
               {9, 2297},
               {10, 200 + 40 + 14},
               {11, 10},
               {12, 70},
               {14, 14},
               {15, 1461},
               {16, 500},
               {17, 100},
               {18, 200}},
              "segment 1 mass");

  // Segment 2, c = 8, c(1) = 10. The channel leaves it (Qa 3 at 8, exchange 2),
  // the boundary adds 6 to both exchange terms (in at 5, out at 8), segment 1
  // flows in (20 at 10) and exchanges 5. 8: 20 + 30 + 50 = 100, 12: 16 + 48 + 40
  // = 104 -> net outflow 4.
  ComputeSegmentBalance(p, 2, Conservative, 0);
  ExpectTerms(
      r.waterTerms,
      {{1, 2}, {3, 1}, {5, 22 - 33 - 1 - 0.5f}, {6, 20}, {7, 33}, {8, 13}, {9, 22}, {10, 33}, {11, 0.5f}, {12, 13}},
      "segment 2 water");
  ExpectTerms(
      r.massTerms,
      {{1, 6}, {5, 206 - 268 - 4}, {6, 200}, {7, 264}, {8, 100}, {9, 206}, {10, 268}, {11, 4}, {12, 104}, {14, 4}},
      "segment 2 mass");
}

TEST(ComputeSegmentBalance, PredictionsOnlyUnderOptionOne) {
  TestProgram tp;
  Program& p = *tp;
  FillChain(p);
  const ModelResults& r = p.results;
  // Option 1: c = 12 everywhere in segment 1, also for the withdrawal (1 x 12);
  // option 2 takes predictions too but the withdrawal's own 40 again.
  ComputeSegmentBalance(p, 1, Conservative, 1);
  EXPECT_FLOAT_EQ(r.massTerms[GaugedOutflow], 12);
  EXPECT_FLOAT_EQ(r.massTerms[AdvectiveOutflow], 240);
  EXPECT_FLOAT_EQ(r.massTerms[StorageIncrease], 12);
  ComputeSegmentBalance(p, 1, Conservative, 2);
  EXPECT_FLOAT_EQ(r.massTerms[GaugedOutflow], 40);
  EXPECT_FLOAT_EQ(r.massTerms[AdvectiveOutflow], 240);
}

TEST(ComputeSegmentBalance, BackflowAndSelfChannel) {
  TestProgram tp;
  Program& p = *tp;
  FillChain(p);
  ModelResults& r = p.results;
  // Segment 1 loses more than it gets: water comes back from segment 2.
  r.outflow[1] = -5;
  r.dispersiveExchange[1] = 0;
  p.caseData.channels[1] = {"self", 1, 1, {3, 0}, {2, 0}};
  ComputeSegmentBalance(p, 1, Conservative, 0);
  // In from 2: 5 at 8; the self channel leaves once: 3 out at 10, exchange 2
  // out at 10 and in at c(1) = 10.
  EXPECT_FLOAT_EQ(r.waterTerms[AdvectiveInflow], 5);
  EXPECT_FLOAT_EQ(r.massTerms[AdvectiveInflow], 40);
  EXPECT_FLOAT_EQ(r.waterTerms[AdvectiveOutflow], 3);
  EXPECT_FLOAT_EQ(r.massTerms[AdvectiveOutflow], 30);
  EXPECT_FLOAT_EQ(r.waterTerms[DiffusiveInflow], 2);
  EXPECT_FLOAT_EQ(r.massTerms[NetDiffusiveInflow], 0);
  EXPECT_FLOAT_EQ(r.massTerms[NetDiffusiveOutflow], 0);
  // Segment 2 sees the same backflow as advective outflow at its own 8.
  ComputeSegmentBalance(p, 2, Conservative, 0);
  EXPECT_FLOAT_EQ(r.waterTerms[AdvectiveOutflow], 30 + 5);
  EXPECT_FLOAT_EQ(r.massTerms[AdvectiveOutflow], 240 + 40);
  EXPECT_FLOAT_EQ(r.waterTerms[AdvectiveInflow], 0);
}

// The water body as a whole: the channel and the flow 1 -> 2 cancel; the
// withdrawal leaves at its segment's concentration.
TEST(ComputeOverallBalance, WaterAndConservativeRows) {
  TestProgram tp;
  Program& p = *tp;
  FillChain(p);
  p.caseData.modelOptions[BalanceTablesOption] = 0;
  ModelResults& r = p.results;
  r.overallBalance[WaterFlow][AdvectiveInflow] = 77;  // never filled: stale values go
  ComputeOverallBalance(p);
  // Water: precipitation 6 x 1, evaporation 6 x 0.5, storage 6 x 0.25; the
  // outlet 30; tributaries 10 + 4 + 2; the boundary 6 in and out.
  ExpectTerms(r.overallBalance[WaterFlow],
              {{1, 6},
               {2, 16},
               {3, 3},
               {4, 1},
               {5, 22 - 31 - 1.5f - 3},
               {7, 30},
               {8, 6},
               {9, 22},
               {10, 31},
               {11, 1.5f},
               {12, 6},
               {16, 10},
               {17, 4},
               {18, 2}},
              "water");
  // Conservative: atmosphere 3 x 6; storage 10 x 4 x 0.25 + 8 x 2 x 0.25 = 14;
  // withdrawal 1 x 10; boundary 30 in, 48 out -> net out 18; outlet 30 x 8.
  ExpectTerms(r.overallBalance[ConservativeLoad],
              {{1, 18},
               {2, 800},
               {4, 10},
               {5, 2279 - 268 - 14},
               {7, 240},
               {8, 30},
               {9, 18 + 800 + 1461},
               {10, 240 + 10 + 18},
               {11, 14},
               {12, 48},
               {14, 18},
               {15, 1461},
               {16, 500},
               {17, 100},
               {18, 200}},
              "conservative");

  // With predictions only, segment 1 counts at 12.
  p.caseData.modelOptions[BalanceTablesOption] = 1;
  ComputeOverallBalance(p);
  EXPECT_FLOAT_EQ(r.overallBalance[ConservativeLoad][GaugedOutflow], 12);
  EXPECT_FLOAT_EQ(r.overallBalance[ConservativeLoad][StorageIncrease], 12 + 4);
}

TEST(ComputeOverallBalance, NegativeOutletFlowAndIgnoredTributary) {
  TestProgram tp;
  Program& p = *tp;
  FillChain(p);
  ModelResults& r = p.results;
  r.outflow[2] = -4;
  p.caseData.tributaries[1].tribSegment = 0;  // enters no segment
  ComputeOverallBalance(p);
  EXPECT_FLOAT_EQ(r.overallBalance[WaterFlow][AdvectiveOutflow], -4);
  EXPECT_FLOAT_EQ(r.overallBalance[ConservativeLoad][AdvectiveOutflow], -32);
  EXPECT_FLOAT_EQ(r.overallBalance[WaterFlow][TributaryInflow], 0);
  EXPECT_FLOAT_EQ(r.overallBalance[ConservativeLoad][TributaryInflow], 0);
}

// After a solved run the balances close: water and the conservative substance
// retain nothing, in every segment and in the water body; phosphorus retains
// exactly what settles, 0.1 x A x z x C^2 per segment (fixed second-order model).
// Two segments with exchange, a channel back upstream, rain, evaporation, a
// withdrawal, a point source and an internal phosphorus load; availability
// factors weight the phosphorus loads, so the balances must use the effective
// loads the mass balance used.
TEST(BalanceTables, CloseAfterASolvedRun) {
  TestProgram tp;
  Program& p = *tp;
  CaseData& d = p.caseData;
  d.Nseg = 2;
  d.Ntrib = 3;
  d.Npipe = 1;
  for (int o = 1; o <= MaxOptions; ++o) d.modelOptions[o] = 0;
  d.modelOptions[ConservativeOption] = 1;
  d.modelOptions[PhosphorusOption] = 3;
  d.modelOptions[PhosphorusCalibrationOption] = CalibrateDecayRates;
  d.modelOptions[DispersionOption] = 1;
  d.modelOptions[BalanceTablesOption] = PredictedOnly;
  d.modelOptions[AvailabilityOption] = AvailabilityAllModels;
  d.globalInputs[AveragingPeriod] = {1, 0};
  d.globalInputs[PrecipitationDepth] = {0.5f, 0};
  d.globalInputs[EvaporationDepth] = {0.3f, 0};
  d.atmosLoads[TotalP] = {10, 0};
  d.atmosLoads[OrthoP] = {4, 0};
  const float depth[] = {0, 4, 8};
  for (int s = 1; s <= 2; ++s) {
    Segment& seg = d.segments[s];
    seg.name = s == 1 ? "Upper" : "Lower";
    seg.outflowSegment = static_cast<Int>(s == 1 ? 2 : 0);
    seg.segmentGroup = 1;
    seg.surfaceArea = static_cast<Real>(s);
    seg.meanDepth = depth[s];
    seg.length = 2;
    seg.mixedLayerDepth = {3, 0};
  }
  d.segments[2].internalLoads[TotalP] = {0.5f, 0};
  d.channels[1] = {"Back", 2, 1, {1, 0}, {2, 0}};
  auto trib = [&](int t, int seg, int type, Real flow, Real conservative, Real phosphorus) {
    Tributary& x = d.tributaries[t];
    x.name = "T";
    x.tribSegment = static_cast<Int>(seg);
    x.tribType = static_cast<Int>(type);
    x.flow = {flow, 0};
    x.inflowConc[ConservativeSubstance] = {conservative, 0};
    x.inflowConc[TotalP] = {phosphorus, 0};
    x.inflowConc[OrthoP] = {phosphorus / 4, 0};
  };
  trib(1, 1, MonitoredInflow, 10, 50, 100);
  trib(2, 1, ReservoirOutflow, 1, 0, 0);
  trib(3, 2, PointSource, 2, 20, 300);
  engine::RunModel(p);
  ASSERT_EQ(p.resultsValid, 1) << p.log.messageText;
  const ModelResults& r = p.results;
  ASSERT_GT(r.dispersiveExchange[1], 0);
  ASSERT_NE(d.tributaries[1].inflowConc[EffectiveP].mean, d.tributaries[1].inflowConc[TotalP].mean);

  double settledTotal = 0;
  for (int s = 1; s <= 2; ++s) {
    ComputeSegmentBalance(p, s, Conservative, PredictedOnly);
    EXPECT_NEAR(r.waterTerms[Retention], 0, 1e-5 * r.waterTerms[TotalInflow]) << s;
    EXPECT_NEAR(r.massTerms[Retention], 0, 1e-5 * r.massTerms[TotalInflow]) << s;
    ComputeSegmentBalance(p, s, Phosphorus, PredictedOnly);
    const double c = r.predicted[s][TotalPConc];
    const double settled = 0.1 * s * depth[s] * c * c;
    settledTotal += settled;
    EXPECT_NEAR(r.massTerms[Retention], settled, 1e-4 * r.massTerms[TotalInflow]) << s;
  }
  EXPECT_GT(r.massTerms[InternalLoad], 0);
  const auto& b = r.overallBalance;
  EXPECT_NEAR(b[WaterFlow][Retention], 0, 1e-5 * b[WaterFlow][TotalInflow]);
  EXPECT_NEAR(b[ConservativeLoad][Retention], 0, 1e-5 * b[ConservativeLoad][TotalInflow]);
  EXPECT_NEAR(b[PhosphorusLoad][Retention], settledTotal, 1e-4 * b[PhosphorusLoad][TotalInflow]);
}
