#pragma once
// The rules of the calibration window without the window: what its controls show when
// it opens, when the segment list may be used, and what each toolbar command and
// option button does to the case, the options and the results. The window reads its
// controls, calls one of these and writes its controls.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "case/program.h"
#include "studies/calibration.h"

namespace studies {

inline constexpr int CalibrationHelpTopic = 46;
inline constexpr int CalibratedVariableCount = 4;  // result variables 1..4

// The index of the selected "Calibration Type" button.
enum CalibrationMethod : int { GlobalMethod = 0, SegmentGroupMethod = 1, SegmentMethod = 2 };

// The controls as the window's load leaves them.
struct CalibrationWindowStart {
  std::array<bool, CalibratedVariableCount + 1> variableEnabled{};  // [v]
  std::array<bool, CalibratedVariableCount + 1> variableChecked{};  // [v]
  int factorOption = 0;                                             // the "Calibration Factors Apply To" button
  std::vector<std::string> segmentEntries;                          // entry s - 1 stands for segment s
  int currentSegmentEntry = -1;                                     // none without segments; nothing is selected
  int method = GlobalMethod;
  bool segmentListEnabled = false;
};

CalibrationWindowStart LoadCalibrationWindow(const casemodel::Program& program);

// Variable v can be calibrated when it is modelled and some segment observed it.
bool VariableCanBeCalibrated(const casemodel::Program& program, int v);
// "Predicted Concentrations" (1) for a phosphorus calibration code above 1, else
// "Sedimentation Rates (default)" (0).
int FactorOptionOf(const casemodel::Program& program);
// "07 Name": the number in two digits at least.
std::string SegmentEntry(int s, const std::string& name);
// The segment list is offered for a fit by group or by segment, never for a global one.
bool SegmentListEnabled(int method);

// The user chose what calibration factors apply to (index 0 or 1): phosphorus and
// nitrogen always get the same code. The results stay valid.
void ChooseFactorTarget(casemodel::Program& program, int index);

// "Run": the fit of the checked variables by the selected method.
void RunCalibration(casemodel::Program& program, int method, const CalibrationChoices& choices);
// "Reset": factor 1 for the checked variables, as coefficients with "Global", else in
// the selected segments only (not the rest of their groups); then one solution.
void ResetCalibration(casemodel::Program& program, int method, const CalibrationChoices& choices);
// "Reset All": coefficients and segment factors 1..4 back to 1 for every segment; then
// one solution. CVs and the other factors stay.
void ResetAllCalibration(casemodel::Program& program);
// "List": one solution with the factors now in the case, and the window's help topic.
void PrepareCalibrationListing(casemodel::Program& program);
// "Quit": the results no longer stand for the case the user will see; the main window
// is refreshed. The window then closes.
void QuitCalibration(casemodel::Program& program);

// Lists and delivers the calibration statistics while the results are valid, telling
// the window's status label what it is doing; false when nothing was delivered.
bool FitUpdate(casemodel::Program& program, const std::function<void(const std::string&)>& showDefinition);

}  // namespace studies
