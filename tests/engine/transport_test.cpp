#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case/program.h"
#include "engine/transport.h"
#include "test_program.h"

namespace {

using namespace casemodel;
using testsupport::TestProgram;

// Two unit-geometry segments, 1 (1 km2) discharging to 2 (2 km2), whose flows are
// set directly as the water balance would leave them.
void Chain(Program& program, float outflow1, float outflow2, float storageGain) {
  CaseData& data = program.caseData;
  data.Nseg = 2;
  data.Ntrib = 0;
  data.Npipe = 0;
  data.globalInputs[AveragingPeriod].mean = 1;
  data.globalInputs[StorageGain].mean = storageGain;
  for (int s = 1; s <= 2; ++s) {
    data.segments[s].surfaceArea = static_cast<float>(s);
    data.segments[s].meanDepth = 1;
    data.segments[s].length = 1;
  }
  data.segments[1].outflowSegment = 2;
  data.segments[2].outflowSegment = 0;
  program.results.outflow[1] = outflow1;
  program.results.outflow[2] = outflow2;
  program.results.inflow[1] = outflow1 > 0 ? outflow1 : -outflow1;
  program.results.inflow[2] = outflow2;
  program.log.messagesOn = 1;
}

std::vector<std::vector<float>> Matrix(const Program& program) {
  const auto& M = program.results.transportMatrix;
  return {{M[1][1], M[1][2]}, {M[2][1], M[2][2]}};
}

TEST(BuildTransportMatrix, AdvectionWithdrawalChannelStorageAndExchange) {
  TestProgram tp;
  Chain(*tp, 10, 12, 0.5f);
  CaseData& data = tp->caseData;
  data.modelOptions[DispersionOption] = 3;  // exchange = calibration factor x coefficient
  data.coefficients[DispersionFactor].mean = 1;
  data.segments[1].calibrationFactors[DispersionFactor].mean = 4;
  data.segments[2].calibrationFactors[DispersionFactor].mean = 5;  // no downstream segment: 0
  data.Ntrib = 1;
  data.tributaries[1].tribType = ReservoirOutflow;
  data.tributaries[1].tribSegment = 2;
  data.tributaries[1].flow.mean = 3;
  data.Npipe = 1;
  data.channels[1] = {"Back channel", 2, 1, {1, 0}, {2, 0}};
  tp->results.transportMatrix[3][3] = 99;  // outside the network: untouched

  engine::BuildTransportMatrix(*tp);

  // (1,1): exchange in 2 + storage 0.5 + outflow 10 + exchange 4 = 16.5
  // (1,2): channel -(1 + 2) - exchange 4 = -7
  // (2,1): channel exchange -2 - outflow 10 - exchange 4 = -16
  // (2,2): withdrawal 3 + channel 3 + exchange 4 + storage 2 x 0.5 + outflow 12 = 23
  EXPECT_EQ(Matrix(*tp), (std::vector<std::vector<float>>{{16.5f, -7}, {-16, 23}}));
  EXPECT_EQ(tp->results.dispersiveExchange[1], 4);
  EXPECT_EQ(tp->results.dispersiveExchange[2], 0);
  EXPECT_EQ(tp->results.transportMatrix[3][3], 99);
  EXPECT_EQ(tp->log.messageCount, 0);
}

TEST(BuildTransportMatrix, BackflowAndNegativeWaterBalanceWarning) {
  for (int collecting : {1, 0}) {
    SCOPED_TRACE(collecting ? "collection on" : "collection off");
    TestProgram tp;
    Chain(*tp, -5, 7, 0.5f);
    tp->log.messagesOn = static_cast<Int>(collecting);
    tp->caseData.modelOptions[DispersionOption] = 0;
    tp->results.inflow[1] = 0.2f;  // below its storage increase 1 x 0.5
    engine::BuildTransportMatrix(*tp);
    // Segment 1 draws 5 from segment 2: (2,2) += 5, (1,2) -= 5; storage 0.5 and 1.
    EXPECT_EQ(Matrix(*tp), (std::vector<std::vector<float>>{{0.5f, -5}, {0, 13}}));
    EXPECT_EQ(tp->log.messageText, collecting ? "Warning: Negative Water Balance for Segment 1\r\n" : "");
    EXPECT_EQ(tp->log.errorFlag, 0);
  }
}

}  // namespace
