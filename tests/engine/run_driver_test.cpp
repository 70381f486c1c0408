#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "case/program.h"
#include "clean_case.h"
#include "engine/run_driver.h"
#include "test_program.h"

namespace {

using namespace casemodel;
using testsupport::TestProgram;

void CleanCase(Program& program) { testsupport::BuildCleanCase(program); }

// Two segments discharging to each other: the water balance cannot be solved.
void MakeCycle(Program& program) {
  CaseData& data = program.caseData;
  data.Nseg = 2;
  data.segments[2] = data.segments[1];
  data.segments[1].outflowSegment = 2;
  data.segments[2].outflowSegment = 1;
}

// A precipitation so large that the net precipitation overflows 32-bit reals.
void MakeOverflow(Program& program) { program.caseData.globalInputs[PrecipitationDepth].mean = 3e38f; }

TEST(CalCon, FailedChecksSolveNothingAndReportTheCause) {
  TestProgram tp;
  CleanCase(*tp);
  tp->run.debugMode = 1;
  tp->caseData.globalInputs[AveragingPeriod].mean = 0;
  tp->caseData.segments[1].calibrationFactors[ChlorophyllFactor].mean = -1;
  tp->results.outflow[1] = -123;  // the water balance must not run
  tp->resultsValid = 1;

  engine::CalCon(*tp);

  EXPECT_EQ(tp.host.events, (std::vector<std::string>{
                                "status: Running...",
                                "box: DEBUG 06 @ Module1 CalCon ",
                                "box: Invalid Averaging Period = 0",
                                "box: Negative Calibration Factor for Segment 1",
                                "box: Fatal Errors Occurred...",
                                "status: Errors",
                                "show error messages",
                            }));
  EXPECT_EQ(
      tp->log.messageText,
      "Invalid Averaging Period = 0\r\nNegative Calibration Factor for Segment 1\r\nFatal Errors Occurred...\r\n");
  EXPECT_EQ(tp->resultsValid, 0);
  EXPECT_EQ(tp->log.errorFlag, 1);
  EXPECT_EQ(tp->log.messagesOn, 1);  // collection stays on after a failed run
  EXPECT_EQ(tp->results.outflow[1], -123);
}

TEST(CalCon, WarningsOnlyGiveReadyAndShowTheLogWhenWarningsAreShown) {
  for (int showWarnings : {1, 0}) {
    SCOPED_TRACE(showWarnings ? "warnings shown" : "warnings not shown");
    TestProgram tp;
    CleanCase(*tp);
    tp->log.showWarnings = static_cast<Int>(showWarnings);
    tp->caseData.Ntrib = 2;
    tp->caseData.tributaries[2] = tp->caseData.tributaries[1];
    tp->caseData.tributaries[2].flow = {0, 0};  // "Warning: No Flow for Trib 2"

    engine::CalCon(*tp);

    EXPECT_EQ(tp->log.messageText, "Warning: No Flow for Trib 2\r\n");
    EXPECT_EQ(tp->resultsValid, 1);
    EXPECT_EQ(tp->log.errorFlag, 0);
    EXPECT_EQ(tp->log.messagesOn, 0);
    std::vector<std::string> expected = {"status: Running..."};
    if (showWarnings) expected.push_back("box: Warning: No Flow for Trib 2");  // first message of the run
    expected.push_back("status: Ready");
    if (showWarnings) expected.push_back("show error messages");
    EXPECT_EQ(tp.host.events, expected);
  }
}

TEST(RunModel, StartsFromAnEmptyLog) {
  TestProgram tp;
  CleanCase(*tp);
  tp->log.messageText = "Left by an earlier run\r\n";
  tp->log.messageCount = 1;
  tp->log.errorFlag = 1;
  engine::RunModel(*tp);
  EXPECT_EQ(tp->log.messageText, "");
  EXPECT_EQ(tp->log.messageCount, 0);
  EXPECT_EQ(tp->log.errorFlag, 0);
  EXPECT_EQ(tp->resultsValid, 1);
}

TEST(RunModel, CaseWithoutTributariesKeepsObservedNutrientsAndBuildsNoBalances) {
  TestProgram tp;
  CleanCase(*tp);
  CaseData& data = tp->caseData;
  data.Ntrib = 0;
  data.modelOptions[ConservativeOption] = 1;
  data.segments[1].observed[ConservativeConc] = {7, 0.1f};
  data.segments[1].observed[TotalPConc] = {40, 0.1f};
  data.segments[1].observed[TotalNConc] = {800, 0.1f};
  tp->results.transportMatrix[1][1] = -5;
  tp->results.overallBalance[WaterFlow][Precipitation] = -5;

  engine::RunModel(*tp);

  ASSERT_EQ(tp->log.errorFlag, 0) << tp->log.messageText;
  EXPECT_EQ(tp->resultsValid, 1);
  EXPECT_EQ(tp->results.predicted[1][ConservativeConc], 7);
  EXPECT_EQ(tp->results.predicted[1][TotalPConc], 40);
  EXPECT_EQ(tp->results.predicted[1][TotalNConc], 800);
  EXPECT_EQ(tp->results.transportMatrix[1][1], -5);
  EXPECT_EQ(tp->results.overallBalance[WaterFlow][Precipitation], -5);
}

struct RerunCase {
  const char* what;
  std::function<void(Program&)> spoil;
  int errorFlag;  // only the solver sets it while collection is off
};

TEST(SolveModel, FailedRerunLogsNothingAndLeavesNoValidResults) {
  const std::vector<RerunCase> cases = {
      {"singular water balance", MakeCycle, 1},
      {"non-finite flows", MakeOverflow, 0},
  };
  for (const RerunCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram tp;
    CleanCase(*tp);
    engine::RunModel(*tp);
    ASSERT_EQ(tp->resultsValid, 1) << tp->log.messageText;
    const std::string log = tp->log.messageText;
    tp.host.Clear();
    tp->results.transportMatrix[1][1] = -5;  // a later step must not run

    c.spoil(*tp);
    engine::SolveModel(*tp);

    EXPECT_EQ(tp->resultsValid, 0);
    EXPECT_EQ(tp->log.errorFlag, c.errorFlag);
    EXPECT_TRUE(engine::StepFailed(*tp));
    EXPECT_EQ(tp->log.messageText, log);
    EXPECT_TRUE(tp.host.events.empty());
    EXPECT_EQ(tp->results.transportMatrix[1][1], -5);
  }
}

TEST(RunModel, NonFiniteFlowsAreAFatalFailureWithCollectionOn) {
  TestProgram tp;
  CleanCase(*tp);
  MakeOverflow(*tp);
  engine::RunModel(*tp);
  EXPECT_EQ(tp->log.messageText, "Invalid Water Balance: Flow Not a Finite Number\r\nFatal Errors Occurred...\r\n");
  EXPECT_EQ(tp->log.errorFlag, 1);
  EXPECT_EQ(tp->resultsValid, 0);
}

TEST(CalCon, ErrorAnalysisRerunFailureIsAFailedRun) {
  TestProgram tp;
  CleanCase(*tp);
  CaseData& data = tp->caseData;
  // No tributaries: the water balance is not solved, and the first solution's net
  // precipitation (3.35e38 m x 1e-10 km2) is finite, and so are its hydraulics on a
  // 1 km segment; the error analysis raises the precipitation by 3 %, past the largest
  // 32-bit real.
  data.Ntrib = 0;
  data.segments[1].surfaceArea = 1e-10f;
  data.segments[1].length = 1;
  data.globalInputs[PrecipitationDepth] = {3.35e38f, 0.1f};
  data.modelOptions[ErrorAnalysisOption] = AllInputs;

  engine::CalCon(*tp);

  EXPECT_EQ(tp->resultsValid, 0);
  ASSERT_FALSE(tp.host.events.empty());
  EXPECT_NE(std::find(tp.host.events.begin(), tp.host.events.end(), "status: Errors"), tp.host.events.end());
  EXPECT_EQ(std::find(tp.host.events.begin(), tp.host.events.end(), "status: Ready"), tp.host.events.end());
  // The user is told why: collection back on for the rerun that failed, named by the
  // analysis with the cause its step left, and the fatal message, in boxes and the log.
  const std::string cause =
      "Invalid Error Analysis: Rerun Failed with Precipitation Raised 3% (Invalid Water Balance: Flow Not a Finite "
      "Number)";
  EXPECT_EQ(tp->log.errorFlag, 1);
  EXPECT_EQ(tp->log.messagesOn, 1);
  EXPECT_EQ(tp->log.messageText, cause + "\r\nFatal Errors Occurred...\r\n");
  EXPECT_EQ(tp.host.boxes, (std::vector<std::string>{cause, "Fatal Errors Occurred..."}));
  EXPECT_NE(std::find(tp.host.events.begin(), tp.host.events.end(), "show error messages"), tp.host.events.end());
}

}  // namespace
