// The engine's cost: one unchecked solution (SolveModel) and one checked run with
// the error analysis over every input (RunModel), on the largest case the limits
// allow and on a one-segment case. The error analysis also reports how many heap
// allocations one analysis makes (its rerun loop should make none).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "allocation_counter.h"
#include "case/labels.h"
#include "case/program.h"
#include "case/reset.h"
#include "engine/error_analysis.h"
#include "engine/run_driver.h"
#include "test_dictionary.h"

namespace {

using namespace casemodel;

std::unique_ptr<Program> NewProgram() {
  auto program = std::make_unique<Program>();
  Output_Init(program->labels, program->log);
  testsupport::LoadTestDictionary(program->dictionary);
  ResetCase(*program);
  return program;
}

void SetOptions(CaseData& d) {
  d.modelOptions[ConservativeOption] = 1;
  d.modelOptions[PhosphorusOption] = 1;    // second order, decay with overflow rate
  d.modelOptions[NitrogenOption] = 1;      // second order, decay with overflow rate
  d.modelOptions[ChlorophyllOption] = 1;
  d.modelOptions[TransparencyOption] = 1;
  d.modelOptions[DispersionOption] = 1;
  d.modelOptions[PhosphorusCalibrationOption] = CalibrateDecayRates;
  d.modelOptions[NitrogenCalibrationOption] = CalibrateDecayRates;
  d.modelOptions[ErrorAnalysisOption] = AllInputs;
  d.modelOptions[AvailabilityOption] = 0;
  d.modelOptions[BalanceTablesOption] = ObservedWhereAvailable;
  d.globalInputs[AveragingPeriod] = {1, 0};
  d.globalInputs[PrecipitationDepth] = {0.8f, 0.2f};
  d.globalInputs[EvaporationDepth] = {0.6f, 0.2f};
  d.atmosLoads[ConservativeSubstance] = {5, 0.5f};
  d.atmosLoads[TotalP] = {30, 0.5f};
  d.atmosLoads[TotalN] = {1000, 0.5f};
  d.atmosLoads[OrthoP] = {15, 0.5f};
  d.atmosLoads[InorganicN] = {500, 0.5f};
}

void FillSegment(Segment& seg, int s) {
  seg.name = "Segment " + std::to_string(s);
  seg.surfaceArea = 2.0f + static_cast<float>(s % 5);
  seg.meanDepth = 4.0f + static_cast<float>(s % 7);
  seg.length = 1.5f + static_cast<float>(s % 3);
  seg.mixedLayerDepth = {3.5f, 0.1f};
  seg.hypolimneticThickness = {2, 0.1f};
  seg.nonAlgalTurbidity = {0.6f, 0.1f};
  seg.internalLoads[TotalP] = {0.2f, 0.3f};
  seg.observed[ConservativeConc] = {40, 0.1f};
  seg.observed[TotalPConc] = {60, 0.1f};
  seg.observed[TotalNConc] = {900, 0.1f};
  seg.observed[ChlorophyllA] = {15, 0.1f};
  seg.observed[SecchiDepth] = {1.2f, 0.1f};
  seg.observed[OrganicN] = {500, 0.1f};
  seg.observed[TotalPMinusOrthoP] = {35, 0.1f};
  for (int k = 1; k <= 9; ++k) seg.calibrationFactors[k] = {1, 0.05f};
}

void FillTributary(Tributary& trib, int t, int segment, int type) {
  trib.name = "Trib " + std::to_string(t);
  trib.tribSegment = static_cast<Int>(segment);
  trib.tribType = static_cast<Int>(type);
  trib.drainageArea = 20;
  // A non-point tributary's flow comes from its land uses; withdrawals are small.
  const float flow = type == NonPointInflow ? 0.0f : type == ReservoirOutflow ? 0.2f : 4.0f;
  trib.flow = {flow, 0.1f};
  const float conc[] = {0, 50, 120, 1500, 40, 700};
  for (int j = 1; j <= 5; ++j) trib.inflowConc[j] = {conc[j], 0.15f};
  for (int u = 1; u <= LandUseCount; ++u) trib.landUseAreas[u] = 2.5f;
}

void FillLandUses(CaseData& d) {
  for (int u = 1; u <= LandUseCount; ++u) {
    LandUse& use = d.landUses[u];
    use.name = "Use " + std::to_string(u);
    use.runoff = {0.3f, 0.2f};
    const float conc[] = {0, 20, 80, 1200, 30, 600};
    for (int j = 1; j <= 5; ++j) use.exportConc[j] = {conc[j], 0.3f};
  }
}

// 50 segments in a binary tree draining to segment 1, in 5 groups; 100
// tributaries cycling through the five types; 10 channels linking branches.
std::unique_ptr<Program> LargestCase() {
  auto program = NewProgram();
  CaseData& d = program->caseData;
  d.Nseg = MaxSegments;
  d.Ntrib = MaxTributaries;
  d.Npipe = MaxChannels;
  SetOptions(d);
  FillLandUses(d);
  for (int s = 1; s <= d.Nseg; ++s) {
    Segment& seg = d.segments[s];
    FillSegment(seg, s);
    seg.outflowSegment = static_cast<Int>(s / 2);
    seg.segmentGroup = static_cast<Int>(1 + (s - 1) / 10);
  }
  for (int t = 1; t <= d.Ntrib; ++t) {
    const int type = 1 + (t - 1) % 5;
    // Boundaries sit at the outlet; the rest spread over the leaves and branches.
    const int segment = type == DownstreamBoundary ? 1 : 1 + (t * 7) % d.Nseg;
    FillTributary(d.tributaries[t], t, segment, type);
  }
  for (int c = 1; c <= d.Npipe; ++c) {
    Channel& channel = d.channels[c];
    channel.name = "Channel " + std::to_string(c);
    channel.fromSegment = static_cast<Int>(40 + c);
    channel.toSegment = static_cast<Int>(20 + c);
    channel.advectiveFlow = {0.1f, 0.2f};
    channel.exchangeFlow = {0.5f, 0.2f};
  }
  return program;
}

std::unique_ptr<Program> OneSegmentCase() {
  auto program = NewProgram();
  CaseData& d = program->caseData;
  d.Nseg = 1;
  d.Ntrib = 1;
  d.Npipe = 0;
  SetOptions(d);
  FillSegment(d.segments[1], 1);
  d.segments[1].outflowSegment = 0;
  d.segments[1].segmentGroup = 1;
  FillTributary(d.tributaries[1], 1, 1, MonitoredInflow);
  return program;
}

// A checked run first, so that the unchecked solutions start from prepared inputs.
bool Prepare(benchmark::State& state, Program& program) {
  engine::RunModel(program);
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
  program->log.messagesOn = 0;
  for (auto _ : state) {
    engine::SolveModel(*program);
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
  state.counters["inputs"] = program->results.Ninputs;
  state.counters["outputs"] = program->results.Noutputs;
}

void BM_RunErrorAnalysis(benchmark::State& state, CaseFactory makeCase) {
  auto program = makeCase();
  if (!Prepare(state, *program)) return;
  program->log.messagesOn = 0;
  long allocated = 0;
  for (auto _ : state) {
    const long before = bench::AllocationCount();
    engine::RunErrorAnalysis(*program);
    allocated += bench::AllocationCount() - before;
  }
  state.counters["allocations_per_analysis"] =
      benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
  if (program->log.errorFlag != 0) state.SkipWithError("a rerun failed");
}

BENCHMARK_CAPTURE(BM_SolveModel, one_segment, OneSegmentCase)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SolveModel, largest, LargestCase)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RunModel, one_segment, OneSegmentCase)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunModel, largest, LargestCase)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunErrorAnalysis, one_segment, OneSegmentCase)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunErrorAnalysis, largest, LargestCase)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
