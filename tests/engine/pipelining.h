#pragma once
// The threading under which the engine tests run an error analysis in the pipeline.

#include "engine/analysis_threads.h"

namespace enginetest {

// The pipeline on any analysis, whatever its size and the machine's load: no minimum of
// segments or reruns, and the load and pace left unwatched. timedReruns reruns run
// serially first; lagAfter > 0 has the pipeline hand over after that many reruns.
inline engine::AnalysisThreading Pipelining(int threads, int timedReruns = 0, int lagAfter = 0) {
  return {.threads = threads,
          .minimumSegments = 0,
          .minimumReruns = 0,
          .timedReruns = timedReruns,
          .watchLoad = false,
          .lagAfter = lagAfter};
}

}  // namespace enginetest
