/*
 * Holds the calibration window's rules apart from the window. The start state of its controls
 * comes from the case's model options, observations and segment names. Run hands the checked
 * variables to a calibration routine chosen by method. Reset and Reset All put factors back to 1
 * and then solve once, so the results follow the changed case. List solves first; FitUpdate then
 * delivers the listing only while results are valid, and Quit marks them invalid.
 */
#include "studies/calibration_window_logic.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/run_driver.h"
#include "studies/calibration_listing.h"
#include "workbook/delivery.h"

namespace studies {

using namespace casemodel;

bool VariableCanBeCalibrated(const Program& program, int v) {
  const CaseData& data = program.caseData;
  // A model option of zero or less rules the variable out before any segment is looked at; a case
  // with no segments also returns false.
  if (data.modelOptions[v] <= 0) return false;
  for (int s = 1; s <= data.Nseg; ++s) {
    if (data.segments[s].observed[v].mean > 0) return true;
  }
  return false;
}

int FactorOptionOf(const Program& program) {
  return program.caseData.modelOptions[PhosphorusCalibrationOption] >= CalibrateConcentrations ? 1 : 0;
}

std::string SegmentEntry(int s, const std::string& name) {
  char number[16];
  // The "%02d" format pads but never truncates: segment 7 gives "07 Name", segment 123 gives "123
  // Name".
  std::snprintf(number, sizeof number, "%02d", s);
  return std::string(number) + " " + name;
}

bool SegmentListEnabled(int method) { return method != GlobalMethod; }

// In: the case's options, observations and segments. Out: the controls' start state.
// Only total P starts checked, and only when it can be calibrated. The list's current
// entry is the second, or the only one of a one-segment case.
CalibrationWindowStart LoadCalibrationWindow(const Program& program) {
  const CaseData& data = program.caseData;
  CalibrationWindowStart start;
  start.factorOption = FactorOptionOf(program);
  for (int v = 1; v <= CalibratedVariableCount; ++v) start.variableEnabled[v] = VariableCanBeCalibrated(program, v);
  start.variableChecked[TotalPConc] = start.variableEnabled[TotalPConc];
  for (int s = 1; s <= data.Nseg; ++s) start.segmentEntries.push_back(SegmentEntry(s, data.segments[s].name));
  // Three segments give min(1, 2) = 1, the second entry; one gives min(1, 0) = 0; none gives -1.
  start.currentSegmentEntry = std::min(1, static_cast<int>(start.segmentEntries.size()) - 1);
  start.method = GlobalMethod;
  start.segmentListEnabled = SegmentListEnabled(start.method);
  return start;
}

void ChooseFactorTarget(Program& program, int index) {
  // Index 0 becomes code 1 and index 1 becomes code 2; FactorOptionOf reads the phosphorus code
  // back.
  const Int code = static_cast<Int>(index + 1);  // CalibrateDecayRates or CalibrateConcentrations
  program.caseData.modelOptions[PhosphorusCalibrationOption] = code;
  program.caseData.modelOptions[NitrogenCalibrationOption] = code;
}

void RunCalibration(Program& program, int method, const CalibrationChoices& choices) {
  switch (method) {
    case GlobalMethod: Calibrate(program, choices); break;
    case SegmentGroupMethod: CalibrateSegments(program, choices, 1); break;
    case SegmentMethod: CalibrateSegments(program, choices, 0); break;
    // Any other method value changes nothing.
    default: break;
  }
}

void ResetCalibration(Program& program, int method, const CalibrationChoices& choices) {
  CaseData& data = program.caseData;
  for (int v = 1; v <= CalibratedVariableCount; ++v) {
    if (!choices.variables[v]) continue;
    // With the global method the segment selections are ignored.
    if (method == GlobalMethod) {
      data.coefficients[v].mean = 1.0f;
      continue;
    }
    for (int s = 1; s <= data.Nseg; ++s) {
      if (choices.segments[s]) data.segments[s].calibrationFactors[v].mean = 1.0f;
    }
  }
  // The solution runs even when no variable was checked.
  engine::SolveModel(program);
}

void ResetAllCalibration(Program& program) {
  CaseData& data = program.caseData;
  for (int v = 1; v <= CalibratedVariableCount; ++v) {
    data.coefficients[v].mean = 1.0f;
    for (int s = 1; s <= data.Nseg; ++s) data.segments[s].calibrationFactors[v].mean = 1.0f;
  }
  engine::SolveModel(program);
}

void PrepareCalibrationListing(Program& program) {
  engine::SolveModel(program);
  program.run.helpTopic = CalibrationHelpTopic;
}

void QuitCalibration(Program& program) {
  // Results are marked invalid before the refresh, so the main window redraws with them already
  // invalid.
  program.resultsValid = 0;
  program.host->FormUpdate();
}

bool FitUpdate(Program& program, const std::function<void(const std::string&)>& showDefinition) {
  // Without valid results the status label is left untouched.
  if (!program.HasValidResults()) return false;
  showDefinition("Listing Results...");
  bool delivered = false;
  try {
    // Without a modelled variable among the four no sheet is started: nothing to show.
    if (ListCalibrations(program)) {
      workbook::DeliverListing(program, "calibrations", program.run.helpTopic);
      delivered = true;
    }
  } catch (const std::exception& e) {
    // A template without what the listing needs, reported as the List menu does.
    program.host->MessageBox(std::string("Listing Not Completed: ") + e.what(), MessageIcon::Exclamation, "");
    program.host->ShowStatus("Ready");
  }
  // "Ready" follows a delivery, an empty listing and a caught exception alike.
  showDefinition("Ready");
  return delivered;
}

}  // namespace studies
