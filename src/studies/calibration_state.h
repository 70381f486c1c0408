#pragma once
// What every calibration procedure shares: the parameters being fitted and what they
// set, the ln-factor vector and its start vector, the segments left out of the fit
// statistics, the finite-difference step, the progress listing and the line search's
// work vectors. One instance per program, made empty on first use and never reset as a
// whole.

#include <array>
#include <functional>
#include <string>

#include "case/limits.h"
#include "case/program.h"

namespace studies {

using casemodel::Int;
using casemodel::Real;

inline constexpr int MaxParameters = 50;   // the optimiser's vectors hold 1..50
inline constexpr int LnFactorSlots = 501;  // 0..500
inline constexpr int LineSlots = MaxParameters + 1;

struct CalibrationState {
  std::string progressText;  // header lines and one line per gradient of the current Run
  // Shows progressText after each gradient (the calibration window's text box); unset
  // without a window.
  std::function<void(const std::string&)> showProgress;

  Int factorVariable = 0;  // 0: model coefficients (global fit); v: calibrationFactors[v]
  Int groupMode = 0;       // with factorVariable > 0: 1 = one parameter per segment group
  Int parameterCount = 0;
  std::array<Int, 5> parameterCoefficient{};                    // global fit: CoefficientIndex
  std::array<Int, casemodel::SegmentSlots> parameterSegment{};  // segment, or group, number
  Int fitVariableCount = 0;
  std::array<Int, 6> fitVariables{};                               // ResultVariable
  std::array<Int, casemodel::MaxSegments + 1> excludedSegments{};  // 1 = left out of the fit

  std::array<Real, LnFactorSlots> lnFactors{};       // x, entries 1..parameterCount
  std::array<Real, LnFactorSlots> startLnFactors{};  // x0; also the best vector of a fit
  Real gradientStep = 0;                             // h, in ln units
  Int progressCount = 0;

  // The current line minimisation: linePoint = lineOrigin + t * lineDirection.
  Int lineDimension = 0;
  std::array<Real, LineSlots> lineOrigin{};
  std::array<Real, LineSlots> lineDirection{};
  std::array<Real, LineSlots> linePoint{};
};

// The program's calibration state, made empty on first use.
CalibrationState& Calibration(casemodel::Program& program);

}  // namespace studies
