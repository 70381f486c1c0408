// CopySheetToOutput and the formatted-text export of a 1,000-row listing sheet, as a
// listing's delivery to the text window does them.

#include <benchmark/benchmark.h>

#include <string>

#include "case/program.h"
#include "sheets/text_export.h"
#include "workbook/delivery.h"
#include "workbook/link.h"

static void BM_CopySheetToOutputAndTextExport(benchmark::State& state) {
  casemodel::Program program;
  program.run.rootDirectory = std::string(LIMNOVA_PROGRAM_DIR) + "/";
  workbook::CreateExcel(program);
  workbook::LoadExcel(program);
  // The benchmark skips if loading set the error flag or "Diagnostics" could not be started. The
  // rows are filled before timing, so only the copy and export are measured.
  if (program.log.errorFlag || !workbook::StartSheet(program, "Diagnostics")) {
    state.SkipWithError("no template");
    return;
  }
  auto sheet = workbook::Link(program).currentSheet;
  const int rows = static_cast<int>(state.range(0));
  for (int r = 0; r < rows; ++r) {
    // Row r sits r rows below A4. Column A holds the label and offsets 1..8 (B..I) hold numbers;
    // for example, r=0, c=1 puts 1.0 in B4.
    sheets::Range row = sheet->Range("A4").Offset(r, 0);
    row.SetValue("Segment " + std::to_string(r + 1));
    for (int c = 1; c <= 8; ++c) {
      row.Offset(0, c).SetValue(r * 1.234 + c);
      // Odd columns get "0.00" and even columns get "0.0%", so the export has to format both
      // kinds.
      row.Offset(0, c).SetNumberFormat(c % 2 ? "0.00" : "0.0%");
    }
  }
  for (auto _ : state) {
    workbook::CopySheetToOutput(program, "Diagnostics");
    // The output sheet is read from the link after each copy rather than once before the loop.
    std::string text = sheets::FormattedText(*workbook::Link(program).outputSheet);
    benchmark::DoNotOptimize(text);
  }
}
// The argument is the row count read through state.range(0).
BENCHMARK(BM_CopySheetToOutputAndTextExport)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
