#include "studies/objective.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "case/helpers.h"
#include "engine/run_driver.h"

namespace studies {

using namespace casemodel;

FitMeasures FitStatistics(Program& program, int variable) {
  const CaseData& data = program.caseData;
  const ModelResults& results = program.results;
  const auto& excluded = Calibration(program).excludedSegments;
  // The logarithms and their sums are 32-bit; only the residual sum is 64-bit.
  double sse = 0;
  Real count = 0;
  Real sum = 0;
  Real sumSq = 0;
  for (int s = 1; s <= data.Nseg; ++s) {
    const Real predicted = results.predicted[s][variable];
    const Real observed = data.segments[s].observed[variable].mean;
    if (!(predicted > 0) || !(observed > 0) || excluded[s] > 0) continue;
    const Real a = static_cast<Real>(std::log(static_cast<double>(observed)));
    const Real b = static_cast<Real>(std::log(static_cast<double>(predicted)));
    const double residual = static_cast<double>(b) - a;
    sse += residual * residual;
    count = count + 1;
    sum = static_cast<Real>(static_cast<double>(sum) + a);
    sumSq = static_cast<Real>(static_cast<double>(sumSq) + static_cast<double>(a) * a);
  }
  // sum² is held as 32-bit like sumSq, so a single segment gives sst exactly 0.
  const Real sumSquared = static_cast<Real>(static_cast<double>(sum) * sum);
  const double sst = sumSq - SafeDivide(sumSquared, count);
  FitMeasures fit;
  fit.sse = sse;
  fit.rSquared = static_cast<Real>(1 - SafeDivide(sse, sst));
  fit.count = count;
  return fit;
}

void ClampLnFactors(std::span<Real> x) {
  for (std::size_t i = 1; i < x.size(); ++i) {
    // std::clamp lets NaN through, and a NaN factor would drop every segment out of
    // the fit statistics and score as a perfect fit.
    x[i] = std::isnan(x[i]) ? 0.0f : std::clamp(x[i], -10.0f, 10.0f);
  }
}

void WriteFactors(Program& program, std::span<const Real> x) {
  CaseData& data = program.caseData;
  const CalibrationState& state = Calibration(program);
  const int v = state.factorVariable;
  for (std::size_t i = 1; i < x.size(); ++i) {
    const Real factor = static_cast<Real>(std::exp(static_cast<double>(x[i])));
    const int target = state.parameterSegment[i];
    if (v == 0) {
      data.coefficients[state.parameterCoefficient[i]].mean = factor;
    } else if (state.groupMode == 0) {
      data.segments[target].calibrationFactors[v].mean = factor;
    } else {
      // Every segment of the group, whether or not it was selected or has data.
      for (int s = 1; s <= data.Nseg; ++s) {
        if (data.segments[s].segmentGroup == target) data.segments[s].calibrationFactors[v].mean = factor;
      }
    }
  }
}

double EvaluateObjective(Program& program, std::span<Real> x) {
  ClampLnFactors(x);
  WriteFactors(program, x);
  engine::SolveModel(program);
  const CalibrationState& state = Calibration(program);
  double objective = 0;
  for (int k = 1; k <= state.fitVariableCount; ++k) objective += FitStatistics(program, state.fitVariables[k]).sse;
  return objective;
}

double ComputeGradient(CalibrationState& state, Objective& objective, std::span<Real> x, std::span<Real> g) {
  const double h = state.gradientStep;
  const double f0 = objective.Evaluate(x);
  for (std::size_t i = 1; i < x.size(); ++i) {
    const Real save = x[i];
    // At the upper clamp a forward probe would be clamped back onto the point itself.
    x[i] = static_cast<Real>(save == 10.0f ? save - h : save + h);
    const double f1 = objective.Evaluate(x);
    g[i] = static_cast<Real>(SafeDivide(f1 - f0, static_cast<double>(x[i]) - save));
    x[i] = save;
  }

  ++state.progressCount;
  std::string& text = state.progressText;
  text += FormatRight(state.progressCount, "####");
  text += FormatRight(f0, "######.0000");
  for (std::size_t i = 1; i < x.size(); ++i) text += FormatRight(std::exp(static_cast<double>(x[i])), " ####.00");
  text += "\r\n";
  if (state.showProgress) state.showProgress(text);
  return f0;
}

void WriteCalibrationHeader(Program& program) {
  CalibrationState& state = Calibration(program);
  state.progressText += "Calibrated Variable:" + program.dictionary.variableNames[state.fitVariables[1]] + "\r\n";
  state.progressText += "Iter    Resid SS Coefficients...\r\n";
}

}  // namespace studies
