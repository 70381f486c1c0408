/*
 * Tests the engine's input checks and its non-point inflow step against the clean case from the
 * test support. Each check case starts from a fresh clean case, spoils a field or two, runs
 * CheckInputs and compares the logged lines, in order, with the error flag: warnings leave the
 * flag at 0 and fatal messages set it to 1. Further tests look past the messages at what
 * CheckInputs prepares: the whole-body record after the last segment, working mixed depths and
 * turbidities, composite nutrients and start values. The non-point tests check flow and
 * concentration worked out from land uses, with expected numbers derived by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "case/program.h"
#include "clean_case.h"
#include "engine/input_checks.h"
#include "test_program.h"

namespace {

using namespace casemodel;
using testsupport::TestProgram;

// The clean case with messages collected, as a checked run has them.
void CleanCase(Program& program) {
  testsupport::BuildCleanCase(program);
  // Turning messages on lets the tests read what CheckInputs logs from log.messageText.
  program.log.messagesOn = 1;
}

std::vector<std::string> Messages(const Program& program) {
  std::vector<std::string> lines;
  const std::string& text = program.log.messageText;
  std::size_t start = 0;
  // Splits on CRLF, so any text after the last "\r\n" is not returned; every expected message must
  // end with one.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

TEST(CheckInputs, CleanCaseLogsNothing) {
  TestProgram tp;
  CleanCase(*tp);
  engine::CheckInputs(*tp);
  EXPECT_EQ(tp->log.messageText, "");
  EXPECT_EQ(tp->log.errorFlag, 0);
}

struct CheckCase {
  const char* what;
  std::function<void(Program&)> spoil;
  // Compared as a whole, so an extra, missing or reordered line fails the case.
  std::vector<std::string> messages;  // in the order logged
  // The expected flag: 0 when only warnings are logged, 1 when any fatal message is.
  int errorFlag;
};

TEST(CheckInputs, MessagesExactlyAndInOrder) {
  const std::vector<CheckCase> cases = {
      {"averaging period 0 and a negative calibration factor",
       [](Program& p) {
         p.caseData.globalInputs[AveragingPeriod].mean = 0;
         p.caseData.segments[1].calibrationFactors[TotalPFactor].mean = -1;
       },
       {"Invalid Averaging Period = 0", "Negative Calibration Factor for Segment 1"},
       1},
      {"fractional averaging period",
       [](Program& p) { p.caseData.globalInputs[AveragingPeriod].mean = -0.5f; },
       {"Invalid Averaging Period = -0.5"},
       1},
      {"two negative calibration factors give two identical messages",
       [](Program& p) {
         // Two negative factors on one segment give two messages: one per factor, not one per
         // segment.
         p.caseData.segments[1].calibrationFactors[DispersionFactor].mean = -1;
         p.caseData.segments[1].calibrationFactors[ModFactor].mean = -2;
       },
       {"Negative Calibration Factor for Segment 1", "Negative Calibration Factor for Segment 1"},
       1},
      {"tributary of type 6 (treated as no inflow by the availability step)",
       [](Program& p) { p.caseData.tributaries[1].tribType = 6; },
       {"Invalid Type Code for Trib 1"},
       1},
      {"tributary on segment 0 only warns",
       [](Program& p) { p.caseData.tributaries[1].tribSegment = 0; },
       {"Warning: Segment Code = 0 for Trib 1 - Data Ignored"},
       0},
      {"tributary on a segment beyond the last",
       [](Program& p) { p.caseData.tributaries[1].tribSegment = 2; },
       {"Invalid Segment Code for Trib 1"},
       1},
      {"monitored inflow without flow",
       [](Program& p) { p.caseData.tributaries[1].flow.mean = 0; },
       {"Warning: No Flow for Trib 1"},
       0},
      {"non-point inflow without land use: availability warnings come before the flow warnings",
       [](Program& p) { p.caseData.tributaries[1].tribType = NonPointInflow; },
       {"Warning: Inflow Conc <=0 for Non-Point Inflow Trib 1 TOTAL P",
        "Warning: Inflow Conc <=0 for Non-Point Inflow Trib 1 TOTAL N",
        "Warning: No Flow for Trib 1 Predicted from Land Use",
        "Warning: Flow for Trib 1 Predicted from Land Use - Specified Flow Ignored"},
       0},
      {"no segments: tributary segment code, then the end of the checks",
       [](Program& p) {
         // With no segments the tributary on segment 1 is out of range too; "No Segments Defined"
         // comes after the averaging period and tributary messages.
         p.caseData.Nseg = 0;
         p.caseData.globalInputs[AveragingPeriod].mean = 0;
       },
       {"Invalid Averaging Period = 0", "Invalid Segment Code for Trib 1", "No Segments Defined"},
       1},
      {"segment discharging to itself",
       [](Program& p) { p.caseData.segments[1].outflowSegment = 1; },
       {"Seg 1 Discharges to Invalid Seg 1"},
       1},
      {"segment discharging to a negative segment",
       [](Program& p) { p.caseData.segments[1].outflowSegment = -3; },
       {"Seg 1 Discharges to Invalid Seg -3"},
       1},
      {"segment group out of range",
       [](Program& p) { p.caseData.segments[1].segmentGroup = 0; },
       {"Invalid Segment Group Assigned to Segment 1"},
       1},
      {"zero length",
       [](Program& p) { p.caseData.segments[1].length = 0; },
       {"Invalid Length, Area, or Depth for Segment 1"},
       1},
      {"negative area and length whose product is positive",
       [](Program& p) {
         // The product -10 x -4 = 40 is positive, yet the segment is still flagged, so a positive
         // product alone does not pass.
         p.caseData.segments[1].surfaceArea = -10;
         p.caseData.segments[1].length = -4;
       },
       {"Invalid Length, Area, or Depth for Segment 1"},
       1},
      {"product that underflows in 32-bit",
       [](Program& p) {
         // 1e-30 x 1e-20 = 1e-50 is below the smallest 32-bit float, so the product rounds to 0
         // and the segment is flagged though both inputs are positive.
         p.caseData.segments[1].surfaceArea = 1e-30f;
         p.caseData.segments[1].length = 1e-20f;
       },
       {"Invalid Length, Area, or Depth for Segment 1"},
       1},
      {"negative model coefficient by its dictionary name",
       [](Program& p) { p.caseData.coefficients[TotalNFactor].mean = -1; },
       {"Negative Value for Model Coefficient: Total Nitrogen"},
       1},
      {"channel to a segment that does not exist",
       [](Program& p) {
         p.caseData.Npipe = 1;
         // The clean case has one segment, so segment 2 in this record does not exist; the message
         // names the channel by number and name.
         p.caseData.channels[1] = {"Narrows", 1, 2, {1, 0}, {0, 0}};
       },
       {"Invalid Specifications for Channel 1 Narrows"},
       1},
      {"channel with a negative exchange flow",
       [](Program& p) {
         p.caseData.Npipe = 1;
         p.caseData.channels[1] = {"Loop", 1, 1, {0, 0}, {-1, 0}};
       },
       {"Invalid Specifications for Channel 1 Loop"},
       1},
      {"codes outside the four checked options",
       [](Program& p) {
         // Each of the four checked options logs its own message, in the order phosphorus,
         // nitrogen, Secchi depth, dispersion.
         p.caseData.modelOptions[PhosphorusOption] = 10;
         p.caseData.modelOptions[NitrogenOption] = 6;
         p.caseData.modelOptions[TransparencyOption] = 5;
         p.caseData.modelOptions[DispersionOption] = -1;
       },
       {"Invalid Code for Option PHOSPHORUS BALANCE: 10", "Invalid Code for Option NITROGEN BALANCE: 6",
        "Invalid Code for Option SECCHI DEPTH: 5", "Invalid Code for Option DISPERSION: -1"},
       1},
      {"highest valid codes and unchecked options pass",
       [](Program& p) {
         // 9, 5, 4 and 5 are the highest codes these four accept; the calibration and error
         // analysis options are not range-checked here, even at 7 and 8.
         p.caseData.modelOptions[PhosphorusOption] = 9;
         p.caseData.modelOptions[NitrogenOption] = 5;
         p.caseData.modelOptions[TransparencyOption] = 4;
         p.caseData.modelOptions[DispersionOption] = 5;
         p.caseData.modelOptions[PhosphorusCalibrationOption] = 7;
         p.caseData.modelOptions[ErrorAnalysisOption] = 8;
       },
       {},
       0},
      {"missing turbidity under chlorophyll-a code 1",
       [](Program& p) { p.caseData.segments[1].nonAlgalTurbidity.mean = 0; },
       {"Missing Non-Algal Turbidity for Segment 1"},
       1},
      {"missing turbidity needed by neither response model",
       [](Program& p) {
         p.caseData.segments[1].nonAlgalTurbidity.mean = 0;
         // Turbidity is only required under chlorophyll-a code 1, so with codes 3 and 2 its
         // absence logs nothing.
         p.caseData.modelOptions[ChlorophyllOption] = 3;
         p.caseData.modelOptions[TransparencyOption] = 2;
       },
       {},
       0},
      {"mixed layer 0, then deeper than the segment",
       [](Program& p) {
         p.caseData.Nseg = 2;
         // Segment 2 copies segment 1, so it has the same mean depth, which a mixed layer of 6
         // exceeds; both messages are warnings, so the flag stays 0.
         p.caseData.segments[2] = p.caseData.segments[1];
         p.caseData.segments[1].mixedLayerDepth.mean = 0;
         p.caseData.segments[2].mixedLayerDepth.mean = 6;
       },
       {"Warning: Mixed Layer Depth = 0 in Segment 1", "Warning: Mixed Layer Depth > Mean Depth in Segment 2"},
       0},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh program per case keeps one case's spoiled fields from reaching the next.
    TestProgram tp;
    CleanCase(*tp);
    c.spoil(*tp);
    engine::CheckInputs(*tp);
    EXPECT_EQ(Messages(*tp), c.messages);
    EXPECT_EQ(tp->log.errorFlag, c.errorFlag);
  }
}

TEST(CheckInputs, EveryFatalMessageShowsItsOwnBox) {
  TestProgram tp;
  CleanCase(*tp);
  // With warnings not shown, only the two fatal messages reach the host, each as its own box in
  // logged order.
  tp->log.showWarnings = 0;
  tp->caseData.tributaries[1].flow.mean = 0;  // a warning: no box
  tp->caseData.segments[1].outflowSegment = 1;
  tp->caseData.segments[1].segmentGroup = 5;
  engine::CheckInputs(*tp);
  EXPECT_EQ(tp.host.boxes, (std::vector<std::string>{"Seg 1 Discharges to Invalid Seg 1",
                                                     "Invalid Segment Group Assigned to Segment 1"}));
}

TEST(ComputeNonPointInflows, FlowAndConcentrationFromLandUses) {
  TestProgram tp;
  CleanCase(*tp);
  CaseData& data = tp->caseData;
  Tributary& trib = data.tributaries[1];
  // Only a non-point tributary gets its flow and concentrations from land uses.
  trib.tribType = NonPointInflow;
  trib.landUseAreas[1] = 10;
  trib.landUseAreas[2] = 20;
  // Runoff is per unit area, so each land use's flow is runoff times its area in this tributary.
  data.landUses[1].runoff = {0.5f, 0.2f};
  data.landUses[2].runoff = {0.2f, 0.1f};
  data.landUses[1].exportConc[TotalP] = {100, 0.3f};
  data.landUses[2].exportConc[TotalP] = {50, 0};
  engine::ComputeNonPointInflows(*tp);

  // q1 = 0.5 x 10 = 5, q2 = 0.2 x 20 = 4 hm3/yr; VQ = (0.2 x 5)^2 + (0.1 x 4)^2 = 1.16.
  EXPECT_FLOAT_EQ(trib.nonPointArea, 30);
  EXPECT_FLOAT_EQ(trib.nonPointFlow.mean, 9);
  EXPECT_FLOAT_EQ(trib.nonPointFlow.cv, std::sqrt(1.16) / 9);
  // Loads 100 x 5 = 500 and 50 x 4 = 200 kg/yr; V = (0.09 + 0.04) 500^2 + 0.01 x 200^2 = 32900.
  const double C = 700.0 / 9;
  EXPECT_FLOAT_EQ(trib.nonPointConc[TotalP].mean, C);
  // The concentration CV takes the flow variance times C squared off the load variance before
  // dividing by the total load.
  EXPECT_FLOAT_EQ(trib.nonPointConc[TotalP].cv, std::sqrt(32900 - 1.16 * C * C) / 700);
  // No export of nitrogen: concentration and CV 0.
  EXPECT_EQ(trib.nonPointConc[TotalN], (MeanCv{0, 0}));
}

TEST(ComputeNonPointInflows, OtherTributariesAreUntouched) {
  TestProgram tp;
  CleanCase(*tp);
  Tributary& trib = tp->caseData.tributaries[1];
  trib.landUseAreas[1] = 10;
  // The clean case's tributary is not of the non-point type, so its preset non-point flow must
  // survive despite the land use area.
  tp->caseData.landUses[1].runoff = {0.5f, 0};
  trib.nonPointFlow = {7, 0.5f};
  engine::ComputeNonPointInflows(*tp);
  EXPECT_EQ(trib.nonPointFlow, (MeanCv{7, 0.5f}));
}

// Two segments: 10 km2 x 5 m and 30 km2 x 1 m.
void TwoSegments(Program& program) {
  CleanCase(program);
  CaseData& data = program.caseData;
  data.Nseg = 2;
  // Segment 3 is the whole-body record after the last segment.
  data.segments[2] = data.segments[1];
  data.segments[2].surfaceArea = 30;
  data.segments[2].meanDepth = 1;
  data.segments[1].mixedLayerDepth = {3, 0.1f};
  data.segments[2].mixedLayerDepth = {1, 0.4f};
  data.segments[1].nonAlgalTurbidity = {1, 0.2f};
  data.segments[2].nonAlgalTurbidity = {0.5f, 0.4f};
  data.segments[1].observed[TotalPConc] = {50, 0.1f};
  data.segments[1].observed[TotalNConc] = {1000, 0.2f};
  data.segments[2].observed[TotalNConc] = {400, 0.3f};
  // Set so the test can show the whole-body working CV is computed, not copied from this record.
  data.segments[3].mixedLayerDepth.cv = 0.7f;  // the whole-body CV is left alone
}

TEST(CheckInputs, PreparesTotalsWorkingValuesAndStartValues) {
  TestProgram tp;
  TwoSegments(*tp);
  engine::CheckInputs(*tp);
  ASSERT_EQ(tp->log.errorFlag, 0);
  const CaseData& data = tp->caseData;
  const ModelResults& results = tp->results;
  const Segment& whole = data.segments[3];

  EXPECT_EQ(whole.name, "Area-Wtd Mean");
  EXPECT_FLOAT_EQ(whole.surfaceArea, 40);
  // Volumes are 10 x 5 = 50 and 30 x 1 = 30 hm3.
  EXPECT_FLOAT_EQ(whole.meanDepth, 2);  // (50 + 30) hm3 / 40 km2
  EXPECT_EQ(results.workMixedDepth[2], (MeanCv{1, 0.4f}));
  EXPECT_FLOAT_EQ(results.workMixedDepth[3].mean, 1.5f);  // (10 x 3 + 30 x 1) / 40
  EXPECT_FLOAT_EQ(results.workMixedDepth[3].cv, 0);       // not the segment record's 0.7
  EXPECT_EQ(results.workTurbidity[1], (MeanCv{1, 0.2f}));
  EXPECT_FLOAT_EQ(results.workTurbidity[3].mean, 25.0f / 40);  // (10 x 1 + 30 x 0.5) / 40
  // Weights are area times mean turbidity, 10 and 15, summing to 25.
  EXPECT_FLOAT_EQ(results.workTurbidity[3].cv, 8.0f / 25);     // (10 x 0.2 + 15 x 0.4) / 25

  // Composite nutrient of segment 1: n = (1000 - 150) / 12.
  const double n = 850.0 / 12;
  // Here n is about 70.8 against P of 50, so w is about 0.414 and the CV leans toward that of
  // phosphorus.
  const double w = 1 / (n / 50 + 1);
  EXPECT_FLOAT_EQ(data.segments[1].observed[CompositeNutrient].mean, 1 / std::sqrt(1 / (n * n) + 1 / 2500.0));
  EXPECT_FLOAT_EQ(data.segments[1].observed[CompositeNutrient].cv, (1 - w) * 0.1 + w * 0.2);
  // Without phosphorus the composite stays at 0 with CV 0.
  EXPECT_EQ(data.segments[2].observed[CompositeNutrient], (MeanCv{0, 0}));  // no phosphorus

  // Phosphorus only in segment 1; nitrogen (10 x 1000 + 30 x 400) / 40 = 550 with
  // CV (10 x 0.2 x 1000 + 30 x 0.3 x 400) / 22000.
  EXPECT_FLOAT_EQ(whole.observed[TotalPConc].mean, 50);
  EXPECT_FLOAT_EQ(whole.observed[TotalPConc].cv, 0.1f);
  EXPECT_FLOAT_EQ(whole.observed[TotalNConc].mean, 550);
  EXPECT_FLOAT_EQ(whole.observed[TotalNConc].cv, 5600.0f / 22000);
  EXPECT_FLOAT_EQ(whole.observed[CompositeNutrient].mean, data.segments[1].observed[CompositeNutrient].mean);

  // Start values: the first three predicted variables of each segment, the whole body included,
  // begin at the observed means.
  for (int s = 1; s <= 3; ++s) {
    for (int v = 1; v <= 3; ++v) EXPECT_EQ(results.predicted[s][v], data.segments[s].observed[v].mean);
  }
  EXPECT_FLOAT_EQ(results.predicted[3][TotalNConc], 550);
}

TEST(CheckInputs, CompositeNutrientCountsNitrogenBelow160As160) {
  TestProgram tp;
  CleanCase(*tp);
  tp->caseData.segments[1].observed[TotalPConc] = {10, 0.5f};
  tp->caseData.segments[1].observed[TotalNConc] = {100, 0};
  engine::CheckInputs(*tp);
  // Nitrogen 100 counts as 160, giving n = 0.833 and w = 1 / (0.0833 + 1), about 0.923.
  const double n = 10.0 / 12;  // (160 - 150) / 12
  const double w = 1 / (n / 10 + 1);
  EXPECT_FLOAT_EQ(tp->caseData.segments[1].observed[CompositeNutrient].mean, 1 / std::sqrt(1 / (n * n) + 0.01));
  // Nitrogen's CV is 0, so only the phosphorus share (1 - w) x 0.5 remains.
  EXPECT_FLOAT_EQ(tp->caseData.segments[1].observed[CompositeNutrient].cv, (1 - w) * 0.5);
}

}  // namespace
