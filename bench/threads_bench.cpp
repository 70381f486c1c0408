// The error analysis's threads against one thread: a checked run (RunModel with its
// error analysis over every input) of the 25-segment and the 50-segment case, at 1
// thread and at the default count in turn, with none, half, all but one and all of the
// usable CPUs kept busy by other processes (shell loops, started before a load's
// timings and killed after them). The table at the end gives, for each case and load,
// the medians of both times and of the pairs' ratios.
//
// One command: build/bench/threads_bench

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "case/labels.h"
#include "case/program.h"
#include "child_process.h"
#include "engine/analysis_threads.h"
#include "engine/run_driver.h"
#include "largest_case.h"

namespace {

using namespace casemodel;

// Each pair runs the case once at 1 thread and once at the default count.
constexpr int kPairs = 15;

// Busy shell loops, each a process of its own, while it lives. They are started from
// the bench's main thread and die with it, so that a bench that is killed leaves none.
class BusyProcesses {
 public:
  explicit BusyProcesses(int count) {
    for (int i = 0; i < count; ++i) {
      char sh[] = "sh";
      char c[] = "-c";
      char loop[] = "while :; do :; done";
      char* argv[] = {sh, c, loop, nullptr};
      std::fflush(nullptr);
      const pid_t pid = testsupport::ForkTied();
      if (pid == 0) {
        ::execv("/bin/sh", argv);
        ::_exit(127);
      }
      if (pid > 0) pids_.push_back(pid);
    }
    // Until the scheduler has spread them over the CPUs.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  ~BusyProcesses() {
    for (const pid_t pid : pids_) kill(pid, SIGKILL);
    for (const pid_t pid : pids_) waitpid(pid, nullptr, 0);
  }
  BusyProcesses(const BusyProcesses&) = delete;
  BusyProcesses& operator=(const BusyProcesses&) = delete;
  int Started() const { return static_cast<int>(pids_.size()); }

 private:
  std::vector<pid_t> pids_;
};

using CaseMaker = void (*)(Program&);
using Clock = std::chrono::steady_clock;

// A checked run at the given threading, its wall time in seconds.
double TimedRun(Program& program, const engine::AnalysisThreading& threading) {
  const engine::ScopedAnalysisThreading scope(threading);
  const Clock::time_point start = Clock::now();
  engine::RunModel(program);
  benchmark::DoNotOptimize(program.results.predictedVariance[1][TotalPConc]);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each iteration is one pair, in turn 1 thread first and the default count first, so
// that both meet the same load; the time is the default count's.
void ThreadsAgainstOne(benchmark::State& state, CaseMaker make, int busy) {
  auto program = std::make_unique<Program>();
  Output_Init(program->labels, program->log);
  make(*program);
  engine::RunModel(*program);
  if (program->log.errorFlag != 0 || program->resultsValid != 1) {
    state.SkipWithError(("the case does not solve: " + program->log.messageText).c_str());
    return;
  }
  const BusyProcesses loops(busy);
  if (loops.Started() != busy) {
    state.SkipWithError("a busy loop did not start");
    return;
  }
  std::vector<double> one, all, ratios;
  bool oneFirst = true;
  for (auto _ : state) {
    double t1 = 0;
    if (oneFirst) t1 = TimedRun(*program, {.threads = 1});
    const double t0 = TimedRun(*program, {});
    if (!oneFirst) t1 = TimedRun(*program, {.threads = 1});
    oneFirst = !oneFirst;
    one.push_back(t1);
    all.push_back(t0);
    ratios.push_back(t0 / t1);
    state.SetIterationTime(t0);
  }
  if (program->resultsValid != 1) state.SkipWithError("the run failed");
  state.counters["busy"] = busy;
  state.counters["threads"] = engine::EngineThreads();
  state.counters["one_thread_ms"] = 1e3 * Median(one);
  state.counters["default_ms"] = 1e3 * Median(all);
  state.counters["ratio"] = Median(ratios);
}

// The console report, then one table of the medians.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const auto counter = [&](const char* name) {
        const auto found = run.counters.find(name);
        return found == run.counters.end() ? 0.0 : found->second.value;
      };
      const std::string& name = run.run_name.function_name;
      rows_.push_back({name.substr(0, name.find('/')), static_cast<int>(counter("busy")), counter("one_thread_ms"),
                       counter("default_ms"), counter("ratio")});
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nmedians of %d pairs, %d usable CPUs, default %d threads\n%-12s %9s %14s %14s %8s\n", kPairs,
                engine::UsableCpus(), engine::EngineThreads(), "case", "busy CPUs", "1 thread ms", "default ms",
                "ratio");
    for (const Row& row : rows_) {
      std::printf("%-12s %9d %14.2f %14.2f %8.2f\n", row.name.c_str(), row.busy, row.one, row.all, row.ratio);
    }
  }

 private:
  struct Row {
    std::string name;
    int busy;
    double one, all, ratio;
  };
  std::vector<Row> rows_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const int usable = engine::UsableCpus();
  const std::set<int> loads = {0, usable / 2, usable - 1, usable};
  const struct {
    const char* name;
    CaseMaker make;
  } cases[] = {{"segments25", bench::MakeMidCase}, {"segments50", bench::MakeLargestCase}};
  for (const auto& c : cases) {
    for (const int busy : loads) {
      const std::string name = std::string(c.name) + "/busy:" + std::to_string(busy);
      benchmark::RegisterBenchmark(name.c_str(), ThreadsAgainstOne, c.make, busy)
          ->Iterations(kPairs)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
