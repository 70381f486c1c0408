// The calibration's cost: a by-segment fit of total P on a chain of ten segments,
// from factors 1 to observations the model made with factors between 0.6 and 2.0.
// Reports the model solutions of one fit and the heap allocations made inside the
// objective (each evaluation is one solution; none should allocate).

#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <string>

#include "allocation_counter.h"
#include "case/labels.h"
#include "case/program.h"
#include "case/reset.h"
#include "engine/run_driver.h"
#include "studies/calibration.h"
#include "studies/objective.h"
#include "studies/optimizer.h"
#include "test_dictionary.h"

namespace {

using namespace casemodel;

constexpr int Segments = 10;

// The factor rises linearly from 0.6 at s=1 to 2.0 at s=10; for example, s=4 gives 0.6+1.4*3/9 ≈
// 1.067.
Real TrueFactor(int s) { return 0.6f + 1.4f * static_cast<Real>(s - 1) / (Segments - 1); }

// Ten segments draining one into the next, every second one fed by a tributary.
std::unique_ptr<Program> ChainCase() {
  auto program = std::make_unique<Program>();
  Output_Init(program->labels, program->log);
  testsupport::LoadTestDictionary(program->dictionary);
  ResetCase(*program);
  CaseData& d = program->caseData;
  d.Nseg = Segments;
  d.Ntrib = Segments / 2;
  d.modelOptions[ConservativeOption] = 0;
  d.modelOptions[PhosphorusOption] = 1;
  d.modelOptions[NitrogenOption] = 1;
  d.modelOptions[DispersionOption] = 0;
  d.modelOptions[PhosphorusCalibrationOption] = CalibrateDecayRates;
  // With no error analysis, each RunModel here is a single solution.
  d.modelOptions[ErrorAnalysisOption] = NoErrorAnalysis;
  d.globalInputs[AveragingPeriod] = {1, 0};
  d.globalInputs[PrecipitationDepth] = {0.8f, 0.2f};
  d.globalInputs[EvaporationDepth] = {0.6f, 0.2f};
  d.atmosLoads[TotalP] = {30, 0.5f};
  d.atmosLoads[TotalN] = {1000, 0.5f};
  for (int s = 1; s <= Segments; ++s) {
    Segment& seg = d.segments[s];
    seg.name = "Segment " + std::to_string(s);
    // Each segment drains into the next one, and segment 10 has outflow 0, making it the outlet.
    seg.outflowSegment = static_cast<Int>(s < Segments ? s + 1 : 0);
    // Groups of three: segments 1-3, 4-6 and 7-9, with segment 10 alone in group 4.
    seg.segmentGroup = static_cast<Int>(1 + (s - 1) / 3);
    seg.surfaceArea = 8.0f + static_cast<float>(s);
    seg.meanDepth = 4.0f + static_cast<float>(s % 4);
    seg.length = 3;
    seg.mixedLayerDepth = {3.5f, 0.1f};
    seg.hypolimneticThickness = {2, 0.1f};
    seg.nonAlgalTurbidity = {0.6f, 0.1f};
    for (int k = 1; k <= 9; ++k) seg.calibrationFactors[k] = {1, 0.05f};
  }
  for (int t = 1; t <= d.Ntrib; ++t) {
    Tributary& trib = d.tributaries[t];
    trib.name = "Trib " + std::to_string(t);
    // Tributary t feeds segment 2t-1, so the five tributaries enter segments 1, 3, 5, 7 and 9.
    trib.tribSegment = static_cast<Int>(2 * t - 1);
    trib.tribType = MonitoredInflow;
    trib.flow = {20, 0.1f};
    trib.inflowConc[TotalP] = {100, 0.1f};
    trib.inflowConc[TotalN] = {1200, 0.1f};
    trib.inflowConc[OrthoP] = {40, 0.1f};
    trib.inflowConc[InorganicN] = {600, 0.1f};
  }
  // The true factors are set, the model is run, and its predictions become the observations.
  // Factors equal to TrueFactor therefore reproduce the observations exactly, which gives the fit
  // a known target.
  for (int s = 1; s <= Segments; ++s) d.segments[s].calibrationFactors[TotalPFactor].mean = TrueFactor(s);
  engine::RunModel(*program);
  for (int s = 1; s <= Segments; ++s)
    d.segments[s].observed[TotalPConc] = {program->results.predicted[s][TotalPConc], 0.1f};
  return program;
}

// The model objective, counting its evaluations and the allocations inside them.
struct Counting final : studies::Objective {
  explicit Counting(Program& program) : model(program) {}
  // Only the model evaluation sits between the two counts, so the optimiser's own allocations are
  // not counted.
  double Evaluate(std::span<Real> x) override {
    const long before = bench::AllocationCount();
    const double f = model.Evaluate(x);
    allocations += bench::AllocationCount() - before;
    ++evaluations;
    return f;
  }
  // Evaluations and allocations add up across all fits; the counters below divide them per fit.
  studies::ModelObjective model;
  long evaluations = 0;
  long allocations = 0;
};

void BM_SegmentCalibration(benchmark::State& state) {
  auto program = ChainCase();
  CaseData& d = program->caseData;
  studies::CalibrationChoices choices;
  choices.variables[TotalPConc] = true;
  for (int s = 1; s <= Segments; ++s) choices.segments[s] = true;
  Counting objective(*program);
  long fits = 0;
  for (auto _ : state) {
    // Untimed reset: the factors go back to 1, a run refreshes the results, and the progress text
    // is cleared. This way every fit starts from the same state.
    state.PauseTiming();
    for (int s = 1; s <= Segments; ++s) d.segments[s].calibrationFactors[TotalPFactor].mean = 1;
    engine::RunModel(*program);
    studies::Calibration(*program).progressText.clear();
    state.ResumeTiming();
    // Only the fit's preparation, the header and the optimisation are timed.
    studies::PrepareSegmentFit(*program, choices, TotalPConc, 0);
    studies::WriteCalibrationHeader(*program);
    studies::Optimize(*program, objective);
    ++fits;
  }
  // resultsValid is checked only after the last fit.
  if (program->resultsValid != 1) state.SkipWithError("the fit's final solution failed");
  // Every evaluation and the optimiser's closing solution.
  state.counters["solutions_per_fit"] = static_cast<double>(objective.evaluations + fits) / static_cast<double>(fits);
  state.counters["allocations_in_objective"] =
      benchmark::Counter(static_cast<double>(objective.allocations), benchmark::Counter::kAvgIterations);
  // These are the last fit's factors, to be compared with TrueFactor's 0.6 for segment 1 and 2.0
  // for segment 10.
  state.counters["factor_1"] = d.segments[1].calibrationFactors[TotalPFactor].mean;
  state.counters["factor_10"] = d.segments[Segments].calibrationFactors[TotalPFactor].mean;
}

BENCHMARK(BM_SegmentCalibration)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
