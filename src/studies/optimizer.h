#pragma once
// The calibration's minimiser: a grid search on one offset common to all ln-factors,
// then two quasi-Newton (BFGS) passes whose line searches bracket a minimum and refine
// it by Brent's method. It works on the calibration state's vectors and reaches the
// model only through an Objective, so it runs as well on functions of known minimum.

#include <cmath>
#include <span>

#include "case/host.h"
#include "case/program.h"
#include "studies/calibration_state.h"
#include "studies/objective.h"

namespace studies {

// |a| when b >= 0, -|a| when b < 0.
inline double TransferSign(double a, double b) { return b >= 0 ? std::fabs(a) : -std::fabs(a); }

class Optimizer {
 public:
  // Iteration limits are reported in message boxes through host.
  Optimizer(CalibrationState& state, Objective& objective, casemodel::Host& host)
      : state_(state), objective_(objective), host_(host) {}

  // The grid and both passes over lnFactors[1..parameterCount]; the result is left in
  // startLnFactors, on which the second pass works. Nothing for no parameter.
  void Run();

  // Minimises over p[1..n] in place (p holds slots 0..n, n at most 50); returns the
  // objective at the end. Stops when no parameter moved more than tolerance.
  double DFPMIN(std::span<Real> p, int n, double tolerance);
  // Moves p to the minimum along xi, replaces xi by the step taken; the objective there.
  double LineMinimize(std::span<Real> p, std::span<Real> xi);
  // The objective at lineOrigin + t * lineDirection.
  double LineObjective(double t);

  struct Bracket {
    double a, b, c;
    double fa, fb, fc;
  };
  // From abscissas a and b, a triple whose middle value is not above the outer ones.
  Bracket BracketMinimum(double a, double b);

  struct LineMinimum {
    double x;
    double f;
  };
  // The minimum inside the bracket (ax, bx, cx) to the fractional tolerance.
  LineMinimum BrentMinimize(double ax, double bx, double cx, double tolerance);

 private:
  CalibrationState& state_;
  Objective& objective_;
  casemodel::Host& host_;
};

// Fits lnFactors as the drivers set them up: clears resultsValid, runs the grid and
// both passes, writes the clamped result into the case and solves the model once more,
// which sets resultsValid again. Nothing, not even resultsValid, for no parameter.
void Optimize(Program& program);
// The same over a given objective of this program's model (one that counts, say).
void Optimize(Program& program, Objective& objective);

}  // namespace studies
