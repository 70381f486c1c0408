#include "engine/error_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "case/program.h"
#include "engine/run_driver.h"
#include "engine_cases.h"
#include "test_program.h"

using namespace casemodel;
using engine::PackInputs;
using engine::PackOutputs;
using engine::UnpackInputs;
using engine::UnpackVariances;
using enginetest::FillOneSegment;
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
  d.tributaries[1].inflowConc[1] = {-1, 0};  // not packed for a non-point tributary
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
  const int balance = 2 * 18 + Retention;  // row 3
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

// ---- Whole runs: the analysis over a solved case --------------------------------

namespace {

void RunChecked(Program& p) {
  engine::RunModel(p);
  ASSERT_EQ(p.log.errorFlag, 0) << p.log.messageText;
  ASSERT_EQ(p.resultsValid, 1) << p.log.messageText;
}

double PredictedCv(const Program& p, int s, int v) {
  return std::sqrt(static_cast<double>(p.results.predictedVariance[s][v])) / p.results.predicted[s][v];
}

// The inputs the analysis may touch, with the outputs it writes (the derived
// observed diagnostics 11..28) taken from the current case, so that == compares
// inputs only. A restored input is the very float it was, so == is exact here.
struct InputSnapshot {
  CaseData data;
  std::array<MeanCv, SegmentSlots> mixedDepth;
  std::array<MeanCv, SegmentSlots> turbidity;

  explicit InputSnapshot(const Program& p)
      : data(p.caseData), mixedDepth(p.results.workMixedDepth), turbidity(p.results.workTurbidity) {}

  void ExpectSame(const Program& p) {
    for (int s = 0; s < SegmentSlots; ++s) {
      for (int v = 11; v <= MaxVariables; ++v) data.segments[s].observed[v] = p.caseData.segments[s].observed[v];
    }
    EXPECT_TRUE(data == p.caseData);
    EXPECT_TRUE(mixedDepth == p.results.workMixedDepth);
    EXPECT_TRUE(turbidity == p.results.workTurbidity);
  }
};

}  // namespace

// c = C Q / Q: the concentration follows the inflow one to one, so its CV is
// the input CV; the inflow load Q C carries the same CV.
TEST(RunErrorAnalysis, ConservativeFollowsItsInflowConcentration) {
  TestProgram tp;
  Program& p = *tp;
  FillOneSegment(p);
  p.caseData.tributaries[1].inflowConc[ConservativeSubstance].cv = 0.2f;
  RunChecked(p);
  EXPECT_FLOAT_EQ(p.results.predicted[1][ConservativeConc], 50);
  EXPECT_NEAR(PredictedCv(p, 1, ConservativeConc), 0.2, 1e-5);
  EXPECT_NEAR(PredictedCv(p, 2, ConservativeConc), 0.2, 1e-5);
  const auto& b = p.results.overallBalance[ConservativeLoad];
  const auto& vb = p.results.overallBalanceVariance[ConservativeLoad];
  EXPECT_NEAR(std::sqrt(vb[TributaryInflow]) / b[TributaryInflow], 0.2, 1e-5);
  EXPECT_EQ(p.results.overallBalanceVariance[WaterFlow][TributaryInflow], 0);
  // The analysis ends on the unperturbed solution.
  EXPECT_FLOAT_EQ(p.caseData.tributaries[1].inflowConc[ConservativeSubstance].mean, 50);
  EXPECT_FLOAT_EQ(p.results.predicted[1][ConservativeConc], 50);
}

// With 10 hm3/yr of rain (no load) the concentration is C Q / (Q + 10). The
// sensitivity is the forward difference over the raised flow, computed here;
// the exact derivative would be 1.5 % larger.
TEST(RunErrorAnalysis, FlowCvThroughForwardDifference) {
  TestProgram tp;
  Program& p = *tp;
  FillOneSegment(p);
  p.caseData.globalInputs[PrecipitationDepth] = {10, 0};
  p.caseData.tributaries[1].flow.cv = 0.1f;
  RunChecked(p);
  const double c0 = 50.0 * 10 / 20;
  const double q1 = static_cast<float>(10 * 1.03f);
  const double c1 = 50.0 * q1 / (q1 + 10);
  const double slope = (c1 - c0) / (q1 - 10);
  const double expected = std::fabs(slope) * 0.1 * 10 / c0;
  EXPECT_FLOAT_EQ(p.results.predicted[1][ConservativeConc], 25);
  EXPECT_NEAR(PredictedCv(p, 1, ConservativeConc) / expected, 1, 2e-4);
  // The outflow grows one to one with the flow: CV 10 x 0.1 / 20.
  const auto& water = p.results.overallBalance[WaterFlow];
  const auto& vwater = p.results.overallBalanceVariance[WaterFlow];
  EXPECT_NEAR(std::sqrt(vwater[AdvectiveOutflow]) / water[AdvectiveOutflow], 0.05, 1e-5);
}

// Variances add over disjoint input sets: all inputs = parameters + data. Exact
// but for float rounding for the direct conservative solution; within the
// convergence tolerance for the Newton iteration of phosphorus.
TEST(RunErrorAnalysis, AllInputsIsParametersPlusData) {
  TestProgram tp;
  Program& p = *tp;
  FillOneSegment(p);
  CaseData& d = p.caseData;
  d.modelOptions[PhosphorusOption] = 1;
  d.modelOptions[PhosphorusCalibrationOption] = CalibrateDecayRates;
  d.coefficients[TotalPFactor].cv = 0.45f;
  d.segments[1].calibrationFactors[TotalPFactor].cv = 0.1f;
  d.tributaries[1].flow.cv = 0.1f;
  d.tributaries[1].inflowConc[ConservativeSubstance].cv = 0.2f;
  d.tributaries[1].inflowConc[TotalP].cv = 0.2f;
  struct Variances {
    double conservative, phosphorus, load;
  };
  auto runWith = [&](int code) {
    d.modelOptions[ErrorAnalysisOption] = static_cast<Int>(code);
    RunChecked(p);
    const ModelResults& r = p.results;
    return Variances{r.predictedVariance[1][ConservativeConc], r.predictedVariance[1][TotalPConc],
                     r.overallBalanceVariance[PhosphorusLoad][Retention]};
  };
  const Variances all = runWith(AllInputs);
  const Variances parameters = runWith(ModelParameters);
  const Variances data = runWith(DataInputs);
  EXPECT_EQ(parameters.conservative, 0);
  EXPECT_GT(parameters.phosphorus, 0);
  EXPECT_GT(data.phosphorus, 0);
  EXPECT_NEAR(all.conservative, data.conservative, 1e-5 * all.conservative);
  EXPECT_NEAR(all.phosphorus, parameters.phosphorus + data.phosphorus, 1e-3 * all.phosphorus);
  EXPECT_NEAR(all.load, parameters.load + data.load, 1e-3 * all.load);
}

// Which inputs each option code perturbs: total P depends on the decay
// coefficient (a parameter) and on the inflow (data); the conservative
// substance on the inflow only. Codes 0 and 7 perturb nothing and clear every
// variance left from before.
TEST(RunErrorAnalysis, OptionCodesChooseTheInputs) {
  struct Case {
    int code;
    bool conservative, phosphorus;
  };
  const Case cases[] = {
      {NoErrorAnalysis, false, false}, {AllInputs, true, true}, {ModelParameters, false, true},
      {DataInputs, true, true},        {7, false, false},
  };
  for (const Case& c : cases) {
    TestProgram tp;
    Program& p = *tp;
    FillOneSegment(p);
    CaseData& d = p.caseData;
    d.modelOptions[PhosphorusOption] = 1;
    d.modelOptions[PhosphorusCalibrationOption] = CalibrateDecayRates;
    d.modelOptions[ErrorAnalysisOption] = static_cast<Int>(c.code);
    d.coefficients[TotalPFactor].cv = 0.45f;
    d.tributaries[1].inflowConc[ConservativeSubstance].cv = 0.2f;
    d.segments[1].observed[TotalPConc] = {80, 0.3f};  // gives derived observed CVs
    p.results.predictedVariance[1][ChlorophyllA] = 5;
    p.results.overallBalanceVariance[WaterFlow][Precipitation] = 5;
    d.segments[1].observed[TrophicIndexP].cv = 5;
    RunChecked(p);
    const ModelResults& r = p.results;
    EXPECT_EQ(r.predictedVariance[1][ConservativeConc] > 0, c.conservative) << c.code;
    EXPECT_EQ(r.predictedVariance[1][TotalPConc] > 0, c.phosphorus) << c.code;
    EXPECT_EQ(d.segments[1].observed[TrophicIndexP].cv > 0, c.code == AllInputs || c.code == DataInputs) << c.code;
    EXPECT_EQ(r.predictedVariance[1][ChlorophyllA], 0) << c.code;
    EXPECT_EQ(r.overallBalanceVariance[WaterFlow][Precipitation], 0) << c.code;
  }
}

// The last perturbed input is the observed total P: the derived observed
// trophic index TSI = 14.42 ln(P) + 4.15 has CV = sd / TSI(P) at the unperturbed
// P, not at the raised one of the last rerun (0.7 % apart here).
TEST(RunErrorAnalysis, DerivedObservedCvIsRelativeToTheBaseOutputs) {
  TestProgram tp;
  Program& p = *tp;
  FillOneSegment(p);
  p.caseData.Ntrib = 0;
  p.caseData.modelOptions[ErrorAnalysisOption] = NoErrorAnalysis;
  p.caseData.segments[1].observed[TotalPConc] = {50, 0.3f};
  RunChecked(p);
  // Nothing after the segment's observed P may carry a CV.
  Segment& whole = p.caseData.segments[2];
  for (int v = 1; v <= 10; ++v) whole.observed[v].cv = 0;
  p.results.workMixedDepth[2].cv = 0;
  p.results.workTurbidity[2].cv = 0;
  p.caseData.modelOptions[ErrorAnalysisOption] = AllInputs;
  engine::RunErrorAnalysis(p);
  ASSERT_EQ(p.log.errorFlag, 0);

  auto tsi = [](double x) { return static_cast<float>(14.42 * std::log(x) + 4.15); };
  const double x1 = static_cast<float>(50 * 1.03f);
  const double slope = (static_cast<double>(tsi(x1)) - tsi(50)) / (x1 - 50);
  const double expected = slope * 0.3 * 50 / tsi(50);
  EXPECT_NEAR(p.caseData.segments[1].observed[TrophicIndexP].cv / expected, 1, 1e-4);
}

// Every input is put back as it was, after a complete analysis and after one
// whose rerun failed. The failing rerun: evaporation of 9.8 m against 10 hm3/yr
// of inflow leaves 0.2 hm3/yr of outflow; 3 % more evaporation reverses it and
// the concentration turns negative, a silent failure (collection is off).
TEST(RunErrorAnalysis, InputsRestoredAfterSuccessAndFailure) {
  struct Case {
    const char* name;
    float evaporation;
    bool fails;
  };
  const Case cases[] = {{"success", 5, false}, {"failure", 9.8f, true}};
  for (const Case& c : cases) {
    TestProgram tp;
    Program& p = *tp;
    FillOneSegment(p);
    CaseData& d = p.caseData;
    d.modelOptions[PhosphorusOption] = 1;
    d.modelOptions[ErrorAnalysisOption] = NoErrorAnalysis;
    d.globalInputs[EvaporationDepth] = {c.evaporation, 0.1f};
    d.coefficients[TotalPFactor].cv = 0.45f;
    d.tributaries[1].flow.cv = 0.1f;
    d.tributaries[1].inflowConc[ConservativeSubstance].cv = 0.2f;
    d.tributaries[1].inflowConc[TotalP].cv = 0.2f;
    d.segments[1].observed[TotalPConc] = {80, 0.3f};
    RunChecked(p);
    d.modelOptions[ErrorAnalysisOption] = AllInputs;
    InputSnapshot before(p);

    engine::RunErrorAnalysis(p);
    EXPECT_EQ(p.log.errorFlag > 0, c.fails) << c.name;
    if (c.fails) {
      EXPECT_EQ(p.resultsValid, 0) << c.name;
    } else {
      EXPECT_EQ(p.resultsValid, 1) << c.name;
    }
    EXPECT_EQ(p.log.messageCount, 0) << c.name;
    before.ExpectSame(p);
  }
}

// Inputs that are not perturbed add nothing: a value of 0 or below (a storage
// decrease), and a subnormal value that 3 % does not move (its slope would be
// 0 / 0). The variances equal those of the same case with that CV at 0.
TEST(RunErrorAnalysis, InputsThatCannotMoveAreSkipped) {
  struct Case {
    const char* name;
    int global;  // a GlobalIndex, or 0 for the conservative atmospheric load
    float value;
  };
  const Case cases[] = {
      {"storage decrease", StorageGain, -0.5f},
      {"zero load", 0, 0.0f},
      {"subnormal load", 0, std::numeric_limits<float>::denorm_min()},
  };
  for (const Case& c : cases) {
    auto variances = [&](float cv) {
      TestProgram tp;
      Program& p = *tp;
      FillOneSegment(p);
      p.caseData.tributaries[1].inflowConc[ConservativeSubstance].cv = 0.2f;
      MeanCv& input = c.global > 0 ? p.caseData.globalInputs[c.global] : p.caseData.atmosLoads[ConservativeSubstance];
      input = {c.value, cv};
      RunChecked(p);
      return std::vector<float>(p.results.outputVariances.begin(),
                                p.results.outputVariances.begin() + p.results.Noutputs + 1);
    };
    const std::vector<float> withCv = variances(0.5f);
    EXPECT_TRUE(withCv == variances(0)) << c.name;
    for (float v : withCv) ASSERT_TRUE(std::isfinite(v)) << c.name;
  }
}

// A failed rerun's input by the case-data listing's name and record, or by its place
// where the listing shows no such field; positions as in PackInputs.OrderAndCounts.
TEST(RaisedInputName, NamesTheInputAsTheCaseDataListingDoes) {
  TestProgram tp;
  Program& p = *tp;
  FillSmallCase(p);
  const struct {
    int input;
    const char* name;
  } cases[] = {
      {1, "Model Coefficient Dispersion Rate Raised 3%"},
      {27, "Calibration Factor Dispersion Raised 3% in Segment 2"},
      {35, "Calibration Factor MODv Raised 3% in Segment 2"},
      {37, "Atmos. Load Total P Raised 3%"},
      {41, "Input 41 Raised 3%"},  // effective P: no row of the listing
      {44, "Precipitation Raised 3%"},
      {47, "Mixed Depth Raised 3% in Segment 1"},
      {48, "Hypol. Depth Raised 3% in Segment 1"},
      {49, "Turbidity Raised 3% in Segment 1"},
      {53, "Observed Chl-a Raised 3% in Segment 1"},
      {59, "Input 59 Raised 3%"},  // the composite nutrient, not a column
      {61, "Internal Load Total P Raised 3% in Segment 1"},
      {63, "Input 63 Raised 3%"},    // ortho-P internal load
      {87, "Input 87 Raised 3%"},    // the whole water body's mixed depth
      {107, "Input 107 Raised 3%"},  // the non-point tributary's derived inflow
      {114, "Input 114 Raised 3%"},
      {116, "Inflow Conc. Total P Raised 3% in Tributary 2"},
      {122, "Flow Raised 3% in Tributary 2"},
      {123, "Advective Flow Raised 3% in Channel 1"},
      {124, "Exchange Flow Raised 3% in Channel 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::RaisedInputName(p, c.input), c.name) << c.input;
}

// A rerun that fails on an input the listing cannot name, a non-point tributary's
// derived inflow concentration raised past the 32-bit range, is named by its place and
// the cause its step left; the log gets nothing while collection is off.
TEST(RunErrorAnalysis, AFailedRerunIsNamedForTheCaller) {
  TestProgram tp;
  Program& p = *tp;
  FillOneSegment(p);
  p.caseData.Ntrib = 2;
  Tributary& nonPoint = p.caseData.tributaries[2];
  nonPoint = p.caseData.tributaries[1];
  nonPoint.tribType = NonPointInflow;
  RunChecked(p);
  // As the checks would derive them from land uses: a trickle at the largest real.
  nonPoint.nonPointFlow = {1e-3f, 0};
  nonPoint.nonPointConc[ConservativeSubstance] = {3.4e38f, 0.1f};
  engine::PackInputs(p);
  int raised = 0;
  for (int i = 1; i <= p.results.Ninputs; ++i) {
    if (p.results.inputValues[i] == 3.4e38f) raised = i;
  }
  ASSERT_GT(raised, 0);
  const std::string log = p.log.messageText;
  engine::RunErrorAnalysis(p);
  EXPECT_EQ(p.log.errorFlag, 1);
  EXPECT_EQ(p.log.analysisFailure,
            "Invalid Error Analysis: Rerun Failed with Input " + std::to_string(raised) +
                " Raised 3% (Invalid Mass Balance: Predicted Conc Not a Finite Number for CONSERVATIVE SUBST.)");
  EXPECT_EQ(p.log.messageText, log);
}

// Through the driver: a failed rerun makes the whole run a failure that the
// user is told about, with every input as it was.
TEST(RunErrorAnalysis, FailedRerunFailsTheRun) {
  TestProgram tp;
  Program& p = *tp;
  FillOneSegment(p);
  p.caseData.globalInputs[EvaporationDepth] = {9.8f, 0.1f};
  const CaseData before = p.caseData;
  engine::RunModel(p);
  EXPECT_EQ(p.log.errorFlag, 1);
  EXPECT_EQ(p.resultsValid, 0);
  EXPECT_NE(p.log.messageText.find("Fatal Errors Occurred..."), std::string::npos) << p.log.messageText;
  EXPECT_EQ(p.caseData.globalInputs[EvaporationDepth].mean, 9.8f);
  EXPECT_EQ(p.caseData.tributaries[1].flow, before.tributaries[1].flow);
}

// An input whose deviation is infinite: the outputs that depend on it get an infinite
// variance and fail the run, the others get nothing from it (not 0 x inf = NaN).
TEST(RunErrorAnalysis, AnInfiniteDeviationReachesOnlyTheOutputsThatDependOnIt) {
  TestProgram tp;
  Program& p = *tp;
  FillOneSegment(p);
  p.caseData.tributaries[1].inflowConc[ConservativeSubstance].cv = std::numeric_limits<float>::infinity();
  p.caseData.tributaries[1].flow.cv = 0.1f;
  engine::RunModel(p);
  EXPECT_EQ(p.log.errorFlag, 1);
  EXPECT_EQ(p.resultsValid, 0);
  EXPECT_EQ(p.log.messageText,
            "Invalid Error Analysis: Variance Not a Finite Number for CONSERVATIVE SUBST., Term 2\r\n"
            "Fatal Errors Occurred...\r\n");
  for (int k = 1; k <= p.results.Noutputs; ++k) ASSERT_FALSE(std::isnan(p.results.outputVariances[k])) << k;
  EXPECT_TRUE(std::isinf(p.results.predictedVariance[1][ConservativeConc]));
  // The water balance follows the flow alone.
  const double water = p.results.overallBalanceVariance[WaterFlow][AdvectiveOutflow];
  EXPECT_NEAR(std::sqrt(water) / p.results.overallBalance[WaterFlow][AdvectiveOutflow], 0.1, 1e-5);
}
