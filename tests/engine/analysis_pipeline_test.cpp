// The error analysis on worker threads ends exactly where the serial analysis ends:
// the same variances, predictions, log and flags, bit for bit, after a complete
// analysis and after one whose rerun fails.

#include <gtest/gtest.h>

#include <string>

#include "case/engine_state.h"
#include "case/program.h"
#include "engine/analysis_threads.h"
#include "engine/run_driver.h"
#include "engine_cases.h"
#include "test_program.h"

namespace {

using namespace casemodel;
using enginetest::ReadDefaultCase;
using testsupport::TestProgram;

// The one-segment case with phosphorus and nitrogen modelled and a spread on several
// inputs on each side of the evaporation. With 9.8 m of evaporation against 10 hm3/yr
// the outflow is 0.2 hm3/yr, and the rerun that raises the evaporation 3 % turns it
// round: that rerun fails.
void FillOneSegment(Program& p, float evaporation) {
  enginetest::FillOneSegment(p);
  CaseData& d = p.caseData;
  d.modelOptions[PhosphorusOption] = 1;
  d.modelOptions[NitrogenOption] = 1;
  d.globalInputs[EvaporationDepth] = {evaporation, 0.1f};
  d.coefficients[TotalPFactor].cv = 0.45f;
  d.segments[1].observed[TotalPConc] = {80, 0.3f};
  Tributary& trib = d.tributaries[1];
  trib.flow.cv = 0.1f;
  trib.inflowConc[ConservativeSubstance].cv = 0.2f;
  trib.inflowConc[TotalP].cv = 0.2f;
  trib.inflowConc[TotalN] = {1500, 0.2f};
}

enum class Fixture {
  DefaultCase,
  DefaultNoNitrogen,
  DefaultNoPhosphorus,
  DefaultConservativeOnly,
  OneSegment,
  OneSegmentFailing
};

void Build(Program& p, Fixture fixture) {
  switch (fixture) {
    case Fixture::OneSegment: return FillOneSegment(p, 5);
    case Fixture::OneSegmentFailing: return FillOneSegment(p, 9.8f);
    default: break;
  }
  ReadDefaultCase(p);
  if (fixture == Fixture::DefaultNoNitrogen || fixture == Fixture::DefaultConservativeOnly) {
    p.caseData.modelOptions[NitrogenOption] = 0;
  }
  if (fixture == Fixture::DefaultNoPhosphorus || fixture == Fixture::DefaultConservativeOnly) {
    p.caseData.modelOptions[PhosphorusOption] = 0;
  }
}

// Two runs of the fixture from the same start, then a second run on each, which starts
// from what the first one left.
void RunTwice(Program& p, int threads) {
  const engine::ScopedAnalysisThreading threading({.threads = threads, .minimumSegments = 0, .minimumReruns = 0});
  engine::RunModel(p);
  engine::RunModel(p);
}

}  // namespace

TEST(AnalysisPipeline, EndsBitForBitWhereTheSerialAnalysisEnds) {
  struct Case {
    const char* name;
    Fixture fixture;
    bool fails;
  };
  const Case cases[] = {
      {"default case", Fixture::DefaultCase, false},
      {"no nitrogen", Fixture::DefaultNoNitrogen, false},
      {"no phosphorus", Fixture::DefaultNoPhosphorus, false},
      {"conservative only", Fixture::DefaultConservativeOnly, false},
      {"one segment", Fixture::OneSegment, false},
      {"a rerun fails", Fixture::OneSegmentFailing, true},
  };
  for (const Case& c : cases) {
    TestProgram serial;
    Build(*serial, c.fixture);
    RunTwice(*serial, 1);
    ASSERT_EQ(serial->resultsValid == 0, c.fails) << c.name << "\n" << serial->log.messageText;
    for (const int threads : {4, 5, 8}) {
      TestProgram pipelined;
      Build(*pipelined, c.fixture);
      RunTwice(*pipelined, threads);
      // Only the solution column of the solution matrix is a result; the columns before
      // it are the last elimination's working space, which a reuse may leave unreduced.
      const int n = pipelined->caseData.Nseg;
      for (int row = 1; row <= n; ++row) {
        EXPECT_EQ(serial->results.solutionMatrix[row][n + 1], pipelined->results.solutionMatrix[row][n + 1]) << c.name;
      }
      pipelined->results.solutionMatrix = serial->results.solutionMatrix;
      EXPECT_TRUE(SameBits(*serial, *pipelined)) << c.name << ", " << threads << " threads";
      EXPECT_EQ(serial->log.messageText, pipelined->log.messageText) << c.name;
    }
  }
}
