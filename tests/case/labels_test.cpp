/*
 * Calls Output_Init once on fresh label tables and checks every table it fills against literal
 * lists: global, substance and tributary type names, the balance term names, the first substance
 * map entries and three term orderings. Most tables are indexed from 1, so each expected list
 * carries an empty slot 0; the observed/predicted pair is the exception, indexed from 0.
 */
#include "case/labels.h"

#include <gtest/gtest.h>

#include <vector>

#include "case/message_log.h"

using namespace casemodel;

TEST(LabelTables, FilledAsTheProgramLabelsItsOutput) {
  LabelTables labels;
  MessageLog log;
  // Cleared first so that the check below shows Output_Init turning warnings on.
  log.showWarnings = 0;
  Output_Init(labels, log);

  EXPECT_EQ(log.showWarnings, 1);
  EXPECT_EQ(labels.Nglobals, 4);
  EXPECT_EQ(labels.globalNames[1], "AVERAGING PERIOD (YRS)");
  EXPECT_EQ(labels.globalNames[2], "PRECIPITATION (METERS)");
  EXPECT_EQ(labels.globalNames[3], "EVAPORATION (METERS)");
  EXPECT_EQ(labels.globalNames[4], "INCREASE IN STORAGE (METERS)");
  EXPECT_EQ(labels.Nsubstances, 5);
  const std::vector<std::string> substances = {"",        "CONSERVATIVE SUBST.", "TOTAL P", "TOTAL N",
                                               "ORTHO P", "INORGANIC N"};
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(labels.substanceNames[j], substances[j]) << j;
  // Only the first three entries of the map are pinned here.
  EXPECT_EQ(labels.substanceMap[1], 1);
  EXPECT_EQ(labels.substanceMap[2], 6);
  EXPECT_EQ(labels.substanceMap[3], 7);
  EXPECT_EQ(labels.obsPredLabels[0], "Observed");
  EXPECT_EQ(labels.obsPredLabels[1], "Predicted");
  EXPECT_EQ(labels.NtribTypes, 5);
  const std::vector<std::string> types = {
      "", "Monitored Inflow", "Non Point Inflow", "Point Source", "Reservoir Outflow", "Downstream Boundary"};
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(labels.tribTypeNames[j], types[j]) << j;

  EXPECT_EQ(labels.Nterms, 18);
  const std::vector<std::string> terms = {"",
                                          "PRECIPITATION",
                                          "EXTERNAL INFLOW",
                                          "***EVAPORATION",
                                          "GAUGED OUTFLOW",
                                          "***RETENTION",
                                          "ADVECTIVE INFLOW",
                                          "ADVECTIVE OUTFLOW",
                                          "DIFFUSIVE INFLOW",
                                          "***TOTAL INFLOW",
                                          "***TOTAL OUTFLOW",
                                          "***STORAGE INCREASE",
                                          "DIFFUSIVE OUTFLOW",
                                          "NET DIFFUSIVE INFLOW",
                                          "NET DIFFUSIVE OUTFLOW",
                                          "INTERNAL LOAD",
                                          "TRIBUTARY INFLOW",
                                          "NONPOINT INFLOW",
                                          "POINT-SOURCE INFLOW"};
  // Term names are indexed from 1 too, and the "***" prefix is part of the expected text.
  for (int t = 1; t <= 18; ++t) EXPECT_EQ(labels.balanceTermNames[t], terms[t]) << t;

  struct Order {
    const char* name;
    int count;
    const Int* entries;
    std::vector<int> expected;
  };
  // Each ordering lists numbers into balanceTermNames: the summary starts with 2, "EXTERNAL
  // INFLOW", then 1, "PRECIPITATION"; the segment ordering is the overall one with 6, "ADVECTIVE
  // INFLOW", placed after 18.
  const std::vector<Order> orders = {
      {"overall",
       labels.NoverallTerms,
       labels.overallTermOrder.data(),
       {1, 15, 16, 17, 18, 13, 9, 4, 7, 14, 10, 3, 11, 5}},
      {"segment",
       labels.NsegmentTerms,
       labels.segmentTermOrder.data(),
       {1, 15, 16, 17, 18, 6, 13, 9, 4, 7, 14, 10, 3, 11, 5}},
      {"summary", labels.NsummaryTerms, labels.summaryTermOrder.data(), {2, 1, 6, 11, 7, 4, 8, 3}},
  };
  for (const Order& order : orders) {
    // ASSERT ends the test when a count differs, so the inner loop never indexes past the expected
    // list.
    ASSERT_EQ(order.count, static_cast<int>(order.expected.size())) << order.name;
    // entries[i + 1] because the stored orderings start at index 1.
    for (int i = 0; i < order.count; ++i) EXPECT_EQ(order.entries[i + 1], order.expected[i]) << order.name << " " << i;
  }
}
