#pragma once
// The calibration drivers: the calibration window's choices turned into fits of the
// checked variables, one at a time in the order conservative substance, total P,
// total N, chlorophyll-a, stopping at the first failure. Variable v is fitted through
// coefficient v (global) or through calibration factor v of segments or groups.

#include <array>

#include "case/limits.h"
#include "case/program.h"

namespace studies {

using casemodel::Program;

// What the calibration window passes: its checked variables and its selected segments.
struct CalibrationChoices {
  std::array<bool, 5> variables{};                       // [v], result variables 1..4
  std::array<bool, casemodel::SegmentSlots> segments{};  // [s], segments 1..Nseg
};

// Global fit of every checked variable ("Global"); "Fatal error occured during
// calibration" ends it at a failure.
void Calibrate(Program& program, const CalibrationChoices& choices);
// One global fit as Calibrate set it up; runs the checked model first when the
// results are not valid.
void CalibrateGlobalVariable(Program& program);

// By-group (groupMode 1) or by-segment (0) fit of every checked variable; "Calibration
// Failed" ends it at a failure, while a variable without data is skipped.
void CalibrateSegments(Program& program, const CalibrationChoices& choices, int groupMode);
// One by-group or by-segment fit; false, after the no-data message, when no usable
// segment carries a parameter.
bool CalibrateSegmentVariable(Program& program, const CalibrationChoices& choices, int variable, int groupMode);

// The set-up of such a fit alone: the parameters, their start ln-factors and the
// exclusion flags. Returns the parameter count.
int PrepareSegmentFit(Program& program, const CalibrationChoices& choices, int variable, int groupMode);

}  // namespace studies
