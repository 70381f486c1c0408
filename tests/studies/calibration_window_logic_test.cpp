/*
 * Tests the calibration window logic: what the window starts with (variable boxes, the factor
 * button, the segment list and method), and what reset, reset-all, listing preparation, quit, fit
 * update and run each do to the case. Every test builds a fresh three-segment study case in its
 * own TestProgram. The helpers below build choices and read or write segment factors, so each test
 * can set up a case and compare all segments at once.
 */
#include "studies/calibration_window_logic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/run_driver.h"
#include "listing_fixture.h"
#include "studies/calibration_state.h"
#include "study_case.h"

namespace {

using namespace casemodel;
using studies::CalibrationChoices;

// Marks each listed variable and segment index true in a fresh CalibrationChoices and leaves every
// other entry at the type's default.
CalibrationChoices Choose(std::vector<int> variables, std::vector<int> segments) {
  CalibrationChoices choices;
  for (int v : variables) choices.variables[v] = true;
  for (int s : segments) choices.segments[s] = true;
  return choices;
}

// Writes factors[s - 1] into the mean of factor k for segments 1 to Nseg, so the vector needs at
// least Nseg entries; the CVs are left as they are.
void SetFactors(Program& program, int k, std::vector<Real> factors) {
  for (int s = 1; s <= program.caseData.Nseg; ++s)
    program.caseData.segments[s].calibrationFactors[k].mean = factors[s - 1];
}

// Reads back the factor k means in segment order, so comparing with a three-element vector checks
// every segment of the study case.
std::vector<Real> Factors(const Program& program, int k) {
  std::vector<Real> factors;
  for (int s = 1; s <= program.caseData.Nseg; ++s)
    factors.push_back(program.caseData.segments[s].calibrationFactors[k].mean);
  return factors;
}

// A variable box is enabled when its model is on and a real segment observed it; only
// total P starts checked, and only when enabled.
TEST(LoadCalibrationWindow, EnablingTable) {
  // The variable is cleared in every segment and then observed again only in observedIn; enabled
  // is the state its box should then have.
  const struct {
    const char* what;
    int variable;
    bool modelled;
    int observedIn;  // 0: nowhere; 4: the whole-water-body slot of the three segments
    bool enabled;
  } cases[] = {
      {"conservative, observed", ConservativeConc, true, 1, true},
      {"conservative, model off", ConservativeConc, false, 1, false},
      {"total P, observed in the last segment", TotalPConc, true, 3, true},
      {"total P, not observed", TotalPConc, true, 0, false},
      {"total P, model off", TotalPConc, false, 2, false},
      {"total P, observed only for the whole water body", TotalPConc, true, 4, false},
      {"total N, model off though observed", TotalNConc, false, 2, false},
      {"total N, observed", TotalNConc, true, 2, true},
      {"chlorophyll-a, observed", ChlorophyllA, true, 2, true},
      {"chlorophyll-a, not observed", ChlorophyllA, true, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TestProgram tp;
    studytest::BuildStudyCase(*tp);
    // Every other variable observed everywhere, so only this case's changes count.
    for (int s = 1; s <= 3; ++s) {
      // The case's own variable gets a mean of 0, which counts as not observed (see the "not
      // observed" rows); all other variables get 10 with CV 0.1.
      for (int v = 1; v <= 4; ++v) tp->caseData.segments[s].observed[v] = {v == c.variable ? 0.0f : 10.0f, 0.1f};
    }
    // observedIn 4 writes the slot after the three real segments, which must not enable the box.
    if (c.observedIn > 0) tp->caseData.segments[c.observedIn].observed[c.variable] = {10, 0.1f};
    // The model switch of variable v sits at modelOptions[v]; FitUpdate's test below clears
    // variables 1 to 4 the same way.
    tp->caseData.modelOptions[c.variable] = c.modelled ? 1 : 0;

    const studies::CalibrationWindowStart start = studies::LoadCalibrationWindow(*tp);

    for (int v = 1; v <= 4; ++v) {
      // Only the case's variable may differ from enabled, and a box is checked only for total P
      // and only when enabled.
      EXPECT_EQ(start.variableEnabled[v], v == c.variable ? c.enabled : true) << "variable " << v;
      EXPECT_EQ(start.variableChecked[v], v == TotalPConc && start.variableEnabled[v]) << "variable " << v;
    }
  }
}

TEST(LoadCalibrationWindow, FactorButtonFollowsThePhosphorusCode) {
  const struct {
    Int code;
    int button;
  } cases[] = {{NoCalibration, 0}, {CalibrateDecayRates, 0}, {CalibrateConcentrations, 1}, {3, 1}};
  for (const auto& c : cases) {
    testsupport::TestProgram tp;
    studytest::BuildStudyCase(*tp);
    tp->caseData.modelOptions[PhosphorusCalibrationOption] = c.code;
    // Nitrogen's option is zeroed so that the button depends on the phosphorus code alone.
    tp->caseData.modelOptions[NitrogenCalibrationOption] = 0;
    EXPECT_EQ(studies::LoadCalibrationWindow(*tp).factorOption, c.button) << "code " << c.code;
  }
}

TEST(LoadCalibrationWindow, SegmentListWithTheSecondEntryCurrent) {
  testsupport::TestProgram tp;
  studytest::BuildStudyCase(*tp);
  studies::CalibrationWindowStart start = studies::LoadCalibrationWindow(*tp);
  EXPECT_EQ(start.segmentEntries, (std::vector<std::string>{"01 Upper", "02 Middle", "03 Dam"}));
  // The current entry is a zero-based index, so 1 selects "02 Middle".
  EXPECT_EQ(start.currentSegmentEntry, 1);
  EXPECT_EQ(start.method, studies::GlobalMethod);
  EXPECT_FALSE(start.segmentListEnabled);
  // The number is written with at least two digits, as "01 Upper" shows; 12 needs no padding.
  EXPECT_EQ(studies::SegmentEntry(12, "Cove"), "12 Cove");

  // A one-segment case has no second entry: its only entry is current.
  tp->caseData.Nseg = 1;
  // Shrinking Nseg leaves one entry, so there is no second entry and index 0 becomes current.
  start = studies::LoadCalibrationWindow(*tp);
  EXPECT_EQ(start.segmentEntries, std::vector<std::string>{"01 Upper"});
  EXPECT_EQ(start.currentSegmentEntry, 0);
}

TEST(SegmentListEnabled, OnlyForFitsBySegmentOrGroup) {
  EXPECT_FALSE(studies::SegmentListEnabled(studies::GlobalMethod));
  EXPECT_TRUE(studies::SegmentListEnabled(studies::SegmentGroupMethod));
  EXPECT_TRUE(studies::SegmentListEnabled(studies::SegmentMethod));
}

TEST(ChooseFactorTarget, SetsPhosphorusAndNitrogenTogether) {
  testsupport::TestProgram tp;
  studytest::BuildStudyCase(*tp);
  studytest::RunValid(*tp);
  tp->caseData.modelOptions[PhosphorusCalibrationOption] = CalibrateConcentrations;
  tp->caseData.modelOptions[NitrogenCalibrationOption] = NoCalibration;
  // Button 0 gives the decay-rate code and button 1 the concentration code, and both options take
  // it even though nitrogen started at NoCalibration.
  for (const auto& [button, code] : {std::pair{0, CalibrateDecayRates}, std::pair{1, CalibrateConcentrations}}) {
    studies::ChooseFactorTarget(*tp, button);
    EXPECT_EQ(tp->caseData.modelOptions[PhosphorusCalibrationOption], code);
    EXPECT_EQ(tp->caseData.modelOptions[NitrogenCalibrationOption], code);
  }
  // Choosing the factor target leaves the earlier results valid.
  EXPECT_EQ(tp->resultsValid, 1);
}

// Reset touches the checked variables only: their coefficients with "Global", else the
// factors of the selected segments, not the other members of their groups.
TEST(ResetCalibration, ByMethod) {
  const std::vector<Real> phosphorus = {0.6f, 1.4f, 2.0f};
  const std::vector<Real> nitrogen = {0.8f, 1.2f, 1.5f};
  const struct {
    int method;
    std::vector<Real> phosphorusAfter;
    Real coefficientAfter;
  } cases[] = {
      {studies::GlobalMethod, phosphorus, 1.0f},
      {studies::SegmentGroupMethod, {1.0f, 1.4f, 1.0f}, 1.7f},
      {studies::SegmentMethod, {1.0f, 1.4f, 1.0f}, 1.7f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    testsupport::TestProgram tp;
    studytest::BuildStudyCase(*tp);
    SetFactors(*tp, TotalPFactor, phosphorus);
    SetFactors(*tp, TotalNFactor, nitrogen);
    tp->caseData.coefficients[TotalPFactor] = {1.7f, 0.45f};
    tp->caseData.coefficients[TotalNFactor] = {1.3f, 0.55f};
    // A segment CV of 0.3 is set so the test can show that reset touches only the means.
    tp->caseData.segments[1].calibrationFactors[TotalPFactor].cv = 0.3f;

    // Segments 1 and 3 selected; segment 2 is in segment 1's group.
    studies::ResetCalibration(*tp, c.method, Choose({TotalPConc}, {1, 3}));

    EXPECT_EQ(Factors(*tp, TotalPFactor), c.phosphorusAfter);
    // Total N is not among the chosen variables, so neither its factors nor its coefficient may
    // change.
    EXPECT_EQ(Factors(*tp, TotalNFactor), nitrogen);
    EXPECT_EQ(tp->caseData.coefficients[TotalPFactor].mean, c.coefficientAfter);
    EXPECT_EQ(tp->caseData.coefficients[TotalPFactor].cv, 0.45f);
    EXPECT_EQ(tp->caseData.coefficients[TotalNFactor].mean, 1.3f);
    EXPECT_EQ(tp->caseData.segments[1].calibrationFactors[TotalPFactor].cv, 0.3f);
    // The model was solved with the reset factors.
    ASSERT_EQ(tp->resultsValid, 1);
    // Re-solving must give the same prediction, which shows the reset already solved with the new
    // factors.
    const Real predicted = tp->results.predicted[1][TotalPConc];
    engine::SolveModel(*tp);
    EXPECT_EQ(tp->results.predicted[1][TotalPConc], predicted);
  }
}

TEST(ResetAllCalibration, FactorsOneToFourOfEverySegment) {
  testsupport::TestProgram tp;
  studytest::BuildStudyCase(*tp);
  // k runs to 5 so that SecchiFactor, checked below, is also set and must survive the reset.
  for (int k = 1; k <= 5; ++k) {
    tp->caseData.coefficients[k] = {1.5f, 0.2f};
    SetFactors(*tp, k, {0.6f, 1.4f, 2.0f});
  }

  studies::ResetAllCalibration(*tp);

  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(tp->caseData.coefficients[k].mean, 1.0f) << k;
    EXPECT_EQ(tp->caseData.coefficients[k].cv, 0.2f) << k;
    EXPECT_EQ(Factors(*tp, k), (std::vector<Real>{1, 1, 1})) << k;
  }
  EXPECT_EQ(tp->caseData.coefficients[SecchiFactor].mean, 1.5f);
  EXPECT_EQ(Factors(*tp, SecchiFactor), (std::vector<Real>{0.6f, 1.4f, 2.0f}));
  // This test never writes the CV of 0.1; it is the study case's own value, kept by the reset.
  EXPECT_EQ(tp->caseData.segments[1].calibrationFactors[TotalPFactor].cv, 0.1f);
  EXPECT_EQ(tp->resultsValid, 1);
}

// "List" re-solves first, so the statistics show the factors now in the case.
TEST(PrepareCalibrationListing, SolvesWithTheCaseAsItIs) {
  testsupport::TestProgram tp;
  studytest::BuildStudyCase(*tp);
  studytest::RunValid(*tp);
  const Real before = tp->results.predicted[3][TotalPConc];
  tp->caseData.segments[3].calibrationFactors[TotalPFactor].mean = 2.0f;

  studies::PrepareCalibrationListing(*tp);

  // The prediction only moves if listing preparation re-solves with the factor of 2 just written
  // into segment 3.
  EXPECT_LT(tp->results.predicted[3][TotalPConc], before);
  EXPECT_EQ(tp->run.helpTopic, studies::CalibrationHelpTopic);
  EXPECT_EQ(tp->resultsValid, 1);
}

TEST(QuitCalibration, ClearsTheResultsAndRefreshesTheMainWindow) {
  testsupport::TestProgram tp;
  studytest::BuildStudyCase(*tp);
  studytest::RunValid(*tp);
  tp.host.Clear();
  studies::QuitCalibration(*tp);
  // Quitting invalidates the results and raises exactly one host event, the main-window update.
  EXPECT_EQ(tp->resultsValid, 0);
  EXPECT_EQ(tp.host.events, std::vector<std::string>{"form update"});
}

// The statistics are listed and delivered only for valid results; the label tells
// what is happening meanwhile.
TEST(FitUpdate, DeliversOnlyValidResults) {
  const struct {
    const char* what;
    Int resultsValid;
    bool modelled;
    std::vector<std::string> labels;
    bool delivered;
  } cases[] = {
      {"valid results", 1, true, {"Listing Results...", "Ready"}, true},
      {"no valid results", 0, true, {}, false},
      {"none of the four variables modelled", 1, false, {"Listing Results...", "Ready"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TestProgram tp;
    studytest::BuildStudyCase(*tp);
    listingtest::LinkInstalledTemplate(*tp);
    studytest::ObserveModel(*tp, {TotalPConc});
    // Sending output to the text window makes a delivery land in host.texts and raise the "text
    // window: calibrations" event.
    tp->caseData.modelOptions[OutputDestinationOption] = TextWindow;
    if (!c.modelled) {
      for (int v = 1; v <= 4; ++v) tp->caseData.modelOptions[v] = 0;
    }
    tp->resultsValid = c.resultsValid;
    tp.host.Clear();
    std::vector<std::string> labels;

    EXPECT_EQ(studies::FitUpdate(*tp, [&](const std::string& text) { labels.push_back(text); }), c.delivered);

    EXPECT_EQ(labels, c.labels);
    ASSERT_EQ(tp.host.texts.size(), c.delivered ? 1u : 0u);
    if (c.delivered) {
      EXPECT_NE(std::find(tp.host.events.begin(), tp.host.events.end(), "text window: calibrations"),
                tp.host.events.end());
      // The delivered text must list the first segment by name.
      EXPECT_NE(tp.host.texts.front().find("Upper"), std::string::npos);
    }
    EXPECT_TRUE(tp.host.boxes.empty());
  }
}

// Run dispatches on the type: global, by segment group, by segment.
TEST(RunCalibration, FitsByTheSelectedMethod) {
  const struct {
    int method;
    // The global fit records factor variable 0 and one parameter. The group fit has two parameters
    // because segments 1 and 2 share a group, and the segment fit has three.
    Int factorVariable;
    int parameters;
  } cases[] = {
      {studies::GlobalMethod, 0, 1},
      {studies::SegmentGroupMethod, TotalPConc, 2},
      {studies::SegmentMethod, TotalPConc, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    testsupport::TestProgram tp;
    studytest::BuildStudyCase(*tp);
    // The true factors 1.2, 1.2 and 0.8 agree within the shared group, so the group fit and the
    // segment fit can both recover them.
    SetFactors(*tp, TotalPFactor, {1.2f, 1.2f, 0.8f});
    studytest::ObserveModel(*tp, {TotalPConc});
    SetFactors(*tp, TotalPFactor, {1, 1, 1});
    studytest::RunValid(*tp);

    studies::RunCalibration(*tp, c.method, Choose({TotalPConc}, {1, 2, 3}));

    const studies::CalibrationState& state = studies::Calibration(*tp);
    EXPECT_EQ(state.factorVariable, c.factorVariable);
    EXPECT_EQ(state.parameterCount, c.parameters);
    // The global fit moves only the coefficient. The segment fits leave it at 1 and recover
    // segment 3's factor, which sits at vector index 2.
    if (c.method == studies::GlobalMethod) {
      EXPECT_NE(tp->caseData.coefficients[TotalPFactor].mean, 1.0f);
      EXPECT_EQ(Factors(*tp, TotalPFactor), (std::vector<Real>{1, 1, 1}));
    } else {
      EXPECT_EQ(tp->caseData.coefficients[TotalPFactor].mean, 1.0f);
      EXPECT_NEAR(Factors(*tp, TotalPFactor)[2], 0.8, 0.01);
    }
    EXPECT_EQ(tp->resultsValid, 1);
    EXPECT_TRUE(tp.host.boxes.empty());
  }
}

}  // namespace
