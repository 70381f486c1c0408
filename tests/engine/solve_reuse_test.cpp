// The engine's reuse of earlier work: reused results are those a program without
// any records computes, bit for bit, and a changed input is never missed.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "case/case_file.h"
#include "case/program.h"
#include "engine/diagnostics.h"
#include "engine/run_driver.h"
#include "test_program.h"

namespace {

using namespace casemodel;
using testsupport::TestProgram;

// One segment whose observed diagnostics all have a value.
void FillSegment(Program& p) {
  Segment& seg = p.caseData.segments[1];
  const float observed[] = {0, 40, 30, 700, 12, 1.4f, 450, 18, 25, 3, 22};
  for (int v = 1; v <= CompositeNutrient; ++v) seg.observed[v].mean = observed[v];
  p.results.workTurbidity[1].mean = 0.4f;
  p.results.workMixedDepth[1].mean = 3.5f;
  p.caseData.coefficients[ChlTemporalCv].mean = 0.62f;
  for (int v = 1; v <= CompositeNutrient; ++v) p.results.predicted[1][v] = observed[v] * 1.5f;
}

std::vector<std::uint32_t> Bits(const engine::DiagnosticVector& x) {
  std::vector<std::uint32_t> bits;
  for (Real value : x) bits.push_back(std::bit_cast<std::uint32_t>(value));
  return bits;
}

TEST(ObservedDiagnosticsReuse, EveryInputIsPartOfTheComparison) {
  struct Change {
    const char* what;
    std::function<void(Program&)> apply;
  };
  std::vector<Change> changes = {
      {"turbidity", [](Program& p) { p.results.workTurbidity[1].mean = 0.41f; }},
      {"mixed depth", [](Program& p) { p.results.workMixedDepth[1].mean = 3.6f; }},
      {"chl-a temporal CV", [](Program& p) { p.caseData.coefficients[ChlTemporalCv].mean = 0.5f; }},
  };
  for (int v = 1; v <= CompositeNutrient; ++v) {
    changes.push_back({"observed mean", [v](Program& p) {
                         Real& mean = p.caseData.segments[1].observed[v].mean;
                         mean = mean * 1.03f;
                       }});
  }
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const Change& c = changes[i];
    SCOPED_TRACE(std::string(c.what) + " (" + std::to_string(i) + ")");
    TestProgram tp;
    FillSegment(*tp);
    engine::DeriveSegmentDiagnostics(*tp, 1);
    // A spoiled record shows when it is used.
    tp->solveReuse.observedDiagnostics[1].observed[ChlSecchi] = -1;
    EXPECT_EQ(engine::DeriveSegmentDiagnostics(*tp, 1).observed[ChlSecchi], -1);

    c.apply(*tp);
    TestProgram fresh;
    FillSegment(*fresh);
    c.apply(*fresh);
    const auto reused = engine::DeriveSegmentDiagnostics(*tp, 1);
    const auto computed = engine::DeriveSegmentDiagnostics(*fresh, 1);
    EXPECT_EQ(Bits(reused.observed), Bits(computed.observed));
    EXPECT_EQ(Bits(reused.predicted), Bits(computed.predicted));
  }
}

std::string Fixture(const std::string& name) { return std::string(LIMNOVA_TEST_DATA) + "/" + name; }

// What a checked run of the present case computes, as bit patterns.
std::vector<std::uint32_t> RunResults(const Program& p) {
  std::vector<std::uint32_t> bits;
  const auto add = [&bits](Real value) { bits.push_back(std::bit_cast<std::uint32_t>(value)); };
  const int n = p.caseData.Nseg;
  for (int s = 1; s <= n + 1; ++s) {
    for (int v = 1; v <= MaxVariables; ++v) {
      add(p.results.predicted[s][v]);
      add(p.results.predictedVariance[s][v]);
      add(p.caseData.segments[s].observed[v].mean);
      add(p.caseData.segments[s].observed[v].cv);
    }
  }
  for (int s = 1; s <= n; ++s) {
    add(p.results.outflow[s]);
    add(p.results.inflow[s]);
  }
  // The balance of a substance that is not modelled keeps an earlier case's values.
  for (int q = WaterFlow; q <= NitrogenLoad; ++q) {
    if (q > WaterFlow && p.caseData.modelOptions[q - 1] <= 0) continue;
    for (int t = 1; t <= p.labels.Nterms; ++t) {
      add(p.results.overallBalance[q][t]);
      add(p.results.overallBalanceVariance[q][t]);
    }
  }
  return bits;
}

void ReadAndRun(Program& p, const std::string& file) {
  readlvc(p, Fixture(file));
  ASSERT_EQ(p.log.errorFlag, 0) << file;
  engine::RunModel(p);
  ASSERT_EQ(p.resultsValid, 1) << file << ": " << p.log.messageText;
}

// A run after another case, or after the same case, meets records of that run;
// its results are those of a program that never ran anything.
TEST(SolveReuse, RunsDoNotDependOnTheRecordsOfEarlierRuns) {
  const std::vector<std::string> cases = {"engine/one_segment.lvc", "engine/two_segments.lvc", "listings/chain.lvc",
                                          "../../data/Default.lvc"};
  for (const std::string& before : cases) {
    for (const std::string& after : cases) {
      SCOPED_TRACE(before + " then " + after);
      TestProgram warm;
      ReadAndRun(*warm, before);
      ReadAndRun(*warm, after);
      TestProgram fresh;
      ReadAndRun(*fresh, after);
      EXPECT_EQ(RunResults(*warm), RunResults(*fresh));
      EXPECT_EQ(warm->log.messageText, fresh->log.messageText);
    }
  }
}

}  // namespace
