#include "engine/error_analysis.h"

#include <gtest/gtest.h>

#include <cmath>

#include "case/program.h"
#include "test_program.h"

using namespace casemodel;
using engine::PackInputs;
using engine::PackOutputs;
using engine::UnpackInputs;
using engine::UnpackVariances;
using testsupport::TestProgram;

namespace {

// Two segments, a non-point and a monitored tributary, one channel.
void FillSmallCase(Program& p) {
  CaseData& d = p.caseData;
  d.Nseg = 2;
  d.Ntrib = 2;
  d.Npipe = 1;
  d.tributaries[1].tribType = NonPointInflow;
  d.tributaries[2].tribType = MonitoredInflow;
}

}  // namespace

// Positions counted by hand: 17 coefficients, 2 x 9 calibration factors (35
// parameters), 7 atmospheric loads, 4 globals, 3 segment slots of 20 values,
// 2 tributaries of 8, one channel of 2.
TEST(PackInputs, OrderAndCounts) {
  TestProgram tp;
  Program& p = *tp;
  FillSmallCase(p);
  CaseData& d = p.caseData;
  ModelResults& r = p.results;
  d.coefficients[17] = {17, 0.17f};
  d.segments[2].calibrationFactors[9] = {35, 0.35f};
  d.atmosLoads[1] = {36, 0};
  d.globalInputs[StorageGain] = {46, 0};
  r.workMixedDepth[1] = {47, 0.47f};
  d.segments[1].hypolimneticThickness = {48, 0};
  r.workTurbidity[1] = {49, 0};
  d.segments[1].observed[CompositeNutrient] = {59, 0};
  d.segments[3].internalLoads[7] = {106, 0};  // whole-water-body slot, last of its 20
  d.tributaries[1].nonPointConc[1] = {107, 0};
  d.tributaries[1].inflowConc[1] = {-1, 0};   // not packed for a non-point tributary
  d.tributaries[1].nonPointFlow = {114, 0.114f};
  d.tributaries[2].inflowConc[7] = {121, 0};
  d.tributaries[2].flow = {122, 0};
  d.channels[1].advectiveFlow = {123, 0};
  d.channels[1].exchangeFlow = {124, 0.124f};

  PackInputs(p);
  EXPECT_EQ(r.NparamInputs, 35);
  EXPECT_EQ(r.Ninputs, 124);
  for (int k : {17, 35, 36, 46, 47, 48, 49, 59, 106, 107, 114, 121, 122, 123, 124}) {
    EXPECT_EQ(r.inputValues[k], static_cast<Real>(k)) << k;
  }
  EXPECT_EQ(r.inputCvs[17], 0.17f);
  EXPECT_EQ(r.inputCvs[35], 0.35f);
  EXPECT_EQ(r.inputCvs[47], 0.47f);
  EXPECT_EQ(r.inputCvs[114], 0.114f);
  EXPECT_EQ(r.inputCvs[124], 0.124f);
}

TEST(PackInputs, LargestCaseFitsTheVectors) {
  TestProgram tp;
  Program& p = *tp;
  p.caseData.Nseg = MaxSegments;
  p.caseData.Ntrib = MaxTributaries;
  p.caseData.Npipe = MaxChannels;
  PackInputs(p);
  PackOutputs(p);
  // 17 + 450 | + 7 + 4 + 51 x 20 + 100 x 8 + 10 x 2; 4 x 18 + 28 x 51 + 18 x 51.
  EXPECT_EQ(p.results.NparamInputs, 467);
  EXPECT_EQ(p.results.Ninputs, 2318);
  EXPECT_EQ(p.results.Noutputs, 2418);
}

// Unpacking writes the means back where they came from and leaves the CVs.
TEST(UnpackInputs, WritesMeansBackInPackingOrder) {
  TestProgram tp;
  Program& p = *tp;
  FillSmallCase(p);
  CaseData& d = p.caseData;
  ModelResults& r = p.results;
  d.tributaries[1].flow = {5, 0.5f};
  d.tributaries[1].nonPointFlow = {6, 0.6f};
  PackInputs(p);
  for (int k = 1; k <= r.Ninputs; ++k) {
    r.inputValues[k] = static_cast<Real>(k) + 0.5f;
    r.inputCvs[k] = 9;
  }
  UnpackInputs(p);
  EXPECT_EQ(d.coefficients[1].mean, 1.5f);
  EXPECT_EQ(d.segments[1].calibrationFactors[1].mean, 18.5f);
  EXPECT_EQ(r.workMixedDepth[1].mean, 47.5f);
  EXPECT_EQ(d.segments[3].internalLoads[7].mean, 106.5f);
  EXPECT_EQ(d.tributaries[1].nonPointFlow.mean, 114.5f);
  EXPECT_EQ(d.tributaries[1].nonPointFlow.cv, 0.6f);
  EXPECT_EQ(d.tributaries[1].flow.mean, 5.0f);  // a non-point tributary's own flow stays
  EXPECT_EQ(d.channels[1].exchangeFlow.mean, 124.5f);
  EXPECT_EQ(d.coefficients[1].cv, 0.70f);
}

// Outputs: 72 balance terms, then predicted by variable and segment, then the
// derived observed diagnostics, each over segment slots 1..Nseg + 1 (2 here).
TEST(UnpackVariances, EachGroupGoesToItsPlace) {
  TestProgram tp;
  Program& p = *tp;
  p.caseData.Nseg = 1;
  ModelResults& r = p.results;
  Segment& whole = p.caseData.segments[2];
  r.overallBalance[PhosphorusLoad][Retention] = 7;
  r.predicted[2][SecchiDepth] = 3;
  whole.observed[TrophicIndexP] = {40, 0.5f};
  whole.observed[ResponseProduct1] = {0, 0.5f};
  PackOutputs(p);
  ASSERT_EQ(r.Noutputs, 72 + 28 * 2 + 18 * 2);
  const int balance = 2 * 18 + Retention;           // row 3
  const int predicted = 72 + (SecchiDepth - 1) * 2 + 2;
  const int observedTsi = 72 + 56 + (TrophicIndexP - 11) * 2 + 2;
  const int observedPc1 = 72 + 56 + 2;
  EXPECT_EQ(r.outputValues[balance], 7);
  EXPECT_EQ(r.outputValues[predicted], 3);
  EXPECT_EQ(r.outputValues[observedTsi], 40);

  for (int k = 1; k <= r.Noutputs; ++k) r.outputVariances[k] = 0;
  r.outputVariances[balance] = 2.5f;
  r.outputVariances[predicted] = 1.5f;
  r.outputVariances[observedTsi] = 16;  // sd 4 of 40
  r.outputVariances[observedPc1] = 16;  // no value: CV 0
  UnpackVariances(p);
  EXPECT_EQ(r.overallBalanceVariance[PhosphorusLoad][Retention], 2.5f);
  EXPECT_EQ(r.predictedVariance[2][SecchiDepth], 1.5f);
  EXPECT_FLOAT_EQ(whole.observed[TrophicIndexP].cv, 0.1f);
  EXPECT_EQ(whole.observed[TrophicIndexP].mean, 40);
  EXPECT_EQ(whole.observed[ResponseProduct1].cv, 0);
}
