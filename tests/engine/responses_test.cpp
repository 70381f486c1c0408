#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mass_balance.h"
#include "engine/responses.h"
#include "engine/run_driver.h"
#include "test_program.h"

namespace {

using namespace casemodel;

struct SegmentSetup {
  Real area = 1;   // km2
  Real depth = 5;  // m
  Real p = 50;     // predicted total P, mg/m3
  Real n = 1000;   // predicted total N
  Real turbidity = 0.5;
  Real mixedDepth = 2;
  Real hypolimnion = 0;
};

// A segment through which 10 hm3/yr flow to the outlet: with 1 km2 x 5 m the
// flushing rate of its group is 2 /yr.
void SetSegment(Program& p, int s, const SegmentSetup& in) {
  Segment& seg = p.caseData.segments[s];
  seg.surfaceArea = in.area;
  seg.meanDepth = in.depth;
  seg.hypolimneticThickness.mean = in.hypolimnion;
  p.results.predicted[s][TotalPConc] = in.p;
  p.results.predicted[s][TotalNConc] = in.n;
  p.results.workTurbidity[s].mean = in.turbidity;
  p.results.workMixedDepth[s].mean = in.mixedDepth;
  p.results.inflow[s] = 10 * in.area;
  p.results.outflow[s] = 10 * in.area;
}

struct ChlCase {
  const char* what;
  int chlCode;
  int secchiCode;
  SegmentSetup seg;
  double chl;
  double secchi;
};

TEST(Responses, ChlorophyllAndSecchiByModelCode) {
  // Hand-worked (calculator) with cal = coef = 1, slope 0.025, flushing 2 /yr.
  // P 50, N 1000: n = (1000 - 150) / 12, Xpn = 1 / sqrt(1/50^2 + 1/n^2) = 40.848393.
  const SegmentSetup base;
  SegmentSetup deep = base;
  deep.mixedDepth = 20;
  SegmentSetup shallow = base;  // mixed layer shallower than twice the Secchi depth
  shallow.p = 10;
  shallow.turbidity = 0.2;
  shallow.mixedDepth = 1;
  const std::vector<ChlCase> cases = {
      {"linear P, Secchi vs chl-a", 4, 1, base, 14.0, 1.1764706},       // 0.28 x 50; 1 / (0.35 + 0.5)
      {"low turbidity, vs Xpn", 3, 2, base, 20.653741, 0.86434432},     // 0.2 Xpn^1.25; 16.2 / Xpn^0.79
      {"P power 1.46, vs total P", 5, 3, base, 24.489574, 0.91033827},  // 0.081 x 50^1.46; 17.8 / 50^0.76
      {"P power 1.45, vs chl-a power", 6, 4, base, 25.294480, 0.96},    // 0.087 x 50^1.45; 48 / 50
      // Z = 20 >= 2 x Secchi: one evaluation, B = 50^1.37 / 4.88, G = (2 x 0.0042 + 0.19) x 20.
      {"P, light, flushing, deep mixing", 2, 1, deep, 2.7434601, 1.7587473},
      {"P, N, light, flushing, deep mixing", 1, 1, deep, 3.8463471, 1.6774058},
      // Z = 1, 6.3934, 7.0639, 7.1355: the fourth depth is within 1 % of twice its Secchi depth.
      {"P, light, flushing, mixing on Secchi", 2, 1, shallow, 3.1997476, 3.5715091},
  };
  for (const ChlCase& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TestProgram tp;
    Program& p = *tp;
    p.log.messagesOn = 1;
    p.caseData.modelOptions[ChlorophyllOption] = static_cast<Int>(c.chlCode);
    p.caseData.modelOptions[TransparencyOption] = static_cast<Int>(c.secchiCode);
    SetSegment(p, 1, c.seg);
    // Stale group sums of another case must not enter the flushing term.
    p.results.groupSums[1][engine::GroupVolume] = 1;
    p.results.groupSums[1][engine::GroupNetOutflow] = 1000;
    engine::ComputeResponses(p);
    EXPECT_EQ(p.log.messageText, "");
    EXPECT_EQ(p.log.errorFlag, 0);
    EXPECT_NEAR(p.results.predicted[1][ChlorophyllA], c.chl, 2e-6 * c.chl);
    EXPECT_NEAR(p.results.predicted[1][SecchiDepth], c.secchi, 2e-6 * c.secchi);
  }
}

TEST(Responses, NutrientResponsesAndDiagnostics) {
  testsupport::TestProgram tp;
  Program& p = *tp;
  p.caseData.modelOptions[ChlorophyllOption] = 4;
  p.caseData.modelOptions[TransparencyOption] = 4;
  SetSegment(p, 1, {});
  p.caseData.segments[1].observed[TotalPConc].mean = 40;
  p.caseData.segments[1].observed[TotalNConc].mean = 550;
  engine::ComputeResponses(p);
  const auto& row = p.results.predicted[1];
  EXPECT_NEAR(row[CompositeNutrient], 40.848393, 1e-4);
  EXPECT_FLOAT_EQ(row[OrganicN], 513.85f);          // 157 + 22.8 x 14 + 75.3 x 0.5
  EXPECT_FLOAT_EQ(row[TotalPMinusOrthoP], 32.67f);  // 1.78 x 14 - 4.1 + 23.7 x 0.5
  EXPECT_FLOAT_EQ(row[ChlTotalP], 0.28f);           // 14 / 50
  EXPECT_FLOAT_EQ(row[MixedDepthSecchi], 2 / 0.96f);
  EXPECT_FLOAT_EQ(p.caseData.segments[1].observed[NPRatio].mean, 10.0f);  // (550 - 150) / 40

  // Total N below 160 counts as 160: n = 10 / 12, Xpn = 1 / sqrt(1/2500 + 1.44).
  p.results.predicted[1][TotalNConc] = 100;
  engine::ComputeResponses(p);
  EXPECT_NEAR(p.results.predicted[1][CompositeNutrient], 0.8332176, 1e-6);
}

TEST(Responses, GroupOxygenDepletionAndWholeWaterBodyMeans) {
  testsupport::TestProgram tp;
  Program& p = *tp;
  CaseData& cd = p.caseData;
  cd.Nseg = 3;
  cd.modelOptions[ChlorophyllOption] = 4;  // chl-a = 0.28 P
  // One group: chl-a 14 on 1 km2 and 28 on 3 km2; the third segment has no P.
  SetSegment(p, 1, {.area = 1, .p = 50, .hypolimnion = 4});
  SetSegment(p, 2, {.area = 3, .p = 100});
  SetSegment(p, 3, {.area = 2, .p = 0, .hypolimnion = 4});
  for (int s = 1; s <= 3; ++s) cd.segments[s].segmentGroup = 1;
  cd.segments[1].observed[TotalPConc].mean = 40;
  cd.segments[3].observed[TotalPConc].mean = 60;
  p.log.messagesOn = 1;
  engine::ComputeResponses(p);
  EXPECT_EQ(p.log.messageText, "");  // a segment without P is no failure

  // Group mean chl-a (14 x 1 + 28 x 3) / 4 = 24.5: HOD = 240 sqrt(24.5) / 4, MOD = 4^0.38 x 0.4 x HOD.
  const auto& r = p.results.predicted;
  EXPECT_NEAR(r[1][HypolimneticO2Depletion], 296.98485, 1e-3);
  EXPECT_NEAR(r[1][MetalimneticO2Depletion], 201.17642, 1e-3);
  EXPECT_NEAR(r[3][HypolimneticO2Depletion], 296.98485, 1e-3);
  EXPECT_EQ(r[2][HypolimneticO2Depletion], 0);  // no hypolimnion
  EXPECT_EQ(r[3][ChlorophyllA], 0);

  // Slot 4: area-weighted over the segments with a positive value.
  EXPECT_FLOAT_EQ(r[4][ChlorophyllA], 24.5f);
  EXPECT_FLOAT_EQ(r[4][TotalPConc], 87.5f);  // (50 + 300 + 0) / 4 km2
  EXPECT_NEAR(r[4][HypolimneticO2Depletion], 296.98485, 1e-3);
  EXPECT_EQ(r[4][ConservativeConc], 0);
  EXPECT_FLOAT_EQ(cd.segments[4].observed[TotalPConc].mean, 160.0f / 3);  // (40 + 120) / 3 km2
}

TEST(Responses, FlushingTermOfACaseWithoutTributaries) {
  // No balance runs, so no group sums: the flushing term comes from the water balance,
  // here 1 m/yr of precipitation on 1 km2 over 5 m: 1 hm3/yr / 5 hm3 = 0.2 /yr.
  testsupport::TestProgram tp;
  Program& p = *tp;
  CaseData& cd = p.caseData;
  cd.Ntrib = 0;
  cd.globalInputs[PrecipitationDepth].mean = 1;
  cd.modelOptions[ChlorophyllOption] = 2;
  Segment& seg = cd.segments[1];
  seg.surfaceArea = 1;
  seg.meanDepth = 5;
  seg.length = 1;
  seg.mixedLayerDepth.mean = 20;
  seg.nonAlgalTurbidity.mean = 0.5;
  seg.observed[TotalPConc].mean = 50;
  seg.observed[TotalNConc].mean = 1000;
  engine::RunModel(p);
  EXPECT_EQ(p.resultsValid, 1) << p.log.messageText;
  // B = 50^1.37 / 4.88, G = (0.2 x 0.0042 + 0.19) x 20, chl = B / ((1 + 0.5 G) (1 + 0.025 G B)).
  EXPECT_NEAR(p.results.predicted[1][ChlorophyllA], 2.9046571, 1e-5);
}

struct FailureCase {
  const char* what;
  int chlCode;
  SegmentSetup seg;
  std::string message;
  bool stepEndsAtOnce;
};

TEST(Responses, FailuresAreFatalAndStopTheSolutionAlsoWhenSilent) {
  SegmentSetup noMixedDepth;
  noMixedDepth.mixedDepth = 0;
  SegmentSetup noNitrogen;
  noNitrogen.n = 0;
  const std::vector<FailureCase> cases = {
      {"mixed depth", 2, noMixedDepth, "Missing Mixed Layer Depth in Segment 1", true},
      {"code 1 without N", 1, noNitrogen, "Invalid Chlorophyll-a Model Option (N & P Required)", true},
      {"code 3 without N", 3, noNitrogen, "Invalid Solution for Chlorophyll-a in Segment 1", false},
  };
  for (const FailureCase& c : cases) {
    for (Int messagesOn : {1, 0}) {
      SCOPED_TRACE(std::string(c.what) + (messagesOn ? "" : ", silent"));
      testsupport::TestProgram tp;
      Program& p = *tp;
      p.log.messagesOn = messagesOn;
      p.caseData.modelOptions[ChlorophyllOption] = static_cast<Int>(c.chlCode);
      SetSegment(p, 1, c.seg);
      p.results.predicted[2][TotalPConc] = 77;  // from an earlier solution
      engine::ComputeResponses(p);
      EXPECT_TRUE(engine::StepFailed(p));
      EXPECT_EQ(p.log.errorFlag, messagesOn);
      EXPECT_EQ(p.log.messageText, messagesOn ? c.message + "\r\n" : "");
      EXPECT_EQ(p.results.predicted[1][ChlorophyllA], 0);
      EXPECT_FLOAT_EQ(p.results.predicted[2][TotalPConc], c.stepEndsAtOnce ? 77.0f : 50.0f);
    }
  }
}

}  // namespace
