// The engine's cost: one unchecked solution (SolveModel) and one checked run with
// the error analysis over every input (RunModel), on the largest case the limits
// allow and on a one-segment case. The error analysis also reports how many heap
// allocations one analysis makes (its rerun loop should make none).

#include <benchmark/benchmark.h>

#include <memory>

#include "allocation_counter.h"
#include "case/labels.h"
#include "case/program.h"
#include "case/reset.h"
#include "engine/error_analysis.h"
#include "engine/run_driver.h"
#include "largest_case.h"
#include "test_dictionary.h"

namespace {

using namespace casemodel;

// Labels are initialised, the test dictionary loaded and the case reset, leaving an empty case for
// the caller to fill.
std::unique_ptr<Program> NewProgram() {
  auto program = std::make_unique<Program>();
  Output_Init(program->labels, program->log);
  testsupport::LoadTestDictionary(program->dictionary);
  ResetCase(*program);
  return program;
}

// Unlike NewProgram, this leaves the dictionary load and the reset to MakeLargestCase, which does
// both.
std::unique_ptr<Program> LargestCase() {
  auto program = std::make_unique<Program>();
  Output_Init(program->labels, program->log);
  bench::MakeLargestCase(*program);
  return program;
}

// A single segment that is its own outlet, in group 1, fed by one monitored inflow with no
// channels, using the largest case's options.
std::unique_ptr<Program> OneSegmentCase() {
  auto program = NewProgram();
  CaseData& d = program->caseData;
  d.Nseg = 1;
  d.Ntrib = 1;
  d.Npipe = 0;
  bench::SetCaseOptions(d);
  bench::FillSegment(d.segments[1], 1);
  d.segments[1].outflowSegment = 0;
  d.segments[1].segmentGroup = 1;
  bench::FillTributary(d.tributaries[1], 1, 1, MonitoredInflow);
  return program;
}

// A checked run first, so that the unchecked solutions start from prepared inputs.
bool Prepare(benchmark::State& state, Program& program) {
  engine::RunModel(program);
  // Both the error flag and resultsValid must be clean; a run that sets no error but leaves
  // resultsValid other than 1 also skips.
  if (program.log.errorFlag != 0 || program.resultsValid != 1) {
    state.SkipWithError(("the case does not solve: " + program.log.messageText).c_str());
    return false;
  }
  return true;
}

using CaseFactory = std::unique_ptr<Program> (*)();

void BM_SolveModel(benchmark::State& state, CaseFactory makeCase) {
  auto program = makeCase();
  if (!Prepare(state, *program)) return;
  // Messages are switched off only after the preparing run. BM_RunModel leaves them on.
  program->log.messagesOn = 0;
  for (auto _ : state) {
    engine::SolveModel(*program);
    // Reading segment 1's predicted total P keeps the solution from being optimised away.
    benchmark::DoNotOptimize(program->results.predicted[1][TotalPConc]);
  }
}

void BM_RunModel(benchmark::State& state, CaseFactory makeCase) {
  auto program = makeCase();
  if (!Prepare(state, *program)) return;
  for (auto _ : state) {
    engine::RunModel(*program);
    benchmark::DoNotOptimize(program->results.predictedVariance[1][TotalPConc]);
  }
  // The input and output counts come from the last run and give the size of the error analysis
  // behind the timing.
  state.counters["inputs"] = program->results.Ninputs;
  state.counters["outputs"] = program->results.Noutputs;
}

void BM_RunErrorAnalysis(benchmark::State& state, CaseFactory makeCase) {
  auto program = makeCase();
  if (!Prepare(state, *program)) return;
  program->log.messagesOn = 0;
  long allocated = 0;
  for (auto _ : state) {
    // Counting before and after each call attributes only the analysis's own allocations.
    // kAvgIterations then divides the total by the iteration count, so 120 allocations over 40
    // iterations reports 3.
    const long before = bench::AllocationCount();
    engine::RunErrorAnalysis(*program);
    allocated += bench::AllocationCount() - before;
  }
  state.counters["allocations_per_analysis"] =
      benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
  // The error flag is checked only once, after the loop.
  if (program->log.errorFlag != 0) state.SkipWithError("a rerun failed");
}

// Each benchmark is registered once per case factory, and its name gets the suffix one_segment or
// largest.
BENCHMARK_CAPTURE(BM_SolveModel, one_segment, OneSegmentCase)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SolveModel, largest, LargestCase)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RunModel, one_segment, OneSegmentCase)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunModel, largest, LargestCase)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunErrorAnalysis, one_segment, OneSegmentCase)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunErrorAnalysis, largest, LargestCase)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
