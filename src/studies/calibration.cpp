#include "studies/calibration.h"

#include <cmath>
#include <string>

#include "engine/run_driver.h"
#include "studies/calibration_state.h"
#include "studies/objective.h"
#include "studies/optimizer.h"

namespace studies {

using namespace casemodel;

namespace {

constexpr int CalibratedVariables = 4;

// A fit that left no valid results failed, whether or not a step raised the error
// flag: silent reruns often end early without it.
void FailCalibration(Program& program, const std::string& text) {
  program.host->MessageBox(text, MessageIcon::None, "");
  program.resultsValid = 0;
  if (!program.log.ErrorRaised()) program.log.errorFlag = 1;
}

}  // namespace

void Calibrate(Program& program, const CalibrationChoices& choices) {
  CalibrationState& state = Calibration(program);
  state.progressText.clear();
  for (int v = 1; v <= CalibratedVariables; ++v) {
    if (!choices.variables[v]) continue;
    state.parameterCount = 1;
    state.parameterCoefficient[1] = static_cast<Int>(v);
    state.fitVariableCount = 1;
    state.fitVariables[1] = static_cast<Int>(v);
    CalibrateGlobalVariable(program);
    if (program.log.ErrorRaised() || !program.HasValidResults()) {
      FailCalibration(program, "Fatal error occured during calibration");
      return;
    }
  }
}

void CalibrateGlobalVariable(Program& program) {
  CalibrationState& state = Calibration(program);
  if (!program.HasValidResults()) {
    engine::RunModel(program);
    if (program.log.ErrorRaised() || !program.HasValidResults()) return;
  }
  program.host->ShowStatus("Calibrating");
  for (int i = 1; i <= state.parameterCount; ++i) {
    Real coefficient = program.caseData.coefficients[state.parameterCoefficient[i]].mean;
    if (!(coefficient > 0)) coefficient = 1;
    state.lnFactors[i] = static_cast<Real>(std::log(static_cast<double>(coefficient)));
    state.startLnFactors[i] = state.lnFactors[i];
  }
  // A global coefficient applies to all segments, so all of them count in its fit.
  state.excludedSegments.fill(0);
  WriteCalibrationHeader(program);
  state.factorVariable = 0;
  Optimize(program);
  state.progressText += "\r\n";
}

void CalibrateSegments(Program& program, const CalibrationChoices& choices, int groupMode) {
  Calibration(program).progressText.clear();
  for (int v = 1; v <= CalibratedVariables; ++v) {
    if (!choices.variables[v]) continue;
    const bool fitted = CalibrateSegmentVariable(program, choices, v, groupMode);
    if (program.log.ErrorRaised() || (fitted && !program.HasValidResults())) {
      FailCalibration(program, "Calibration Failed");
      return;
    }
  }
}

bool CalibrateSegmentVariable(Program& program, const CalibrationChoices& choices, int variable, int groupMode) {
  if (PrepareSegmentFit(program, choices, variable, groupMode) == 0) {
    program.host->MessageBox("There are no observed water quality data for the selected segments", MessageIcon::None,
                             "");
    program.resultsValid = 0;
    return false;
  }
  WriteCalibrationHeader(program);
  Optimize(program);
  return true;
}

// In: the selected segments, their observed values and current factors. Out: one
// parameter per usable segment, or per group of usable segments, started from the
// factor of its (first) segment; only usable segments count in the fit statistics.
int PrepareSegmentFit(Program& program, const CalibrationChoices& choices, int variable, int groupMode) {
  CaseData& data = program.caseData;
  CalibrationState& state = Calibration(program);
  const int v = variable;
  state.groupMode = static_cast<Int>(groupMode);
  state.fitVariableCount = 1;
  state.fitVariables[1] = static_cast<Int>(v);
  state.factorVariable = static_cast<Int>(v);
  state.parameterCount = 0;

  for (int s = 1; s <= data.Nseg; ++s) {
    Segment& segment = data.segments[s];
    state.excludedSegments[s] = 1;
    MeanCv& factor = segment.calibrationFactors[v];
    if (!choices.segments[s] || !(segment.observed[v].mean > 0) || !(factor.mean > 0)) continue;
    state.excludedSegments[s] = 0;
    // The dispersion factor of a segment whose outflow leaves the water body moves no
    // exchange, so the segment counts in the statistics but carries no parameter.
    if (v == ConservativeConc && segment.outflowSegment == 0) continue;

    if (groupMode == 1) {
      int k = 1;
      while (k <= state.parameterCount && state.parameterSegment[k] != segment.segmentGroup) ++k;
      if (k <= state.parameterCount) {
        factor.mean = static_cast<Real>(std::exp(static_cast<double>(state.lnFactors[k])));
        continue;
      }
    }
    const int n = ++state.parameterCount;
    state.parameterSegment[n] = groupMode == 1 ? segment.segmentGroup : static_cast<Int>(s);
    state.lnFactors[n] = static_cast<Real>(std::log(static_cast<double>(factor.mean)));
    state.startLnFactors[n] = state.lnFactors[n];
  }
  return state.parameterCount;
}

}  // namespace studies
