/*
 * Builds the three-segment study case in place and provides the run-and-check helpers the study
 * tests share. BuildStudyCase fills the case from two row tables, mapping table row s - 1 onto
 * segment s and tributary t, since the case numbers both from 1. RunValid runs the engine and
 * stops on an error flag or invalid results. ObserveModel goes through RunValid and then copies
 * the chosen predictions into every segment's observations, so the case must be complete before
 * either runner is called.
 */
#include "study_case.h"

#include <gtest/gtest.h>

#include "engine/run_driver.h"

namespace studytest {

using namespace casemodel;

// Only assigns the fields named here; anything else the program already held stays as it was.
void BuildStudyCase(Program& program) {
  CaseData& data = program.caseData;
  data.title = "Study chain";
  data.Nseg = 3;
  data.Ntrib = 2;
  data.Npipe = 0;
  data.modelOptions[ConservativeOption] = 1;
  data.modelOptions[PhosphorusOption] = 1;
  data.modelOptions[NitrogenOption] = 1;
  data.modelOptions[ChlorophyllOption] = 1;
  data.modelOptions[TransparencyOption] = 1;
  // Without dispersion each segment's factor shows in its own concentration.
  data.modelOptions[DispersionOption] = 0;
  data.modelOptions[PhosphorusCalibrationOption] = CalibrateDecayRates;
  data.modelOptions[NitrogenCalibrationOption] = CalibrateDecayRates;
  data.modelOptions[ErrorAnalysisOption] = NoErrorAnalysis;
  data.modelOptions[AvailabilityOption] = AvailabilityOff;
  data.globalInputs[AveragingPeriod] = {1, 0};
  data.globalInputs[PrecipitationDepth] = {0.8f, 0.2f};
  data.globalInputs[EvaporationDepth] = {0.6f, 0.2f};
  data.atmosLoads[TotalP] = {30, 0.5f};
  data.atmosLoads[TotalN] = {1000, 0.5f};

  // Outflow gives the receiving segment by number, with 0 for the Dam, whose water leaves the
  // case; Upper's hypolimnion is 0 while the other two carry one.
  const struct {
    const char* name;
    Int outflow, group;
    Real area, depth, length, mixed, hypolimnion;
  } segments[] = {
      {"Upper", 2, 1, 12, 5, 3, 4, 0},
      {"Middle", 3, 1, 15, 8, 4, 5, 2},
      {"Dam", 0, 2, 25, 15, 5, 6, 6},
  };
  for (int s = 1; s <= 3; ++s) {
    const auto& row = segments[s - 1];
    Segment& segment = data.segments[s];
    segment.name = row.name;
    segment.outflowSegment = row.outflow;
    segment.segmentGroup = row.group;
    segment.surfaceArea = row.area;
    segment.meanDepth = row.depth;
    segment.length = row.length;
    segment.mixedLayerDepth = {row.mixed, 0.1f};
    segment.hypolimneticThickness = {row.hypolimnion, 0.1f};
    segment.nonAlgalTurbidity = {0.8f, 0.2f};
    // All nine calibration factors start at 1 with CV 0.1, so predictions copied by ObserveModel
    // belong to these neutral factors.
    for (int k = 1; k <= 9; ++k) segment.calibrationFactors[k] = {1, 0.1f};
  }

  // Row t - 1 becomes tributary t, which enters the segment numbered in its second column.
  const struct {
    const char* name;
    Int segment;
    Real flow, conservative, totalP, totalN, orthoP, inorganicN;
  } tributaries[] = {
      {"North Creek", 1, 40, 1000, 120, 1500, 40, 700},
      {"East Creek", 2, 25, 200, 80, 1000, 25, 500},
  };
  for (int t = 1; t <= 2; ++t) {
    const auto& row = tributaries[t - 1];
    Tributary& trib = data.tributaries[t];
    trib.name = row.name;
    trib.tribSegment = row.segment;
    trib.tribType = MonitoredInflow;
    trib.drainageArea = 100;
    trib.flow = {row.flow, 0.1f};
    trib.inflowConc[ConservativeSubstance] = {row.conservative, 0.1f};
    trib.inflowConc[TotalP] = {row.totalP, 0.1f};
    trib.inflowConc[TotalN] = {row.totalN, 0.1f};
    trib.inflowConc[OrthoP] = {row.orthoP, 0.1f};
    trib.inflowConc[InorganicN] = {row.inorganicN, 0.1f};
  }
}

// ASSERT_EQ returns from this helper only; a caller that must stop after a failed run has to check
// for the fatal failure itself.
void RunValid(Program& program) {
  engine::RunModel(program);
  ASSERT_EQ(program.log.errorFlag, 0) << program.log.messageText;
  ASSERT_EQ(program.resultsValid, 1) << program.log.messageText;
}

void ObserveModel(Program& program, std::initializer_list<int> variables) {
  RunValid(program);
  for (int s = 1; s <= program.caseData.Nseg; ++s) {
    // The same index v reads the prediction and writes the observation, each segment getting its
    // own predicted mean with CV 0.1.
    for (int v : variables) program.caseData.segments[s].observed[v] = {program.results.predicted[s][v], 0.1f};
  }
}

}  // namespace studytest
