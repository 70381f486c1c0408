// The error analysis on worker threads ends exactly where the serial analysis ends:
// the same variances, predictions, log and flags, bit for bit, after a complete
// analysis and after one whose rerun fails (with the same message naming that rerun),
// also when it first times reruns serially and when the pipeline, found lagging, hands
// over to the serial reruns midway.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case/engine_state.h"
#include "case/program.h"
#include "engine/analysis_pipeline.h"
#include "engine/analysis_threads.h"
#include "engine/error_analysis.h"
#include "engine/run_driver.h"
#include "engine_cases.h"
#include "pipelining.h"
#include "test_program.h"

namespace {

using namespace casemodel;
using enginetest::Pipelining;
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
  OneSegmentFailing,
  DefaultFailing
};

void Build(Program& p, Fixture fixture) {
  switch (fixture) {
    case Fixture::OneSegment: return FillOneSegment(p, 5);
    case Fixture::OneSegmentFailing: return FillOneSegment(p, 9.8f);
    default: break;
  }
  ReadDefaultCase(p);
  // 15 m of evaporation leaves the outflow just positive; a rerun that raises it fails.
  if (fixture == Fixture::DefaultFailing) p.caseData.globalInputs[EvaporationDepth].mean = 15;
  if (fixture == Fixture::DefaultNoNitrogen || fixture == Fixture::DefaultConservativeOnly) {
    p.caseData.modelOptions[NitrogenOption] = 0;
  }
  if (fixture == Fixture::DefaultNoPhosphorus || fixture == Fixture::DefaultConservativeOnly) {
    p.caseData.modelOptions[PhosphorusOption] = 0;
  }
}

// Two runs of the fixture from the same start, then a second run on each, which starts
// from what the first one left.
void RunTwice(Program& p, const engine::AnalysisThreading& threading) {
  const engine::ScopedAnalysisThreading scope(threading);
  engine::RunModel(p);
  engine::RunModel(p);
}

}  // namespace

TEST(AnalysisPipeline, EndsBitForBitWhereTheSerialAnalysisEnds) {
  struct Case {
    const char* name;
    Fixture fixture;
    const char* log;  // after a failed rerun, which the analysis names; nullptr when none fails
  };
  const Case cases[] = {
      {"default case", Fixture::DefaultCase, nullptr},
      {"no nitrogen", Fixture::DefaultNoNitrogen, nullptr},
      {"no phosphorus", Fixture::DefaultNoPhosphorus, nullptr},
      {"conservative only", Fixture::DefaultConservativeOnly, nullptr},
      {"one segment", Fixture::OneSegment, nullptr},
      {"a rerun fails", Fixture::OneSegmentFailing,
       "Invalid Error Analysis: Rerun Failed with Evaporation Raised 3% (Negative Predicted Conc, Segment = 1 "
       "Lake)\r\nFatal Errors Occurred...\r\n"},
      {"a rerun after the timed ones fails", Fixture::DefaultFailing,
       "Warning: Negative Water Balance for Segment 5\r\nInvalid Error Analysis: Rerun Failed with Evaporation "
       "Raised 3% (Negative Predicted Conc, Segment = 1 Headwater Arm)\r\nFatal Errors Occurred...\r\n"},
  };
  struct Threading {
    int threads, timedReruns, lagAfter;
  };
  // Timed reruns first; a pipeline stopped after its first rerun, midway, and after
  // more reruns than its ring holds.
  const Threading threadings[] = {{4, 0, 0}, {5, 0, 0}, {8, 0, 0}, {4, 3, 0}, {4, 3, 1}, {8, 0, 7}, {5, 2, 70}};
  for (const Case& c : cases) {
    TestProgram serial;
    Build(*serial, c.fixture);
    RunTwice(*serial, {.threads = 1});
    ASSERT_EQ(serial->resultsValid == 0, c.log != nullptr) << c.name << "\n" << serial->log.messageText;
    if (c.log) {
      EXPECT_EQ(serial->log.messageText, c.log) << c.name;
    }
    for (const Threading& t : threadings) {
      const std::string name = std::string(c.name) + ", " + std::to_string(t.threads) + " threads, " +
                               std::to_string(t.timedReruns) + " timed, lagging after " + std::to_string(t.lagAfter);
      TestProgram pipelined;
      Build(*pipelined, c.fixture);
      RunTwice(*pipelined, Pipelining(t.threads, t.timedReruns, t.lagAfter));
      // Only the solution column of the solution matrix is a result; the columns before
      // it are the last elimination's working space, which a reuse may leave unreduced.
      const int n = pipelined->caseData.Nseg;
      for (int row = 1; row <= n; ++row) {
        EXPECT_EQ(serial->results.solutionMatrix[row][n + 1], pipelined->results.solutionMatrix[row][n + 1]) << name;
      }
      pipelined->results.solutionMatrix = serial->results.solutionMatrix;
      EXPECT_TRUE(SameBits(*serial, *pipelined)) << name;
      EXPECT_EQ(serial->log.messageText, pipelined->log.messageText) << name;
    }
  }
}

// A pipeline asked to stop before rerun k has given exactly reruns 0..k-1 and leaves
// the phosphorus and nitrogen solutions that serial reruns 0..k-1 leave, wherever its
// threads were; the flows run up to a ring's depth ahead, so a stop late in a long
// list finds the solution it needs still there.
TEST(AnalysisPipeline, StopsWhereTheSerialRerunsWouldBe) {
  TestProgram start;
  ReadDefaultCase(*start);
  engine::RunModel(*start);
  ASSERT_EQ(start->resultsValid, 1) << start->log.messageText;
  start->log.messagesOn = 0;
  ModelResults& r = start->results;
  engine::PackInputs(*start);
  std::vector<engine::Rerun> reruns;
  for (int i = 1; i <= r.Ninputs; ++i) {
    const Real raised = r.inputValues[i] * 1.03f;
    if (r.inputCvs[i] > 0 && r.inputValues[i] > 0 && raised != r.inputValues[i])
      reruns.push_back({i, r.inputValues[i], raised});
  }
  ASSERT_GT(reruns.size(), 60u);
  for (const int stop : {1, 2, 17, 60}) {
    EngineState serial(*start);
    const std::vector<MeanCv*> fields = engine::InputFields(serial);
    for (int k = 0; k < stop; ++k) {
      fields[reruns[k].input]->mean = reruns[k].raised;
      engine::SolveModel(serial);
      fields[reruns[k].input]->mean = reruns[k].x0;
      ASSERT_EQ(serial.resultsValid, 1);
    }
    EngineState pipelined(*start);
    int given = 0;
    const engine::PipelineOutcome outcome = engine::RunPipelinedReruns(
        pipelined, reruns, 4, [&](int k, const Real*) { EXPECT_EQ(k, given++); }, [&](int k) { return k == stop; });
    EXPECT_FALSE(outcome.failed) << stop;
    EXPECT_EQ(outcome.taken, stop);
    EXPECT_EQ(given, stop);
    for (int s = 1; s <= start->caseData.Nseg; ++s) {
      for (const int m : {Phosphorus, Nitrogen}) {
        EXPECT_EQ(serial.results.predicted[s][m], pipelined.results.predicted[s][m]) << stop << ", segment " << s;
      }
    }
  }
}
