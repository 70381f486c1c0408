/*
 * Fills a case well past the empty one with records, options, results, variances and log state,
 * calls ResetCase once and checks what becomes the empty case, what is left untouched, and which
 * variances and CVs are zeroed.
 */
#include "case/reset.h"

#include <gtest/gtest.h>

#include "case/program.h"
#include "test_program.h"

using namespace casemodel;
using testsupport::TestProgram;

TEST(ResetCase, LargeCaseBecomesTheEmptyCase) {
  TestProgram tp;
  Program& p = *tp;
  CaseData& d = p.caseData;
  ModelResults& r = p.results;

  // A large case with results and an error analysis behind it.
  d.title = "Big Lake";
  d.notes[4] = "a note";
  d.Nseg = 20;
  d.Ntrib = 30;
  d.Npipe = 5;
  // The loop reaches 21, one past Nseg = 20; the checks at the end expect slot 21's variance and
  // CV zeroed as well.
  for (int s = 1; s <= 21; ++s) {
    d.segments[s].name = "S";
    d.segments[s].outflowSegment = 3;
    d.segments[s].surfaceArea = 4;
    d.segments[s].spareInteger = 11;
    d.segments[s].observed[4] = {5, 0.2f};
    d.segments[s].observed[15] = {6, 0.4f};
    r.predictedVariance[s][2] = 9;
  }
  // Slot 51 lies beyond the 50 that the reset clears and keeps its name.
  d.segments[51].name = "whole water body";
  for (int t = 1; t <= 30; ++t) {
    d.tributaries[t].name = "T";
    d.tributaries[t].tribType = 4;
    d.tributaries[t].flow = {3, 0.1f};
  }
  for (int c = 1; c <= 5; ++c) d.channels[c].name = "C";
  for (int o = 1; o <= 12; ++o) d.modelOptions[o] = 3;
  for (int k = 1; k <= 17; ++k) d.coefficients[k] = {9, 9};
  d.globalInputs[2] = {1, 0.2f};
  d.atmosLoads[2] = {30, 0.5f};
  d.landUses[3].name = "Forest";
  d.landUses[3].runoff = {0.4f, 0.1f};
  d.landUses[3].exportConc[2] = {20, 0.3f};
  r.overallBalanceVariance[3][5] = 2;
  r.predicted[2][2] = 50;
  p.log.messageText = "old\r\n";
  p.log.messageCount = 1;
  p.log.errorFlag = 1;
  p.log.messagesOn = 1;
  p.resultsValid = 1;
  p.run.caseFile = "/cases/big.lvc";

  ResetCase(p);

  EXPECT_EQ(d.Nseg, 1);
  EXPECT_EQ(d.Ntrib, 1);
  EXPECT_EQ(d.Npipe, 0);
  EXPECT_EQ(d.segments[1].name, "Segment 1");
  EXPECT_EQ(d.segments[1].segmentGroup, 1);
  EXPECT_EQ(d.segments[1].outflowSegment, 0);
  // All nine calibration factors return to mean 1, CV 0.
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(d.segments[1].calibrationFactors[k], (MeanCv{1, 0}));
  EXPECT_EQ(d.tributaries[1].name, "Trib 1");
  EXPECT_EQ(d.tributaries[1].tribSegment, 1);
  EXPECT_EQ(d.tributaries[1].tribType, 1);
  EXPECT_EQ(d.tributaries[1].flow, MeanCv{});
  for (int s = 2; s <= 50; ++s) {
    EXPECT_EQ(d.segments[s].name, "") << s;
    EXPECT_EQ(d.segments[s].surfaceArea, 0.0f) << s;
    EXPECT_EQ(d.segments[s].observed[4], MeanCv{}) << s;
  }
  for (int t = 2; t <= 100; ++t) EXPECT_EQ(d.tributaries[t].name, "") << t;
  for (int c = 0; c <= 10; ++c) EXPECT_EQ(d.channels[c].name, "") << c;
  // Options and coefficients come back as the dictionary defaults, e.g. SecchiChlSlope 0.025, the
  // value the turbidity tests also set.
  for (int o = 1; o <= 12; ++o) EXPECT_EQ(d.modelOptions[o], p.dictionary.optionDefaults[o]) << o;
  for (int k = 1; k <= 17; ++k) EXPECT_EQ(d.coefficients[k], p.dictionary.coefficientDefaults[k]) << k;
  EXPECT_EQ(d.coefficients[SecchiChlSlope], (MeanCv{0.025f, 0}));
  // The averaging period defaults to 1 and precipitation to an empty MeanCv.
  EXPECT_EQ(d.globalInputs[AveragingPeriod], (MeanCv{1, 0}));
  EXPECT_EQ(d.globalInputs[PrecipitationDepth], MeanCv{});
  EXPECT_EQ(d.title, "");
  EXPECT_EQ(d.notes[4], "");
  EXPECT_EQ(p.log.messageText, "");
  EXPECT_EQ(p.log.messageCount, 0);
  EXPECT_EQ(p.resultsValid, 0);

  // What the reset leaves as it was.
  EXPECT_EQ(d.atmosLoads[2], (MeanCv{30, 0.5f}));
  EXPECT_EQ(d.landUses[3].name, "Forest");
  // The land use keeps its name while its runoff and export concentrations are cleared.
  EXPECT_EQ(d.landUses[3].runoff, MeanCv{});
  EXPECT_EQ(d.landUses[3].exportConc[2], MeanCv{});
  // spareInteger survives even on segments whose other fields are cleared.
  EXPECT_EQ(d.segments[5].spareInteger, 11);
  EXPECT_EQ(d.segments[51].name, "whole water body");
  // The log loses its text and count but keeps the error flag and the collection switch.
  EXPECT_EQ(p.log.errorFlag, 1);
  EXPECT_EQ(p.log.messagesOn, 1);
  EXPECT_EQ(p.run.caseFile, "/cases/big.lvc");
  // Predictions stay while resultsValid drops to 0.
  EXPECT_EQ(r.predicted[2][2], 50.0f);

  // The variances of the old case are gone, over its own counts.
  EXPECT_EQ(r.overallBalanceVariance[3][5], 0.0f);
  for (int s = 1; s <= 21; ++s) {
    EXPECT_EQ(r.predictedVariance[s][2], 0.0f) << s;
    EXPECT_EQ(d.segments[s].observed[15].cv, 0.0f) << s;
  }
}
