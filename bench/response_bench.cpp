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
#include "engine/analysis_threads.h"
#include "engine/run_driver.h"
#include "largest_case.h"
#include "studies/load_response.h"
#include "studies/metamodels.h"
#include "workbook/key_sheet.h"
#include "workbook/link.h"

namespace {

using namespace casemodel;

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
  bench::MakeLargestCase(program);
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
  const auto study = [&](const studies::ResponseChoices& run, studies::ComputedStudy* computed,
                         studies::StudyFailure& failure) {
    return studies::RunResponseStudy(*program, run, {}, {}, studies::StudyCaller::Metamodels, computed, &failure);
  };
  studies::BatchOptions options;
  options.threads = state.range(0) > 0 ? static_cast<int>(state.range(0)) : engine::EngineThreads();
  int blocks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    workbook::EmptyOutputWorkbook(*program);
    state.ResumeTiming();
    blocks = studies::RunMetamodels(
                 *program, choices, [] { return true; }, study, options)
                 .blocksCollected;
  }
  if (blocks != 24) state.SkipWithError(("collected " + std::to_string(blocks) + " of 24 blocks").c_str());
  state.counters["segments"] = program->caseData.Nseg;
  state.counters["tributaries"] = program->caseData.Ntrib;
  state.counters["inputs"] = program->results.Ninputs;
  state.counters["threads"] = options.threads;
  state.counters["per_study"] =
      benchmark::Counter(24, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(BM_MetamodelBatch, default_case, DefaultCase)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MetamodelBatch, largest_case, LargestCase)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
