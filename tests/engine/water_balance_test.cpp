/*
 * Checks engine::SolveWaterBalance against hand-worked flows for small networks. Each table case
 * builds a Program with Network and then AddTrib, solves it, and compares four things:
 * results.outflow and results.inflow for segments 1 to n, the log's message text and its error
 * flag. Network must run first, because it resets Ntrib and Npipe to 0 and would drop any
 * tributary or channel added before it. A second test solves a singular network with messages off
 * and expects only the error flag to be set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "case/program.h"
#include "engine/water_balance.h"
#include "test_program.h"

namespace {

using namespace casemodel;
using testsupport::TestProgram;

// A case of n segments of the given areas, each discharging nowhere, no tributaries
// or channels, no precipitation, evaporation or storage, averaging period 1 year.
void Network(Program& program, const std::vector<float>& areas) {
  CaseData& data = program.caseData;
  data.Nseg = static_cast<Int>(areas.size());
  data.Ntrib = 0;
  data.Npipe = 0;
  data.globalInputs[AveragingPeriod].mean = 1;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    // Segment slots start at 1, so areas[i] fills segments[i + 1].
    Segment& seg = data.segments[i + 1];
    seg.surfaceArea = areas[i];
    seg.outflowSegment = 0;
  }
}

void AddTrib(Program& program, int segment, int type, float flow) {
  CaseData& data = program.caseData;
  // The pre-increment puts the first tributary in slot 1 and leaves Ntrib equal to the number
  // added, so each call appends after the one before.
  Tributary& trib = data.tributaries[++data.Ntrib];
  trib.tribSegment = static_cast<Int>(segment);
  trib.tribType = static_cast<Int>(type);
  trib.flow.mean = flow;
}

// The expected results for one table row. The outflow and inflow lists give segments 1, 2, ... in
// order, and messages lists the log lines in the order they are written; an empty messages list
// means the solve must succeed with no error flag.
struct BalanceCase {
  const char* what;
  std::function<void(Program&)> build;
  std::vector<float> outflow;
  std::vector<float> inflow;
  std::vector<std::string> messages;
};

TEST(SolveWaterBalance, NetworkTable) {
  const std::vector<BalanceCase> cases = {
      {"one segment: net precipitation plus a tributary",
       [](Program& p) {
         Network(p, {10});
         p.caseData.globalInputs[PrecipitationDepth].mean = 1.0f;
         p.caseData.globalInputs[EvaporationDepth].mean = 0.5f;
         AddTrib(p, 1, MonitoredInflow, 20);
       },
       // (1 - 0.5) m x 10 km2 = 5 hm3/yr, plus 20.
       {25},
       {25},
       {}},
      {"chain 1 -> 2 -> 3 with a point source on 3",
       [](Program& p) {
         Network(p, {1, 1, 1});
         // Outflows accumulate down the chain: the 10 entering at segment 1 passes through 2 and
         // 3, where the point source's 5 brings it to 15.
         p.caseData.segments[1].outflowSegment = 2;
         p.caseData.segments[2].outflowSegment = 3;
         AddTrib(p, 1, MonitoredInflow, 10);
         AddTrib(p, 3, PointSource, 5);
       },
       {10, 10, 15},
       {10, 10, 15},
       {}},
      {"evaporation exceeding inflow draws water back from downstream",
       [](Program& p) {
         Network(p, {10, 1});
         p.caseData.segments[1].outflowSegment = 2;
         p.caseData.globalInputs[EvaporationDepth].mean = 2;
         AddTrib(p, 1, MonitoredInflow, 5);
         AddTrib(p, 2, MonitoredInflow, 30);
       },
       // Segment 1: -20 + 5 = -15, fed 15 from segment 2 (its inflow -15 + 15 = 0).
       // Segment 2: -2 + 30 = 28 of its own, 28 - 15 = 13 leaves; its inflow stays 28.
       {-15, 13},
       {0, 28},
       {}},
      {"withdrawal and storage increase over two years",
       [](Program& p) {
         Network(p, {2});
         p.caseData.globalInputs[AveragingPeriod].mean = 2;
         p.caseData.globalInputs[PrecipitationDepth].mean = 1;
         p.caseData.globalInputs[StorageGain].mean = 1;
         AddTrib(p, 1, MonitoredInflow, 10);
         AddTrib(p, 1, ReservoirOutflow, 3);
       },
       // Net precipitation 1 x 2 / 2 = 1; storage 2 x 1 / 2 = 1; 1 - 1 + 10 - 3 = 7.
       {7},
       {11},
       {}},
      {"channel carries water from 1 to 2 and counts in neither inflow",
       [](Program& p) {
         Network(p, {1, 1});
         // Npipe must be 1 for channel 1 to count; segment 1 then keeps 10 - 4 = 6 and segment 2
         // receives the 4.
         p.caseData.Npipe = 1;
         p.caseData.channels[1].fromSegment = 1;
         p.caseData.channels[1].toSegment = 2;
         p.caseData.channels[1].advectiveFlow.mean = 4;
         AddTrib(p, 1, MonitoredInflow, 10);
       },
       {6, 4},
       {10, 0},
       {}},
      {"downstream boundary and segment 0 add no water; non-point uses its derived flow",
       [](Program& p) {
         Network(p, {1});
         AddTrib(p, 1, DownstreamBoundary, 100);
         AddTrib(p, 0, MonitoredInflow, 50);
         AddTrib(p, 1, NonPointInflow, 99);  // typed flow is ignored
         // This is the third tributary added, so its derived flow of 8 is what counts: 8 + 10 =
         // 18, while the boundary's 100 and segment 0's 50 add nothing.
         p.caseData.tributaries[3].nonPointFlow.mean = 8;
         AddTrib(p, 1, MonitoredInflow, 10);
       },
       {18},
       {18},
       {}},
      {"two segments discharging to each other",
       [](Program& p) {
         Network(p, {1, 1});
         p.caseData.segments[1].outflowSegment = 2;
         // Each segment discharges into the other, so the system has no solution and the solver
         // writes the two messages expected below.
         p.caseData.segments[2].outflowSegment = 1;
         p.caseData.globalInputs[PrecipitationDepth].mean = 1;
         AddTrib(p, 1, MonitoredInflow, 10);
         AddTrib(p, 2, ReservoirOutflow, 2);
       },
       // Unsolved: outflow keeps the right-hand sides, inflow net precipitation + inflows.
       {11, -1},
       {11, 1},
       {"Invalid Solution Matrix for Water or Mass Balance", "Could Not Solve Water Balance"}},
      {"no tributaries: the right-hand side is left unsolved",
       [](Program& p) {
         Network(p, {3, 1});
         p.caseData.segments[1].outflowSegment = 2;
         p.caseData.globalInputs[PrecipitationDepth].mean = 1;
         p.caseData.Npipe = 1;
         p.caseData.channels[1].fromSegment = 1;
         p.caseData.channels[1].toSegment = 2;
         p.caseData.channels[1].advectiveFlow.mean = 0.5f;
       },
       // Segment 2 would receive segment 1's 2.5 if solved; it keeps 1 + 0.5.
       {2.5f, 1.5f},
       {3, 1},
       {}},
  };
  for (const BalanceCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram tp;
    tp->log.messagesOn = 1;
    c.build(*tp);
    engine::SolveWaterBalance(*tp);
    // Results are indexed by segment number from 1, while the expected vectors start at 0, hence s
    // - 1.
    for (std::size_t s = 1; s <= c.outflow.size(); ++s) {
      EXPECT_FLOAT_EQ(tp->results.outflow[s], c.outflow[s - 1]) << "outflow of segment " << s;
      EXPECT_FLOAT_EQ(tp->results.inflow[s], c.inflow[s - 1]) << "inflow of segment " << s;
    }
    std::string expected;
    // Each logged message ends in "\r\n", so the expected text is the lines joined that way, and
    // empty when none are expected.
    for (const std::string& m : c.messages) expected += m + "\r\n";
    EXPECT_EQ(tp->log.messageText, expected);
    EXPECT_EQ(tp->log.errorFlag, c.messages.empty() ? 0 : 1);
  }
}

TEST(SolveWaterBalance, SingularNetworkInSilentRerunSetsOnlyTheSolverFlag) {
  TestProgram tp;
  // With messages off, the failure is still recorded in errorFlag, but messageCount stays 0 and no
  // message box reaches the host.
  tp->log.messagesOn = 0;
  Network(*tp, {1, 1});
  tp->caseData.segments[1].outflowSegment = 2;
  tp->caseData.segments[2].outflowSegment = 1;
  AddTrib(*tp, 1, MonitoredInflow, 10);
  engine::SolveWaterBalance(*tp);
  EXPECT_EQ(tp->log.errorFlag, 1);
  EXPECT_EQ(tp->log.messageCount, 0);
  EXPECT_TRUE(tp.host.boxes.empty());
}

}  // namespace
