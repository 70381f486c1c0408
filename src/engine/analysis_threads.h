#pragma once
// How many threads the engine may use for one error analysis. The reruns of an
// analysis are chained only through the phosphorus and nitrogen iterations, each of
// which starts from the rerun before; everything else of a rerun may run beside them.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// LIMNOVA_THREADS=N when set to a whole number from 1; otherwise the CPUs this process
// may use (UsableCpus).
int EngineThreads();

// The CPUs this process may run on: those of its affinity mask, no more than its
// control group's CPU quota allows; the hardware's count when neither can be read;
// at least 1. Read once.
int UsableCpus();

// The CPUs a control group's quota allows, rounded up; 0 when no quota limits them.
// cgroup is the text of /proc/self/cgroup; read(path) gives a file's text, "" when it
// cannot be read. Every group from the process's own up to the root counts (cgroup v2
// cpu.max, v1 cpu.cfs_quota_us over cpu.cfs_period_us).
int CgroupCpuLimit(std::string_view cgroup, const std::function<std::string(const std::string&)>& read);

// The usable CPUs that no other task runs on at this moment, from the text of
// /proc/loadavg. Its count of running tasks includes the calling thread and own
// other threads of this process that compute for the engine; usable when the text
// cannot be read.
int IdleCpus(int usable, std::string_view loadavg, int own = 0);
// The same from /proc/loadavg now, with this process's other computing threads.
int IdleCpus();

// Counts the calling thread as computing for the engine while it lives (a batch's
// study, a pipeline's thread): its own process's work is no load that a pipeline should
// yield to.
class ScopedComputingThread {
 public:
  ScopedComputingThread();
  ~ScopedComputingThread();
  ScopedComputingThread(const ScopedComputingThread&) = delete;
  ScopedComputingThread& operator=(const ScopedComputingThread&) = delete;

 private:
  bool outer_;  // a nested scope leaves the count to the outer one
};

// Stops counting a computing thread while it sleeps, where no task counts it as running.
class ScopedComputingThreadAsleep {
 public:
  ScopedComputingThreadAsleep();
  ~ScopedComputingThreadAsleep();
  ScopedComputingThreadAsleep(const ScopedComputingThreadAsleep&) = delete;
  ScopedComputingThreadAsleep& operator=(const ScopedComputingThreadAsleep&) = delete;

 private:
  bool counted_;
};

// This process's threads computing for the engine now, the calling one left out.
int OtherComputingThreads();

struct AnalysisThreading {
  int threads = 0;          // 0: EngineThreads(); 1: no worker thread
  int minimumSegments = 8;  // smaller analyses run on the calling thread alone,
  int minimumReruns = 64;   // where starting threads costs more than it gives
  int timedReruns = 8;      // reruns run serially first, to time one on this thread
  // Off: the pipeline starts whatever the machine's load and keeps on whatever its pace.
  bool watchLoad = true;
  // Off: it keeps on whatever its pace, as a batch's studies do, whose pipelines share
  // the CPUs by design.
  bool watchPace = true;
  int lagAfter = 0;  // > 0: the pipeline counts as lagging once it has given this many reruns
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
