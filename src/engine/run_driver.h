#pragma once
// One model run: the checked run behind the Run command, and the unchecked
// solution that the error analysis and the studies repeat.

#include <string>

namespace casemodel {
struct EngineState;
struct Program;
}  // namespace casemodel

namespace engine {

// The engine works on an engine state: the program's own or a copy of it.
using Program = casemodel::EngineState;

// Runs the model with the status line and the message log shown as the user expects.
// It needs the program's host.
void CalCon(casemodel::Program& program);
// Checks and prepares the inputs, solves, and runs the error analysis.
void RunModel(Program& program);
// Solves water, the enabled mass balances and the responses, without checks.
// resultsValid is 1 afterwards only when every step completed.
void SolveModel(Program& program);
// SolveModel's steps, in its order, for callers that run them apart (the error
// analysis's pipeline): BeginSolve clears the flags and the log's droppedCause;
// SolveFlows solves the water balance, checks every segment's hydraulics, builds the
// transport matrix and, when asked, solves the conservative substance; SolveSubstance
// solves phosphorus or nitrogen when it is modelled; FinishSolve computes the responses
// and the overall balance, checks the segment balances and sets resultsValid.
// Each step but the first returns false (or leaves resultsValid 0) when it failed.
void BeginSolve(Program& program);
bool SolveFlows(Program& program, bool conservative);
bool SolveSubstance(Program& program, int m);
void FinishSolve(Program& program);

// How a solution step ends early. With collection on the text is logged as a fatal
// message (which sets errorFlag); with collection off nothing is logged and errorFlag
// is left alone, and the text is the log's droppedCause unless an earlier one is.
// Either way stepFailed is set, so SolveModel stops after the step and leaves
// resultsValid at 0. The step returns right after the call.
void FailStep(Program& program, const std::string& text);
// True when the current solution has failed: errorFlag is set or a step ended early.
bool StepFailed(const Program& program);

}  // namespace engine
