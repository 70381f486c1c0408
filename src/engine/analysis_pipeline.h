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

// Runs every rerun on copies of program and calls take(k, outputs) on the calling
// thread for k = 0, 1, ... in order, outputs being rerun k's outputValues (1-based).
// True when every rerun succeeded; the program's phosphorus and nitrogen solutions
// are then those of the last rerun, where the serial reruns leave them, and nothing
// else of it has changed. False when a rerun failed or a thread could not run: the
// program is untouched and take may have been called for some reruns; the caller
// runs the analysis serially, which ends the same way the serial analysis does.
bool RunPipelinedReruns(Program& program, const std::vector<Rerun>& reruns, int threads,
                        const std::function<void(int, const casemodel::Real*)>& take);

}  // namespace engine
