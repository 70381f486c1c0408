#pragma once
// How many threads the engine may use for one error analysis. The reruns of an
// analysis are chained only through the phosphorus and nitrogen iterations, each of
// which starts from the rerun before; everything else of a rerun may run beside them.

namespace engine {

// LIMNOVA_THREADS=N when set to a whole number from 1; otherwise the hardware's thread
// count, 1 when that is unknown.
int EngineThreads();

struct AnalysisThreading {
  int threads = 0;          // 0: EngineThreads(); 1: no worker thread
  int minimumSegments = 8;  // smaller analyses run on the calling thread alone,
  int minimumReruns = 64;   // where starting threads costs more than it gives
};

// The threading of the error analyses run on this thread.
AnalysisThreading CurrentAnalysisThreading();

// Sets the threading of the analyses run on this thread while it lives.
class ScopedAnalysisThreading {
 public:
  explicit ScopedAnalysisThreading(const AnalysisThreading& threading);
  ~ScopedAnalysisThreading();
  ScopedAnalysisThreading(const ScopedAnalysisThreading&) = delete;
  ScopedAnalysisThreading& operator=(const ScopedAnalysisThreading&) = delete;

 private:
  AnalysisThreading saved_;
};

}  // namespace engine
