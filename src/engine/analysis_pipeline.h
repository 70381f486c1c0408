#pragma once
// The error analysis's reruns on several threads with the serial results. A rerun's
// phosphorus and nitrogen iterations start from the previous rerun's solution, so each
// of the two runs as one chain, in rerun order, on its own thread and its own copy of
// the engine state. One thread solves every rerun's flows ahead of the chains; workers
// take the flows and the chains' solutions and do the rest of each rerun (conservative
// substance, responses, overall balance, packing).

#include <functional>
#include <vector>

#include "case/limits.h"

namespace casemodel {
struct EngineState;
}

namespace engine {

using Program = casemodel::EngineState;

// One rerun: input `input` raised from x0 to raised.
struct Rerun {
  int input = 0;
  casemodel::Real x0 = 0;
  casemodel::Real raised = 0;
};

// How far a pipeline got: taken reruns were given to take, every one unless the
// pipeline stopped or failed.
struct PipelineOutcome {
  int taken = 0;
  bool failed = false;
};

// The substances a pipeline solves as chains for program: phosphorus and nitrogen
// where modelled and loaded by tributaries.
int PipelineChains(const Program& program);

// Runs every rerun on copies of program, on the PipelineThreads(threads,
// PipelineChains(program)) threads it starts, and calls take(k, outputs) on the calling
// thread for k = 0, 1, ... in order, outputs being rerun k's outputValues (1-based).
// Before taking rerun k > 0 it asks lagging(k); on true it stops there, and the
// program's phosphorus and nitrogen solutions are rerun k - 1's, so that serial reruns
// from rerun k on the program continue exactly. After every rerun they are the last
// rerun's, where the serial reruns leave them; nothing else of the program changes.
// failed when a rerun failed or a thread could not run: the program is untouched and
// take may have been called for some reruns; the caller runs the analysis serially,
// which ends the same way the serial analysis does.
PipelineOutcome RunPipelinedReruns(Program& program, const std::vector<Rerun>& reruns, int threads,
                                   const std::function<void(int, const casemodel::Real*)>& take,
                                   const std::function<bool(int)>& lagging = {});

}  // namespace engine
