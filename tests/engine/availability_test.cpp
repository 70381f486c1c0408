/*
 * Tests for engine::ApplyAvailabilityFactors. Each test builds a fresh one-segment case with
 * LoadedCase, sets the phosphorus, nitrogen and availability option codes, and calls the function
 * once. It then checks the weights in results.availabilityWeights, the effective-form means and
 * CVs written back into caseData, the effective substance names in labels, and the log lines that
 * Messages splits out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case/program.h"
#include "engine/availability.h"
#include "test_program.h"

namespace {

using namespace casemodel;
using testsupport::TestProgram;

// One segment, one monitored inflow carrying every phosphorus and nitrogen form and an
// atmospheric load of each; coefficients 14..17 at 0.33, 1.93, 0.59, 0.79.
void LoadedCase(Program& program) {
  // Segments and tributaries are indexed from 1 up to Nseg and Ntrib. Each pair is {mean, CV}; the
  // weighted-load test reads them as .mean and .cv.
  CaseData& data = program.caseData;
  data.Nseg = 1;
  data.Ntrib = 1;
  data.tributaries[1].tribType = MonitoredInflow;
  data.tributaries[1].tribSegment = 1;
  auto& conc = data.tributaries[1].inflowConc;
  conc[TotalP] = {100, 0.2f};
  conc[OrthoP] = {20, 0.5f};
  conc[TotalN] = {1000, 0.1f};
  conc[InorganicN] = {300, 0.3f};
  data.atmosLoads[TotalP] = {30, 0.5f};
  data.atmosLoads[OrthoP] = {10, 0.5f};
  data.atmosLoads[TotalN] = {1000, 0.5f};
  data.atmosLoads[InorganicN] = {500, 0.5f};
  data.segments[1].internalLoads[TotalP] = {2, 0.4f};
  // Sets messagesOn so that warnings can be compared through log.messageText.
  program.log.messagesOn = 1;
}

// Splits messageText on CRLF. Only text ending in "\r\n" becomes a line: "a\r\nb\r\n" gives {"a",
// "b"}, a trailing "c" without a separator is dropped, and empty text gives an empty vector.
std::vector<std::string> Messages(const Program& program) {
  std::vector<std::string> lines;
  const std::string& text = program.log.messageText;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// One row of the option table that both truth-table tests share; applied says whether the factors
// are expected to take effect.
struct TruthRow {
  int modelCode;
  int availabilityCode;
  bool applied;
};

// Availability 0 never applies, 1 only for model code 1, any other code unless the
// model code is 2.
const std::vector<TruthRow> kTruthTable = {
    {1, 0, false}, {3, 0, false}, {1, 1, true}, {2, 1, false}, {3, 1, false}, {0, 1, false},
    {1, 2, true},  {2, 2, false}, {3, 2, true}, {0, 2, true},  {4, 7, true},  {2, 7, false},
};

// Each row gets its own TestProgram, so log text and labels never carry over between rows. When
// applied, the weights are the coefficients 0.33 (total) and 1.93 (ortho). Otherwise total keeps
// weight 1 and ortho 0, so the effective form equals the total form.
TEST(ApplyAvailabilityFactors, PhosphorusTruthTable) {
  for (const TruthRow& row : kTruthTable) {
    SCOPED_TRACE("model " + std::to_string(row.modelCode) + ", availability " + std::to_string(row.availabilityCode));
    TestProgram tp;
    LoadedCase(*tp);
    tp->caseData.modelOptions[PhosphorusOption] = static_cast<Int>(row.modelCode);
    tp->caseData.modelOptions[NitrogenOption] = 0;
    tp->caseData.modelOptions[AvailabilityOption] = static_cast<Int>(row.availabilityCode);
    engine::ApplyAvailabilityFactors(*tp);
    const auto& w = tp->results.availabilityWeights;
    EXPECT_FLOAT_EQ(w[TotalP], row.applied ? 0.33f : 1);
    EXPECT_FLOAT_EQ(w[OrthoP], row.applied ? 1.93f : 0);
    EXPECT_EQ(tp->labels.substanceNames[EffectiveP], row.applied ? "AVAILABLE P" : "TOTAL P");
    // Only applied rows with a model code above 1 warn. In the table that is {3, 2} and {4, 7},
    // while {1, 1} and {1, 2} apply silently.
    const bool warned = row.applied && row.modelCode > 1;
    EXPECT_EQ(Messages(*tp), warned
                                 ? std::vector<std::string>{"Warning: Availability Factors Applied to Phosphorus Loads"}
                                 : std::vector<std::string>{});
  }
}

// Same table on the nitrogen side, with coefficients 0.59 (total) and 0.79 (inorganic).
TEST(ApplyAvailabilityFactors, NitrogenTruthTable) {
  for (const TruthRow& row : kTruthTable) {
    SCOPED_TRACE("model " + std::to_string(row.modelCode) + ", availability " + std::to_string(row.availabilityCode));
    TestProgram tp;
    LoadedCase(*tp);
    tp->caseData.modelOptions[PhosphorusOption] = 0;
    tp->caseData.modelOptions[NitrogenOption] = static_cast<Int>(row.modelCode);
    tp->caseData.modelOptions[AvailabilityOption] = static_cast<Int>(row.availabilityCode);
    engine::ApplyAvailabilityFactors(*tp);
    const auto& w = tp->results.availabilityWeights;
    EXPECT_FLOAT_EQ(w[TotalN], row.applied ? 0.59f : 1);
    EXPECT_FLOAT_EQ(w[InorganicN], row.applied ? 0.79f : 0);
    EXPECT_EQ(tp->labels.substanceNames[EffectiveN], row.applied ? "AVAILABLE N" : "TOTAL N");
    const bool warned = row.applied && row.modelCode > 1;
    EXPECT_EQ(Messages(*tp), warned
                                 ? std::vector<std::string>{"Warning: Availability Factors Applied to Nitrogen Loads"}
                                 : std::vector<std::string>{});
  }
}

TEST(ApplyAvailabilityFactors, WeightedLoadsWithStandardDeviationsAddingLinearly) {
  TestProgram tp;
  LoadedCase(*tp);
  CaseData& data = tp->caseData;
  data.modelOptions[PhosphorusOption] = 1;
  data.modelOptions[NitrogenOption] = 0;
  data.modelOptions[AvailabilityOption] = 1;
  // The second tributary is a copy of the first, turned into a reservoir outflow, to show that
  // withdrawals keep the unweighted total.
  data.Ntrib = 2;
  data.tributaries[2] = data.tributaries[1];
  data.tributaries[2].tribType = ReservoirOutflow;
  // The {-1, -1} sentinel can only survive if the nitrogen pass never writes this slot.
  data.tributaries[1].inflowConc[EffectiveN] = {-1, -1};  // nitrogen model off: untouched
  engine::ApplyAvailabilityFactors(*tp);
  EXPECT_EQ(Messages(*tp), std::vector<std::string>{});

  // Inflow: 1.93 x 20 + 0.33 x 100 = 71.6; sd 1.93 x 20 x 0.5 + 0.33 x 100 x 0.2 = 25.9.
  const MeanCv& inflow = data.tributaries[1].inflowConc[EffectiveP];
  EXPECT_FLOAT_EQ(inflow.mean, 1.93f * 20 + 0.33f * 100);
  // The CV of the weighted sum is the summed standard deviations over the weighted mean, here 25.9
  // / 71.6 ≈ 0.362.
  EXPECT_FLOAT_EQ(inflow.cv, (1.93f * 20 * 0.5f + 0.33f * 100 * 0.2f) / (1.93f * 20 + 0.33f * 100));
  // Atmosphere: 1.93 x 10 + 0.33 x 30, CV 0.5 since both forms have CV 0.5.
  EXPECT_FLOAT_EQ(data.atmosLoads[EffectiveP].mean, 1.93f * 10 + 0.33f * 30);
  // Both forms have CV 0.5, so each contributes 0.5 x its weighted mean and the ratio stays 0.5.
  EXPECT_FLOAT_EQ(data.atmosLoads[EffectiveP].cv, 0.5f);
  // Internal loads and withdrawals keep the total form unweighted.
  EXPECT_EQ(data.segments[1].internalLoads[EffectiveP], (MeanCv{2, 0.4f}));
  EXPECT_EQ(data.tributaries[2].inflowConc[EffectiveP], (MeanCv{100, 0.2f}));
  EXPECT_EQ(data.tributaries[1].inflowConc[EffectiveN], (MeanCv{-1, -1}));
}

TEST(ApplyAvailabilityFactors, ZeroOrthoFactorKeepsTheTotalName) {
  TestProgram tp;
  LoadedCase(*tp);
  tp->caseData.modelOptions[AvailabilityOption] = 2;
  tp->caseData.modelOptions[PhosphorusOption] = 3;
  tp->caseData.coefficients[OrthoPAvailability].mean = 0;
  engine::ApplyAvailabilityFactors(*tp);
  EXPECT_EQ(tp->labels.substanceNames[EffectiveP], "TOTAL P");
  EXPECT_FLOAT_EQ(tp->caseData.tributaries[1].inflowConc[EffectiveP].mean, 0.33f * 100);
  // The nitrogen factors (model code 1) are applied and name it available.
  EXPECT_EQ(Messages(*tp), std::vector<std::string>{});
  EXPECT_EQ(tp->labels.substanceNames[EffectiveN], "AVAILABLE N");
}

TEST(ApplyAvailabilityFactors, MissingFormsAndInvalidFactors) {
  TestProgram tp;
  LoadedCase(*tp);
  CaseData& data = tp->caseData;
  data.modelOptions[AvailabilityOption] = 2;
  data.modelOptions[PhosphorusOption] = 1;
  data.modelOptions[NitrogenOption] = 1;
  data.coefficients[TotalNAvailability].mean = 0;
  data.coefficients[InorganicNAvailability].mean = 0;
  data.atmosLoads[OrthoP].mean = 0;
  data.Ntrib = 2;
  data.tributaries[2] = data.tributaries[1];
  data.tributaries[2].tribType = NonPointInflow;  // its derived concentrations are all 0
  data.tributaries[1].inflowConc[TotalP].mean = 0;
  engine::ApplyAvailabilityFactors(*tp);
  // The expected order is the atmospheric check first, then each tributary by form, then the
  // factor check. Tributary 1 warns only for total P because its ortho mean of 20 is positive.
  EXPECT_EQ(Messages(*tp), (std::vector<std::string>{
                               "Warning: No Atmospheric Load for ORTHO P",
                               "Warning: Inflow Conc <=0 for Trib 1 TOTAL P",
                               "Warning: Inflow Conc <=0 for Non-Point Inflow Trib 2 TOTAL P",
                               "Warning: Inflow Conc <=0 for Non-Point Inflow Trib 2 ORTHO P",
                               "Invalid Availability Factors for TOTAL N",
                           }));
  // The only message without the "Warning:" prefix comes with errorFlag set to 1.
  EXPECT_EQ(tp->log.errorFlag, 1);
  // The effective nitrogen loads are still formed, all from zero weights.
  EXPECT_EQ(data.tributaries[1].inflowConc[EffectiveN], (MeanCv{0, 0}));
}

TEST(ApplyAvailabilityFactors, WithoutFactorsEveryInflowNeedsTotalPhosphorus) {
  TestProgram tp;
  LoadedCase(*tp);
  CaseData& data = tp->caseData;
  data.modelOptions[AvailabilityOption] = 0;
  data.modelOptions[NitrogenOption] = 0;
  data.Ntrib = 3;
  // All three totals are zeroed, but only the monitored inflow and the point source are expected
  // to warn. The downstream boundary raises nothing.
  for (int t = 1; t <= 3; ++t) data.tributaries[t].inflowConc[TotalP].mean = 0;
  data.tributaries[2].tribType = PointSource;
  data.tributaries[3].tribType = DownstreamBoundary;
  data.tributaries[3].tribSegment = 1;
  engine::ApplyAvailabilityFactors(*tp);
  EXPECT_EQ(Messages(*tp), (std::vector<std::string>{"Warning: Inflow Conc <=0 for Trib 1 TOTAL P",
                                                     "Warning: Inflow Conc <=0 for Trib 2 TOTAL P"}));
  // Without factors the effective form is the total form.
  EXPECT_EQ(data.atmosLoads[EffectiveP], data.atmosLoads[TotalP]);
}

}  // namespace
