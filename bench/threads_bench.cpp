// The error analysis's threads against one thread: a checked run (RunModel with its
// error analysis over every input) of the 25-segment and the 50-segment case, at 1
// thread and at the default count in turn, on an idle machine and with one busy loop
// per usable CPU, which the benchmark starts before and stops after its timings. The
// table at the end gives the medians of both times and of their ratio.

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "case/labels.h"
#include "case/program.h"
#include "engine/analysis_threads.h"
#include "engine/run_driver.h"
#include "largest_case.h"

namespace {

using namespace casemodel;

// One spinning thread per usable CPU while it lives.
class BusyLoops {
 public:
  explicit BusyLoops(int count) {
    for (int i = 0; i < count; ++i) {
      loops_.emplace_back([this] {
        double x = 1;
        while (!stop_.load(std::memory_order_relaxed)) {
          x = x * 1.0000001 + 1e-9;
          benchmark::DoNotOptimize(x);
        }
      });
    }
  }
  ~BusyLoops() { stop_.store(true); }  // the jthreads join after the flag is set

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::jthread> loops_;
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

// range(0): 0 idle, 1 busy. Each iteration runs the case at 1 thread and at the default
// count, in turn first, so that both meet the same load; the time is the default
// count's, the counters give both and their ratio.
void BM_ThreadsAgainstOne(benchmark::State& state, CaseMaker make) {
  auto program = std::make_unique<Program>();
  Output_Init(program->labels, program->log);
  make(*program);
  engine::RunModel(*program);
  if (program->log.errorFlag != 0 || program->resultsValid != 1) {
    state.SkipWithError(("the case does not solve: " + program->log.messageText).c_str());
    return;
  }
  std::unique_ptr<BusyLoops> busy;
  if (state.range(0) == 1) busy = std::make_unique<BusyLoops>(engine::UsableCpus());
  double one = 0;
  double all = 0;
  bool oneFirst = true;
  for (auto _ : state) {
    double t1 = 0;
    double t0 = 0;
    if (oneFirst) t1 = TimedRun(*program, {.threads = 1});
    t0 = TimedRun(*program, {});
    if (!oneFirst) t1 = TimedRun(*program, {.threads = 1});
    oneFirst = !oneFirst;
    one += t1;
    all += t0;
    state.SetIterationTime(t0);
  }
  busy.reset();
  if (program->resultsValid != 1) state.SkipWithError("the run failed");
  const double runs = static_cast<double>(state.iterations());
  state.counters["threads"] = engine::EngineThreads();
  state.counters["one_thread_ms"] = 1e3 * one / runs;
  state.counters["default_ms"] = 1e3 * all / runs;
  state.counters["ratio"] = one > 0 ? all / one : 0;
}

void Settings(benchmark::internal::Benchmark* b) {
  b->ArgName("busy")->Arg(0)->Arg(1);
  b->Repetitions(5)->ReportAggregatesOnly(true)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_ThreadsAgainstOne, segments25, bench::MakeMidCase)->Apply(Settings);
BENCHMARK_CAPTURE(BM_ThreadsAgainstOne, segments50, bench::MakeLargestCase)->Apply(Settings);

// The console report, then the medians over the repetitions as one table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median" || run.error_occurred) continue;
      const auto counter = [&](const char* name) {
        const auto found = run.counters.find(name);
        return found == run.counters.end() ? 0.0 : found->second.value;
      };
      rows_.push_back({run.run_name.function_name, run.run_name.args == "busy:1" ? "busy" : "idle",
                       counter("one_thread_ms"), counter("default_ms"), counter("ratio")});
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nmedians of %s\n%-34s %-6s %14s %14s %8s\n", "the repetitions", "case", "load", "1 thread ms",
                "default ms", "ratio");
    for (const Row& row : rows_) {
      std::printf("%-34s %-6s %14.2f %14.2f %8.2f\n", row.name.c_str(), row.load.c_str(), row.one, row.all, row.ratio);
    }
  }

 private:
  struct Row {
    std::string name;
    std::string load;
    double one, all, ratio;
  };
  std::vector<Row> rows_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
