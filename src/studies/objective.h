#pragma once
// The calibration objective: the ln-factors are clamped, written into the case as
// factors e^x, the model is solved once, and the squared log residuals of the fitted
// variables are summed. Its finite-difference gradient writes the fit's progress lines.

#include <span>

#include "case/program.h"
#include "studies/calibration_state.h"

namespace studies {

using casemodel::Program;

// The goodness of fit of one result variable over the segments used.
struct FitMeasures {
  double sse = 0;  // sum of squared ln(predicted) - ln(observed)
  Real rSquared = 1;
  Real count = 0;  // segments used
};

// Over segments 1..Nseg with predicted and observed values above 0 that the last
// segment or group fit did not exclude; the whole-water-body slot never counts. No
// usable segment, or one, gives rSquared 1.
FitMeasures FitStatistics(Program& program, int variable);

// A function of ln-factors for the optimiser. x holds slots 0..n; entries 1..n are the
// ln-factors, clamped in place by Evaluate (ClampLnFactors) before they are used.
class Objective {
 public:
  virtual ~Objective() = default;
  virtual double Evaluate(std::span<Real> x) = 0;
};

// Entries 1..n into [-10, 10]; a NaN entry, which says nothing about its factor,
// becomes 0, the factor 1.
void ClampLnFactors(std::span<Real> x);

// The factors e^x[i] into what parameter i sets: a model coefficient (global fit), one
// segment's calibration factor, or that of every segment of a group. CVs stay.
void WriteFactors(Program& program, std::span<const Real> x);

// Clamps x, writes its factors, solves the model once without checks and returns the
// summed sse of the fitted variables. Reports nothing and ignores the error flag: a
// failed solution leaves the predictions it reached, and they are scored.
double EvaluateObjective(Program& program, std::span<Real> x);

// The model behind EvaluateObjective, as the optimiser sees it.
class ModelObjective final : public Objective {
 public:
  explicit ModelObjective(Program& program) : program_(program) {}
  double Evaluate(std::span<Real> x) override { return EvaluateObjective(program_, x); }

 private:
  Program& program_;
};

// Returns the objective at x and fills g[1..n] with forward differences of step
// gradientStep (backward at the upper clamp; a step the clamp shortens divides by its
// own length). x is back as it came; the objective's last probe is what it last saw.
// Appends one progress line and shows the progress text.
double ComputeGradient(CalibrationState& state, Objective& objective, std::span<Real> x, std::span<Real> g);

// The two header lines of one fitted variable in the progress text.
void WriteCalibrationHeader(Program& program);

}  // namespace studies
