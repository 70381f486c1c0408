/*
 * Builds the engine tests' shared cases directly in a program's case data. FillChain starts from
 * FillOneSegment's case and copies its segment, while ReadDefaultCase parses the installed default
 * case file instead.
 */
#include "engine_cases.h"

#include <gtest/gtest.h>

#include <string>

#include "case/case_file.h"
#include "temporary_folder.h"

namespace enginetest {

using namespace casemodel;

void FillOneSegment(Program& p) {
  CaseData& d = p.caseData;
  d.Nseg = 1;
  d.Ntrib = 1;
  d.Npipe = 0;
  // Every option is cleared first, so only the four set below are on, whatever the program held
  // before.
  for (int o = 1; o <= MaxOptions; ++o) d.modelOptions[o] = 0;
  d.modelOptions[ConservativeOption] = 1;
  d.modelOptions[DispersionOption] = 1;
  d.modelOptions[ErrorAnalysisOption] = AllInputs;
  d.modelOptions[BalanceTablesOption] = PredictedOnly;
  // Zero coefficient CVs mean the error analysis sees only the CVs a test sets.
  for (int k = 1; k <= p.dictionary.ncoef; ++k) d.coefficients[k].cv = 0;
  d.globalInputs[AveragingPeriod] = {1, 0};
  Segment& seg = d.segments[1];
  seg.name = "Lake";
  seg.surfaceArea = 1;
  seg.meanDepth = 5;
  seg.length = 1;
  seg.segmentGroup = 1;
  seg.mixedLayerDepth = {5, 0};
  seg.nonAlgalTurbidity = {0.5f, 0};
  Tributary& trib = d.tributaries[1];
  trib.name = "Inflow";
  trib.tribSegment = 1;
  trib.tribType = MonitoredInflow;
  trib.flow = {10, 0};
  trib.inflowConc[ConservativeSubstance] = {50, 0};
  trib.inflowConc[TotalP] = {100, 0};
}

void FillChain(Program& p, int n) {
  FillOneSegment(p);
  CaseData& d = p.caseData;
  d.Nseg = n;
  for (int s = 1; s <= n; ++s) {
    d.segments[s] = d.segments[1];
    d.segments[s].name = "Basin " + std::to_string(s);
    // For n = 3 this gives 1 to 2, 2 to 3 and 3 to 0.
    d.segments[s].outflowSegment = static_cast<Int>(s < n ? s + 1 : 0);
  }
}

void ReadDefaultCase(Program& program) {
  const std::string bytes = testsupport::ReadBytes(LIMNOVA_DEFAULT_CASE);
  // A failed ASSERT returns from this helper only, not from the calling test.
  ASSERT_TRUE(ParseCaseFile(program, bytes, program.caseData));
  ASSERT_EQ(program.caseData.modelOptions[ErrorAnalysisOption], AllInputs);
}

}  // namespace enginetest
