// The error analysis's threads against one thread: a checked run (RunModel with its
// error analysis over every input) of the 25-segment and the 50-segment case, at 1
// thread and at the default count, on an idle machine and with one busy loop per
// usable CPU, which the benchmark starts before and stops after each timing. The
// table at the end gives each default-count median over its one-thread median.

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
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

// range(0): 0 idle, 1 busy; range(1): the analysis's threads, 0 for the default count.
void BM_CheckedRun(benchmark::State& state, CaseMaker make) {
  auto program = std::make_unique<Program>();
  Output_Init(program->labels, program->log);
  make(*program);
  engine::RunModel(*program);
  if (program->log.errorFlag != 0 || program->resultsValid != 1) {
    state.SkipWithError(("the case does not solve: " + program->log.messageText).c_str());
    return;
  }
  engine::ScopedAnalysisThreading threading({.threads = static_cast<int>(state.range(1))});
  std::unique_ptr<BusyLoops> busy;
  if (state.range(0) == 1) busy = std::make_unique<BusyLoops>(engine::UsableCpus());
  for (auto _ : state) {
    engine::RunModel(*program);
    benchmark::DoNotOptimize(program->results.predictedVariance[1][TotalPConc]);
  }
  busy.reset();
  if (program->resultsValid != 1) state.SkipWithError("the run failed");
  state.counters["threads"] = state.range(1) > 0 ? static_cast<double>(state.range(1)) : engine::EngineThreads();
}

void Settings(benchmark::internal::Benchmark* b) {
  b->ArgNames({"busy", "threads"});
  for (const int busy : {0, 1}) {
    for (const int threads : {1, 0}) b->Args({busy, threads});
  }
  b->Repetitions(7)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_CheckedRun, segments25, bench::MakeMidCase)->Apply(Settings);
BENCHMARK_CAPTURE(BM_CheckedRun, segments50, bench::MakeLargestCase)->Apply(Settings);

// The console report, then the ratios of the medians.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median" || run.error_occurred) continue;
      // args: "busy:B/threads:T"
      const std::string& args = run.run_name.args;
      const bool one = args.ends_with("threads:1");
      medians_[{run.run_name.function_name, args.substr(0, args.find('/'))}][one ? 0 : 1] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-36s %-8s %12s %12s %8s\n", "case", "load", "1 thread", "default", "ratio");
    for (const auto& [key, times] : medians_) {
      if (times[0] <= 0 || times[1] <= 0) continue;
      std::printf("%-36s %-8s %12.2f %12.2f %8.2f\n", key.first.c_str(), key.second == "busy:1" ? "busy" : "idle",
                  times[0], times[1], times[1] / times[0]);
    }
  }

 private:
  std::map<std::pair<std::string, std::string>, std::array<double, 2>> medians_;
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
