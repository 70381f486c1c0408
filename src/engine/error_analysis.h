#pragma once
// First-order error analysis: the variance of every result from the CVs of the inputs.

#include <string>
#include <vector>

namespace casemodel {
struct EngineState;
struct MeanCv;
}  // namespace casemodel

namespace engine {

// The engine works on an engine state: the program's own or a copy of it.
using Program = casemodel::EngineState;

// Raises each chosen uncertain input by 3 % in turn, solves again without checks
// and accumulates the variances of the overall balance, the predictions and the
// CVs of the derived observed diagnostics; ends on the unperturbed solution.
// A failed rerun (errorFlag, or a step that ended early) puts every input back,
// leaves errorFlag at 1 and stops, with log.analysisFailure naming the raised input and
// the cause its step left, which the caller logs as it ends the run as failed.
// When the reruns succeed but a stored variance or CV is not finite, the analysis
// still ends on the unperturbed solution (resultsValid 1) and sets errorFlag to 1.
void RunErrorAnalysis(Program& program);
// The fatal message naming the first variance or derived observed CV of the
// analysis that is not finite, in packing order; empty when all are finite.
std::string NonFiniteVarianceMessage(const Program& program);
// The outputs in analysis order into outputValues 1..Noutputs.
void PackOutputs(Program& program);
// outputVariances back into the variance tables, in PackOutputs' order.
void UnpackVariances(Program& program);
// The uncertain inputs' means and CVs into inputValues and inputCvs; the model
// parameters come first (1..NparamInputs), the data after them.
void PackInputs(Program& program);
// inputValues back into the case, in PackInputs' order; CVs stay as they are.
void UnpackInputs(Program& program);
// The inputs' fields in packing order, 1-based, for reruns that move one at a time.
std::vector<casemodel::MeanCv*> InputFields(Program& program);
// Input i raised, as the message of its failed rerun names it: by the case-data
// listing's name, with its segment, tributary or channel ("Observed Chl-a Raised 3% in
// Segment 2"), or by its place ("Input 57 Raised 3%") where the listing shows no such
// field (the whole water body's slot, a non-point tributary's derived inflow, the
// items beyond the listing's columns).
std::string RaisedInputName(Program& program, int i);

}  // namespace engine
