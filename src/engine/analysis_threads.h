#pragma once
// How many threads the engine may use for one error analysis. The reruns of an
// analysis are chained only through the phosphorus and nitrogen iterations, each of
// which starts from the rerun before; everything else of a rerun may run beside them.

#include <sched.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The CPUs set in an affinity mask of the given size in bytes, in increasing order.
std::vector<int> MaskCpus(const cpu_set_t* mask, std::size_t bytes);
// The CPUs of this process's affinity mask now; empty when it cannot be read.
std::vector<int> AffinityCpus();

// Each "cpuN" line of the text of /proc/stat as N and its idle and iowait ticks, in
// the order given.
std::vector<std::pair<int, long long>> CpuIdleTicks(std::string_view procStat);

// What the CPUs were doing at one moment, for the idle time between two such readings.
struct CpuReading {
  std::vector<std::pair<int, long long>> idleTicks;  // CpuIdleTicks
  double wallSeconds = 0;                            // a steady clock
  double processSeconds = 0;                         // this process's CPU time, all threads
};
// /proc/stat, the steady clock and this process's CPU time now.
CpuReading ReadCpus();

// The CPUs of mask that nothing but this process ran on from one reading to a later
// one: the mask's idle ticks over the time between, plus this process's CPU time over
// the same span (its own threads are no load that its pipeline yields to), rounded to
// a whole CPU and at most cap. 0 when the readings hold none of the mask's CPUs or no
// time passed between them.
int IdleCpus(const CpuReading& before, const CpuReading& after, const std::vector<int>& mask, int cap,
             double secondsPerTick);
// The same from before to now, over the affinity mask now, at most UsableCpus(); keeps
// the reading of now as the process's last (KeepCpuReading).
int IdleCpusSince(const CpuReading& before);

// Keeps a reading as this process's last.
void KeepCpuReading(const CpuReading& reading);
// The reading an analysis judges the load from: this process's last one kept when it
// was taken at most maxAge seconds before now, else now. A long-lived process so judges
// the load since its last analysis without waiting for a span of its own.
CpuReading LoadSpanStart(const CpuReading& now, double maxAge);

// The workers of an error analysis's pipeline that may use the given threads and solves
// the given number of substances as chains: with chains one or two, since the chains
// set the pace and a flows thread runs ahead of them; without, one per thread.
int PipelineWorkers(int threads, int chains);
// Every thread that pipeline starts: its workers, its chains and, with chains, the
// flows thread.
int PipelineThreads(int threads, int chains);
// The threads a pipeline may use on idle CPUs, at most threads: 0 when the threads it
// would start outnumber the idle CPUs, or are fewer than two, which gain nothing over
// the calling thread alone.
int PipelineThreadsOnIdle(int threads, int chains, int idle);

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
