// The metamodel batch: 24 load-response studies, each eleven solutions with the error
// analysis and one checked run, its listing delivered into the output workbook and its
// rows collected on "MetaModels". On the default case and on the largest case the
// limits allow (50 segments, 100 tributaries, 10 channels), with the distinct studies
// computed on 1 thread and on all the machine has (the argument; 0: all). The chart
// pictures are the window's and are not drawn here.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "case/case_file.h"
#include "case/labels.h"
#include "case/program.h"
#include "case/reset.h"
#include "engine/run_driver.h"
#include "studies/batch_compute.h"
#include "studies/load_response.h"
#include "studies/metamodels.h"
#include "test_dictionary.h"
#include "workbook/key_sheet.h"
#include "workbook/link.h"

namespace {

using namespace casemodel;

// 50 segments in a binary tree draining to segment 1; 100 tributaries cycling through
// the five types (boundaries at the outlet); 10 channels linking branches.
void BuildLargestCase(CaseData& d) {
  d.title = "Largest case";
  d.Nseg = MaxSegments;
  d.Ntrib = MaxTributaries;
  d.Npipe = MaxChannels;
  for (int o : {ConservativeOption, PhosphorusOption, NitrogenOption, ChlorophyllOption, TransparencyOption,
                DispersionOption}) {
    d.modelOptions[o] = 1;
  }
  d.modelOptions[ErrorAnalysisOption] = AllInputs;
  d.globalInputs[AveragingPeriod] = {1, 0};
  d.globalInputs[PrecipitationDepth] = {0.8f, 0.2f};
  d.globalInputs[EvaporationDepth] = {0.6f, 0.2f};
  const float atmos[] = {0, 5, 30, 1000, 15, 500};
  for (int j = 1; j <= 5; ++j) d.atmosLoads[j] = {atmos[j], 0.5f};
  for (int u = 1; u <= LandUseCount; ++u) {
    LandUse& use = d.landUses[u];
    use.name = "Use " + std::to_string(u);
    use.runoff = {0.3f, 0.2f};
    const float conc[] = {0, 20, 80, 1200, 30, 600};
    for (int j = 1; j <= 5; ++j) use.exportConc[j] = {conc[j], 0.3f};
  }
  for (int s = 1; s <= d.Nseg; ++s) {
    Segment& seg = d.segments[s];
    seg.name = "Segment " + std::to_string(s);
    seg.outflowSegment = static_cast<Int>(s / 2);
    seg.segmentGroup = static_cast<Int>(1 + (s - 1) / 10);
    seg.surfaceArea = 2.0f + static_cast<float>(s % 5);
    seg.meanDepth = 4.0f + static_cast<float>(s % 7);
    seg.length = 1.5f + static_cast<float>(s % 3);
    seg.mixedLayerDepth = {3.5f, 0.1f};
    seg.hypolimneticThickness = {2, 0.1f};
    seg.nonAlgalTurbidity = {0.6f, 0.1f};
    seg.internalLoads[TotalP] = {0.2f, 0.3f};
    const float observed[] = {0, 40, 60, 900, 15, 1.2f, 500, 35};
    for (int v = 1; v <= 7; ++v) seg.observed[v] = {observed[v], 0.1f};
    for (int k = 1; k <= 9; ++k) seg.calibrationFactors[k] = {1, 0.05f};
  }
  for (int t = 1; t <= d.Ntrib; ++t) {
    Tributary& trib = d.tributaries[t];
    const int type = 1 + (t - 1) % 5;
    trib.name = "Trib " + std::to_string(t);
    trib.tribType = static_cast<Int>(type);
    trib.tribSegment = static_cast<Int>(type == DownstreamBoundary ? 1 : 1 + (t * 7) % d.Nseg);
    trib.drainageArea = 20;
    // A non-point tributary's flow comes from its land uses; withdrawals are small.
    const float flow = type == NonPointInflow ? 0.0f : type == ReservoirOutflow ? 0.2f : 4.0f;
    trib.flow = {flow, 0.1f};
    const float conc[] = {0, 50, 120, 1500, 40, 700};
    for (int j = 1; j <= 5; ++j) trib.inflowConc[j] = {conc[j], 0.15f};
    for (int u = 1; u <= LandUseCount; ++u) trib.landUseAreas[u] = 2.5f;
  }
  for (int c = 1; c <= d.Npipe; ++c) {
    Channel& channel = d.channels[c];
    channel.name = "Channel " + std::to_string(c);
    channel.fromSegment = static_cast<Int>(40 + c);
    channel.toSegment = static_cast<Int>(20 + c);
    channel.advectiveFlow = {0.1f, 0.2f};
    channel.exchangeFlow = {0.5f, 0.2f};
  }
}

using CaseMaker = bool (*)(Program&);

// The installed default case with the template's own dictionary, as start-up reads it.
bool DefaultCase(Program& program) {
  workbook::ReadKeySheet(program);
  if (program.log.errorFlag != 0) return false;
  ResetCase(program);
  readlvc(program, std::string(LIMNOVA_PROGRAM_DIR) + "/Default.lvc");
  return program.log.errorFlag == 0;
}

bool LargestCase(Program& program) {
  testsupport::LoadTestDictionary(program.dictionary);
  ResetCase(program);
  BuildLargestCase(program.caseData);
  program.run.caseFile = "largest.lvc";
  return true;
}

// The batch as the window starts it: all tributaries, the whole water body, 0.2 to 2.0,
// every listing into the output workbook, which starts empty for each batch.
void BM_MetamodelBatch(benchmark::State& state, CaseMaker make) {
  auto program = std::make_unique<Program>();
  Output_Init(program->labels, program->log);
  program->run.rootDirectory = std::string(LIMNOVA_PROGRAM_DIR) + "/";
  workbook::CreateExcel(*program);
  workbook::LoadExcel(*program);
  if (program->log.errorFlag != 0 || !make(*program)) {
    state.SkipWithError("the template or the case does not load");
    return;
  }
  program->caseData.modelOptions[OutputDestinationOption] = ExcelWorkbook;
  engine::RunModel(*program);
  if (program->log.errorFlag != 0 || program->resultsValid != 1) {
    state.SkipWithError(("the case does not solve: " + program->log.messageText).c_str());
    return;
  }

  studies::ResponseChoices choices;
  choices.segment = program->caseData.Nseg + 1;
  choices.low = 0.2f;
  choices.high = 2.0f;
  const auto study = [&](const studies::ResponseChoices& run, studies::ComputedStudy* computed) {
    return studies::RunResponseStudy(*program, run, {}, {}, studies::StudyCaller::Metamodels, computed);
  };
  studies::BatchOptions options;
  options.threads = state.range(0) > 0 ? static_cast<int>(state.range(0)) : studies::BatchThreads();
  int blocks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    workbook::EmptyOutputWorkbook(*program);
    state.ResumeTiming();
    blocks = studies::RunMetamodels(*program, choices, [] { return true; }, study, options).blocksCollected;
  }
  if (blocks != 24) state.SkipWithError(("collected " + std::to_string(blocks) + " of 24 blocks").c_str());
  state.counters["segments"] = program->caseData.Nseg;
  state.counters["tributaries"] = program->caseData.Ntrib;
  state.counters["inputs"] = program->results.Ninputs;
  state.counters["threads"] = options.threads;
  state.counters["per_study"] = benchmark::Counter(24, benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(BM_MetamodelBatch, default_case, DefaultCase)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MetamodelBatch, largest_case, LargestCase)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
