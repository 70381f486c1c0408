// The listings' cost on the largest case the limits allow (50 segments, 100 tributaries,
// 10 channels): each of the seven listings written into its template sheet, then that
// sheet's copy into the output workbook and its formatted-text export, the two steps of
// every delivery. Each should stay well under 50 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "case/labels.h"
#include "case/program.h"
#include "case/reset.h"
#include "engine/run_driver.h"
#include "listings/case_data.h"
#include "listings/hydraulics.h"
#include "listings/overall_balances.h"
#include "listings/segment_balances.h"
#include "listings/segment_network.h"
#include "listings/summary_balances.h"
#include "listings/verify.h"
#include "sheets/text_export.h"
#include "test_dictionary.h"
#include "workbook/delivery.h"
#include "workbook/link.h"

namespace {

using namespace casemodel;

void FillCaseOptions(CaseData& d) {
  d.title = "Largest case";
  d.modelOptions[ConservativeOption] = 1;
  d.modelOptions[PhosphorusOption] = 1;
  d.modelOptions[NitrogenOption] = 1;
  d.modelOptions[ChlorophyllOption] = 1;
  d.modelOptions[TransparencyOption] = 1;
  d.modelOptions[DispersionOption] = 1;
  d.modelOptions[ErrorAnalysisOption] = AllInputs;
  d.modelOptions[BalanceTablesOption] = ObservedWhereAvailable;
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
}

// 50 segments in a binary tree draining to segment 1, with observed values and an
// internal load; 100 tributaries cycling through the five types (boundaries at the
// outlet); 10 channels linking branches.
void BuildLargestCase(CaseData& d) {
  d.Nseg = MaxSegments;
  d.Ntrib = MaxTributaries;
  d.Npipe = MaxChannels;
  FillCaseOptions(d);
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

// The program as start-up leaves it, linked to the installed template, with the
// largest case run. Null (and the benchmark skipped) when any step fails.
std::unique_ptr<Program> LargestRunCase(benchmark::State& state) {
  auto program = std::make_unique<Program>();
  Output_Init(program->labels, program->log);
  testsupport::LoadTestDictionary(program->dictionary);
  program->run.rootDirectory = std::string(LIMNOVA_PROGRAM_DIR) + "/";
  workbook::CreateExcel(*program);
  workbook::LoadExcel(*program);
  if (program->log.errorFlag != 0) {
    state.SkipWithError("the template does not load");
    return nullptr;
  }
  ResetCase(*program);
  BuildLargestCase(program->caseData);
  program->run.caseFile = "largest.lvc";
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
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
