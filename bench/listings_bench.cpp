// The listings' cost on the largest case the limits allow (50 segments, 100 tributaries,
// 10 channels): each of the seven listings written into its template sheet, then that
// sheet's copy into the output workbook and its formatted-text export, the two steps of
// every delivery. Each should stay well under 50 ms. Then Save Output of the workbook
// All to Workbook fills, and the read-back check alone that the save makes of its archive.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "case/labels.h"
#include "case/program.h"
#include "engine/run_driver.h"
#include "largest_case.h"
#include "listings/case_data.h"
#include "listings/hydraulics.h"
#include "listings/list_all.h"
#include "listings/overall_balances.h"
#include "listings/segment_balances.h"
#include "listings/segment_network.h"
#include "listings/summary_balances.h"
#include "listings/verify.h"
#include "sheets/text_export.h"
#include "sheets/xlsx_check.h"
#include "studies/calibration_listing.h"
#include "workbook/delivery.h"
#include "workbook/link.h"
#include "workbook/output_destination.h"

namespace {

using namespace casemodel;

// The program as start-up leaves it, linked to the installed template, with the
// largest case run. Null (and the benchmark skipped) when any step fails.
std::unique_ptr<Program> LargestRunCase(benchmark::State& state) {
  auto program = std::make_unique<Program>();
  Output_Init(program->labels, program->log);
  program->run.rootDirectory = std::string(LIMNOVA_PROGRAM_DIR) + "/";
  workbook::CreateExcel(*program);
  workbook::LoadExcel(*program);
  if (program->log.errorFlag != 0) {
    state.SkipWithError("the template does not load");
    return nullptr;
  }
  bench::MakeLargestCase(*program);
  engine::RunModel(*program);
  if (program->log.errorFlag != 0 || program->resultsValid != 1) {
    state.SkipWithError(("the case does not solve: " + program->log.messageText).c_str());
    return nullptr;
  }
  return program;
}

using ListingFunction = bool (*)(Program&);

struct ListingCase {
  const char* name;
  ListingFunction listing;
  const char* sheet;
};

const ListingCase kListings[] = {
    {"ListCaseData", listings::ListCaseData, "Case Data"},
    {"ListSegmentNetwork", listings::ListSegmentNetwork, "Segment Network"},
    {"ListHydraulics", listings::ListHydraulics, "Hydraulics"},
    {"ListOverallBalances", listings::ListOverallBalances, "Overall Balances"},
    {"ListSummaryBalances", listings::ListSummaryBalances, "Summary Balances"},
    {"ListSegmentBalances", listings::ListSegmentBalances, "Segment Balances"},
    {"ListVerify", listings::ListVerify, "verify"},
};

int UsedRows(const sheets::Worksheet& sheet) {
  return sheet.CellMap().empty() ? 0 : sheet.CellMap().rbegin()->first.row;
}

void BM_Listing(benchmark::State& state, ListingCase c) {
  auto program = LargestRunCase(state);
  if (!program) return;
  for (auto _ : state) {
    if (!c.listing(*program)) {
      state.SkipWithError("the listing started no sheet");
      return;
    }
  }
  state.counters["rows"] = UsedRows(*workbook::Link(*program).currentSheet);
}

void BM_CopySheetToOutput(benchmark::State& state, ListingCase c) {
  auto program = LargestRunCase(state);
  if (!program) return;
  if (!c.listing(*program)) {
    state.SkipWithError("the listing started no sheet");
    return;
  }
  for (auto _ : state) workbook::CopySheetToOutput(*program, c.sheet);
}

void BM_FormattedText(benchmark::State& state, ListingCase c) {
  auto program = LargestRunCase(state);
  if (!program) return;
  if (!c.listing(*program) || !workbook::CopySheetToOutput(*program, c.sheet)) {
    state.SkipWithError("the listing reached no output sheet");
    return;
  }
  auto sheet = workbook::Link(*program).outputSheet;
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = sheets::FormattedText(*sheet);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// A folder of this process for the saved workbook, removed at the end.
struct SaveFolder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("limnova_save_bench_" + std::to_string(::getpid()));
  SaveFolder() { std::filesystem::create_directories(path); }
  ~SaveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

// The largest case's output workbook after All to Workbook, saved once; null when any step fails.
std::unique_ptr<Program> AllToWorkbook(benchmark::State& state, const std::string& path) {
  auto program = LargestRunCase(state);
  if (!program) return nullptr;
  program->caseData.modelOptions[casemodel::OutputDestinationOption] = casemodel::ExcelWorkbook;
  listings::ListAll(*program, studies::ListCalibrations);
  if (!workbook::SaveOutputWorkbook(*program, path)) {
    state.SkipWithError("Save Output fails");
    return nullptr;
  }
  std::size_t cells = 0;
  for (const auto& sheet : workbook::OutputWorkbook(*program)->Sheets()) cells += sheet->CellMap().size();
  state.counters["sheets"] = workbook::OutputWorkbook(*program)->SheetCount();
  state.counters["cells"] = static_cast<double>(cells);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  return program;
}

// Save Output as the button does it: the archive written, read back and checked, renamed.
void BM_SaveOutput(benchmark::State& state) {
  SaveFolder folder;
  const std::string path = (folder.path / "largest.xlsx").string();
  auto program = AllToWorkbook(state, path);
  if (!program) return;
  for (auto _ : state) {
    if (!workbook::SaveOutputWorkbook(*program, path)) {
      state.SkipWithError("Save Output fails");
      return;
    }
  }
}

// The check alone, on the bytes of that save: what it adds to Save Output.
void BM_SaveOutputCheck(benchmark::State& state) {
  SaveFolder folder;
  const std::string path = (folder.path / "largest.xlsx").string();
  auto program = AllToWorkbook(state, path);
  if (!program) return;
  std::ifstream file(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const auto output = workbook::OutputWorkbook(*program);
  for (auto _ : state) sheets::CheckWrittenXlsx(*output, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  for (const ListingCase& c : kListings) {
    benchmark::RegisterBenchmark((std::string(c.name) + "/largest").c_str(), BM_Listing, c)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("CopySheetToOutput/") + c.sheet).c_str(), BM_CopySheetToOutput, c)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("FormattedText/") + c.sheet).c_str(), BM_FormattedText, c)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("SaveOutput/AllToWorkbook", BM_SaveOutput)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("SaveOutputCheck/AllToWorkbook", BM_SaveOutputCheck)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
