#include "engine/run_driver.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "case/program.h"
#include "engine/balance_tables.h"
#include "engine/error_analysis.h"
#include "engine/hydraulics.h"
#include "engine/input_checks.h"
#include "engine/mass_balance.h"
#include "engine/responses.h"
#include "engine/water_balance.h"

namespace engine {

using namespace casemodel;

void FailStep(Program& program, const std::string& text) {
  program.AddMessage(1, text);
  program.log.stepFailed = 1;
}

bool StepFailed(const Program& program) { return program.log.ErrorRaised() || program.log.StepEndedEarly(); }

namespace {

// Nothing catches an overflow or a 0/0 in the steps, so a non-finite value would flow
// on into every later result; the step that produced it counts as failed instead.
bool Finite(Real value) { return std::isfinite(value); }

bool FlowsFinite(const Program& program) {
  const ModelResults& results = program.results;
  for (int s = 1; s <= program.caseData.Nseg; ++s) {
    if (!Finite(results.outflow[s]) || !Finite(results.inflow[s])) return false;
  }
  return true;
}

bool TransportFinite(const Program& program) {
  const ModelResults& results = program.results;
  const int nseg = program.caseData.Nseg;
  for (int r = 1; r <= nseg; ++r) {
    if (!Finite(results.dispersiveExchange[r])) return false;
    for (int c = 1; c <= nseg; ++c) {
      if (!Finite(results.transportMatrix[r][c])) return false;
    }
  }
  return true;
}

bool ConcentrationsFinite(const Program& program, int m) {
  for (int s = 1; s <= program.caseData.Nseg; ++s) {
    if (!Finite(program.results.predicted[s][m])) return false;
  }
  return true;
}

// The first segment (Nseg + 1 for the whole water body) with a non-finite response, or 0.
int FirstNonFiniteResponse(const Program& program) {
  const int nvars = program.dictionary.Nvars;
  for (int s = 1; s <= program.caseData.Nseg + 1; ++s) {
    for (int v = 1; v <= nvars && v <= MaxVariables; ++v) {
      if (!Finite(program.results.predicted[s][v])) return s;
    }
  }
  return 0;
}

// The first segment (Nseg + 1 for the whole water body) and variable whose observed
// value is not finite, or {0, 0}. The run writes the derived diagnostics and slot Nseg + 1.
std::pair<int, int> FirstNonFiniteObserved(const Program& program) {
  const int nvars = program.dictionary.Nvars;
  for (int s = 1; s <= program.caseData.Nseg + 1; ++s) {
    for (int v = 1; v <= nvars && v <= MaxVariables; ++v) {
      if (!Finite(program.caseData.segments[s].observed[v].mean)) return {s, v};
    }
  }
  return {0, 0};
}

// The hydraulics listing's names of a segment's hydraulic values, in the record's order.
constexpr std::array<const char*, 8> kHydraulicsNames = {
    "Width",    "Cross Section", "Residence Time",     "Overflow Rate",
    "Velocity", "Dispersion",    "Numeric Dispersion", "Exchange Flow",
};

// The listings recompute every segment's hydraulics from the water balance, with or
// without tributaries, so a value that overflows 32 bits there fails the run instead.
std::string NonFiniteHydraulicsMessage(const Program& program) {
  const int nseg = program.caseData.Nseg;
  for (int s = 1; s <= nseg; ++s) {
    const SegmentHydraulics h = SegmentHydraulicsOf(program, s);
    const std::array<Real, 8> values = {h.width,    h.crossSection, h.travelTime,        h.overflowRate,
                                        h.velocity, h.dispersion,   h.numericDispersion, h.dispersiveExchange};
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (!Finite(values[k])) {
        return std::string("Invalid Hydraulics: ") + kHydraulicsNames[k] + " Not a Finite Number in Segment " +
               std::to_string(s);
      }
    }
  }
  // The listing also shows the run's copy of the mixed depth; the whole water body's is
  // an area-weighted sum of its own.
  for (int s = 1; s <= nseg + 1; ++s) {
    if (!Finite(program.results.workMixedDepth[s].mean)) {
      return "Invalid Hydraulics: Mixed Depth Not a Finite Number " +
             (s <= nseg ? "in Segment " + std::to_string(s) : std::string("for the Whole Water Body"));
    }
  }
  return "";
}

// The first BalanceQuantity and term of the overall balance that is not finite, or {0, 0}.
std::pair<int, int> FirstNonFiniteBalanceTerm(const Program& program) {
  for (int q = WaterFlow; q <= NitrogenLoad; ++q) {
    for (int term = 1; term <= program.labels.Nterms; ++term) {
      if (!Finite(program.results.overallBalance[q][term])) return {q, term};
    }
  }
  return {0, 0};
}

}  // namespace

// The Run command: status line, one checked run, the results-valid flag and, when
// anything was logged and warnings are shown, the log in the text window.
void CalCon(casemodel::Program& program) {
  Host& host = *program.host;
  host.ShowStatus("Running...");
  program.log.messageCount = 0;
  if (program.run.InDebugMode()) host.MessageBox("DEBUG 06 @ Module1 CalCon ", MessageIcon::None, "");
  RunModel(program);
  // A run that left no valid results is a failed run, whatever set the flag.
  if (program.log.ErrorRaised() || !program.HasValidResults()) {
    host.ShowStatus("Errors");
    program.resultsValid = 0;
  } else {
    host.ShowStatus("Ready");
    program.resultsValid = 1;
  }
  if (program.log.messageCount > 0 && program.log.ShowsWarnings()) host.ShowErrorMessages();
}

// One run with checks: a fresh log with collection on, the checks, the solution and,
// after a success, the error analysis with collection off.
void RunModel(Program& program) {
  MessageLog& log = program.log;
  program.resultsValid = 0;
  log.errorFlag = 0;
  log.stepFailed = 0;
  log.messageCount = 0;
  log.messageText.clear();
  log.analysisFailure.clear();
  log.messagesOn = 1;

  CheckInputs(program);
  if (!log.ErrorRaised()) SolveModel(program);
  if (StepFailed(program)) {
    program.AddMessage(1, "Fatal Errors Occurred...");
    program.resultsValid = 0;
    return;
  }

  log.messagesOn = 0;
  RunErrorAnalysis(program);
  // A failed error analysis ends the run as failed, and the user is told so: collection
  // comes back on for the messages that say why the results are gone. A rerun that
  // failed logged nothing itself; the analysis names it. Variances that are not finite
  // are named here.
  if (log.ErrorRaised() || !program.HasValidResults()) {
    log.messagesOn = 1;
    if (!log.analysisFailure.empty()) {
      program.AddMessage(1, log.analysisFailure);
    } else if (program.HasValidResults()) {
      if (const std::string cause = NonFiniteVarianceMessage(program); !cause.empty()) program.AddMessage(1, cause);
    }
    program.AddMessage(1, "Fatal Errors Occurred...");
    log.errorFlag = 1;
    program.resultsValid = 0;
    return;
  }
  program.resultsValid = 1;
}

// One solution of a prepared case. Every step is tested right after it; the first
// failure returns with resultsValid 0, and the arrays of later steps are left as they are.
void SolveModel(Program& program) {
  BeginSolve(program);
  if (!SolveFlows(program, true)) return;
  for (int m = Phosphorus; m <= Nitrogen; ++m) {
    if (!SolveSubstance(program, m)) return;
  }
  FinishSolve(program);
}

void BeginSolve(Program& program) {
  program.resultsValid = 0;
  program.log.errorFlag = 0;
  program.log.stepFailed = 0;
  program.log.droppedCause.clear();
}

bool SolveFlows(Program& program, bool conservative) {
  const CaseData& data = program.caseData;
  SolveWaterBalance(program);
  if (StepFailed(program)) return false;
  if (!FlowsFinite(program)) {
    FailStep(program, "Invalid Water Balance: Flow Not a Finite Number");
    return false;
  }
  if (const std::string cause = NonFiniteHydraulicsMessage(program); !cause.empty()) {
    FailStep(program, cause);
    return false;
  }
  if (data.Ntrib <= 0) return true;

  SolveMassBalance(program, 0);
  if (StepFailed(program)) return false;
  if (!TransportFinite(program)) {
    FailStep(program, "Invalid Transport Matrix: Flow Not a Finite Number");
    return false;
  }
  return !conservative || SolveSubstance(program, Conservative);
}

bool SolveSubstance(Program& program, int m) {
  const CaseData& data = program.caseData;
  if (data.Ntrib <= 0 || data.modelOptions[m] <= 0) return true;
  SolveMassBalance(program, m);
  if (StepFailed(program)) return false;
  if (!ConcentrationsFinite(program, m)) {
    const std::string& name = program.labels.substanceNames[program.labels.substanceMap[m]];
    FailStep(program, "Invalid Mass Balance: Predicted Conc Not a Finite Number for " + name);
    return false;
  }
  return true;
}

void FinishSolve(Program& program) {
  const CaseData& data = program.caseData;
  ComputeResponses(program);
  if (StepFailed(program)) return;
  if (const int s = FirstNonFiniteResponse(program); s > 0) {
    return FailStep(program, "Invalid Response: Value Not a Finite Number in Segment " + std::to_string(s));
  }
  if (const auto [s, v] = FirstNonFiniteObserved(program); s > 0) {
    return FailStep(program, "Invalid Response: Observed Value Not a Finite Number for " +
                                 program.dictionary.variableNames[v] + ", Segment " + std::to_string(s));
  }

  if (data.Ntrib > 0) {
    ComputeOverallBalance(program);
    if (const auto [q, term] = FirstNonFiniteBalanceTerm(program); q > 0) {
      return FailStep(program, "Invalid Overall Balance: Value Not a Finite Number for " +
                                   BalanceQuantityName(program, q) + ", Term " + std::to_string(term));
    }
  }
  if (const std::string cause = NonFiniteSegmentBalanceMessage(program); !cause.empty()) {
    return FailStep(program, cause);
  }
  program.resultsValid = 1;
}

}  // namespace engine
