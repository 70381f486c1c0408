// Reads arbitrary bytes as a case file and runs every case that reads through CalCon.
// Beyond not crashing: a run that ends valid holds only finite values, in its results,
// its variances and the derived observed diagnostics, and so do the hydraulics and the
// segment balances and their summary sums that the listings recompute from it.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "case/case_file.h"
#include "case/host.h"
#include "case/labels.h"
#include "case/program.h"
#include "case/reset.h"
#include "engine/balance_tables.h"
#include "engine/hydraulics.h"
#include "engine/run_driver.h"
#include "test_dictionary.h"

using namespace casemodel;

namespace {

// Cases larger than this are not run: each uncertain input costs one solution, and a
// small network reaches every branch of the engine at many inputs a second.
constexpr int MostSegments = 6;
constexpr int MostTributaries = 8;

// The program as start-up leaves it, kept from one input to the next (a program is
// large, and allocating one per input would slow the fuzzing down).
struct Fixture {
  NullHost host;
  std::unique_ptr<Program> program = std::make_unique<Program>();
  CaseData emptyCase;
  std::unique_ptr<ModelResults> noResults = std::make_unique<ModelResults>();

  Fixture() {
    program->host = &host;
    Output_Init(program->labels, program->log);
    testsupport::LoadTestDictionary(program->dictionary);
    ResetCase(*program);
    emptyCase = program->caseData;
  }

  // Each input from the same start, so that a crash reproduces from its input alone.
  Program& Fresh() {
    program->caseData = emptyCase;
    program->results = *noResults;
    program->run = RunState{};
    program->log = MessageLog{};
    return *program;
  }
};

Fixture& fixture() {
  static Fixture instance;
  return instance;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

bool Finite(double value) { return std::isfinite(value); }

void CheckValidRunIsFinite(const Program& program) {
  const ModelResults& r = program.results;
  const CaseData& data = program.caseData;
  for (int q = 1; q <= 4; ++q) {
    for (int k = 1; k <= program.labels.Nterms; ++k) {
      Check(Finite(r.overallBalance[q][k]) && Finite(r.overallBalanceVariance[q][k]));
    }
  }
  for (int s = 1; s <= data.Nseg + 1; ++s) {
    Check(Finite(r.outflow[s]) && Finite(r.inflow[s]));
    for (int v = 1; v <= program.dictionary.Nvars; ++v) {
      Check(Finite(r.predicted[s][v]) && Finite(r.predictedVariance[s][v]));
      Check(Finite(data.segments[s].observed[v].mean) && Finite(data.segments[s].observed[v].cv));
    }
  }
}

// As the hydraulics, segment balance, summary balance and verify listings compute them:
// every segment's hydraulics and mixed depth, and every balance those listings show with
// their summary lines and sums, each built, whatever the run's own check settled on.
void CheckListedValuesAreFinite(Program& program) {
  const CaseData& data = program.caseData;
  for (int s = 1; s <= data.Nseg; ++s) {
    const engine::SegmentHydraulics h = engine::ComputeSegmentHydraulics(program, s);
    for (const Real x : {h.width, h.crossSection, h.travelTime, h.overflowRate, h.velocity, h.dispersion,
                         h.numericDispersion, h.dispersiveExchange}) {
      Check(Finite(x));
    }
  }
  for (int s = 1; s <= data.Nseg + 1; ++s) Check(Finite(program.results.workMixedDepth[s].mean));
  Check(engine::NonFiniteListedBalanceMessage(program).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Program& program = fixture().Fresh();
  ReadCaseFileBytes(program, bytes, "/fuzz/input.lvc");
  if (program.log.errorFlag != 0) return 0;
  const CaseData& read = program.caseData;
  if (read.Nseg > MostSegments || read.Ntrib > MostTributaries) return -1;  // not worth keeping

  engine::CalCon(program);
  Check(program.resultsValid == 0 || program.resultsValid == 1);
  if (program.resultsValid == 1) {
    Check(program.log.errorFlag == 0);
    CheckValidRunIsFinite(program);
    CheckListedValuesAreFinite(program);
  }
  return 0;
}
