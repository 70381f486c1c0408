// One redraw of the plot window on the largest case, 50 segments and the whole water
// body: the sheet data, the chart read again, its picture drawn and encoded, and the
// picture pasted. Offscreen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <string>

#include "case/program.h"
#include "listings/windows/frm_plot.h"
#include "workbook/key_sheet.h"
#include "workbook/link.h"

namespace {

using namespace casemodel;

// Results as a run leaves them, without the run: every segment predicted, every other
// one observed.
void FillLargestCase(Program& program) {
  program.caseData.Nseg = MaxSegments;
  for (int i = 1; i <= MaxSegments + 1; ++i) {
    Segment& segment = program.caseData.segments[i];
    segment.name = i <= MaxSegments ? "Segment " + std::to_string(i) : "Area-Wtd Mean";
    for (int v = 1; v <= MaxVariables; ++v) {
      const float P = 20.0f + 1.5f * static_cast<float>(i) + static_cast<float>(v);
      program.results.predicted[i][v] = P;
      program.results.predictedVariance[i][v] = 0.04f * P * P;
      if (i % 2 == 1) segment.observed[v] = {P * 1.1f, 0.15f};
    }
  }
  program.resultsValid = 1;
}

void BM_PlotRedraw(benchmark::State& state) {
  Program program;
  program.run.rootDirectory = std::string(LIMNOVA_PROGRAM_DIR) + "/";
  workbook::CreateExcel(program);
  workbook::LoadExcel(program);
  workbook::ReadKeySheet(program);
  FillLargestCase(program);
  listings::frmPlot window(program, {});
  window.Load();
  const bool logScale = state.range(0) != 0;
  window.findChild<QCheckBox*>("chkLogScale")->setChecked(logScale);
  for (auto _ : state) {
    if (window.ChartIt(TotalPConc) != listings::ChartResult::Drawn) state.SkipWithError("not drawn");
    benchmark::DoNotOptimize(window.Picture().constBits());
  }
}
BENCHMARK(BM_PlotRedraw)->ArgName("log")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
