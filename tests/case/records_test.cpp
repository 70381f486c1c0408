/*
 * Tests the record maintenance calls on a Program's case: deleting and inserting segments and
 * tributaries with every link renumbered, the limits on counts and record numbers, and copying and
 * clearing single records. Records are indexed from 1 and a link of 0 means none; TestProgram
 * supplies a Program whose host keeps the texts of message boxes.
 */
#include "case/records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case/program.h"
#include "test_program.h"

using namespace casemodel;
using testsupport::TestProgram;

namespace {

// Three segments in a chain 1 -> 2 -> 3 -> out, tributaries on 2 and 3, a channel 1-3.
void BuildChain(Program& p) {
  CaseData& d = p.caseData;
  d.Nseg = 3;
  for (int s = 1; s <= 3; ++s) {
    Segment& seg = d.segments[s];
    seg.name = "Seg " + std::to_string(s);
    // Segments 1 and 2 drain into the next one; segment 3 has outflow 0.
    seg.outflowSegment = static_cast<Int>(s < 3 ? s + 1 : 0);
    seg.surfaceArea = 10.0f * s;
    seg.meanDepth = static_cast<Real>(s);
    // Values scaled by s let a test tell which old segment landed in a slot; calibration 1.5
    // differs from the 1.0 a cleared slot gets.
    seg.observed[TotalPConc] = {20.0f * s, 0.1f};
    seg.internalLoads[TotalP] = {0.5f * s, 0.2f};
    seg.calibrationFactors[TotalPFactor] = {1.5f, 0.1f};
  }
  d.Ntrib = 2;
  d.tributaries[1].name = "North";
  d.tributaries[1].tribSegment = 2;
  d.tributaries[2].name = "South";
  d.tributaries[2].tribSegment = 3;
  // Npipe is the count of channels.
  d.Npipe = 1;
  d.channels[1].name = "Link";
  d.channels[1].fromSegment = 1;
  d.channels[1].toSegment = 3;
}

}  // namespace

TEST(RecordMaintenance, DeleteMiddleSegmentRedirectsLinksAndReportsTributary) {
  TestProgram tp;
  Program& p = *tp;
  BuildChain(p);
  const Segment third = p.caseData.segments[3];

  // Deleting 2 shifts segment 3 down to 2, sends segment 1's outflow where 2's went, and moves
  // tributary 1, which sat on 2, to 0 with a message box.
  InsertDeleteSegment(p, 2, DeleteRecord);

  const CaseData& d = p.caseData;
  ASSERT_EQ(d.Nseg, 2);
  EXPECT_EQ(d.segments[1].outflowSegment, 2);  // drained into 2, now where 2 drained (3, renumbered 2)
  EXPECT_EQ(d.segments[2].outflowSegment, 0);
  EXPECT_EQ(d.segments[2].name, "Seg 3");
  EXPECT_EQ(d.segments[2].surfaceArea, third.surfaceArea);
  EXPECT_EQ(d.segments[2].observed[TotalPConc], third.observed[TotalPConc]);
  EXPECT_EQ(d.segments[2].internalLoads[TotalP], third.internalLoads[TotalP]);
  EXPECT_EQ(d.segments[3].name, "");  // the freed slot is cleared
  EXPECT_EQ(d.segments[3].calibrationFactors[TotalPFactor].mean, 1.0f);
  EXPECT_EQ(d.tributaries[1].tribSegment, 0);
  EXPECT_EQ(d.tributaries[2].tribSegment, 2);
  EXPECT_EQ(d.channels[1].fromSegment, 1);
  EXPECT_EQ(d.channels[1].toSegment, 2);
  EXPECT_EQ(tp.host.boxes, std::vector<std::string>{"Tributary 1 North Assigned to Segment 0"});
}

TEST(RecordMaintenance, DeleteOutletSegmentCutsChannelAndUpstreamDrainsOut) {
  TestProgram tp;
  Program& p = *tp;
  BuildChain(p);

  // Deleting the last segment: segment 2 takes 3's outflow of 0, and a channel touching 3 loses
  // both ends, not just the one on 3, with tributary boxes shown before channel boxes.
  InsertDeleteSegment(p, 3, DeleteRecord);

  const CaseData& d = p.caseData;
  ASSERT_EQ(d.Nseg, 2);
  EXPECT_EQ(d.segments[1].outflowSegment, 2);
  EXPECT_EQ(d.segments[2].outflowSegment, 0);
  EXPECT_EQ(d.tributaries[1].tribSegment, 2);
  EXPECT_EQ(d.tributaries[2].tribSegment, 0);
  EXPECT_EQ(d.channels[1].fromSegment, 0);
  EXPECT_EQ(d.channels[1].toSegment, 0);
  EXPECT_EQ(tp.host.boxes, (std::vector<std::string>{"Tributary 2 South Assigned to Segment 0",
                                                     "Channel 1 Link Assigned to Segment 0"}));
}

TEST(RecordMaintenance, InsertAfterFirstSegmentRenumbersEveryLink) {
  TestProgram tp;
  Program& p = *tp;
  BuildChain(p);
  const Segment second = p.caseData.segments[2];

  // The new record goes in at 2 with the placeholder name, outflow 0, group 1 and calibration {1,
  // 0}; links numbered 2 or more grow by one (1's outflow 2 to 3, channel end 3 to 4), while links
  // to 1 and outflows of 0 stay.
  InsertDeleteSegment(p, 1, InsertRecord);

  const CaseData& d = p.caseData;
  ASSERT_EQ(d.Nseg, 4);
  EXPECT_EQ(d.segments[2].name, "????????");
  EXPECT_EQ(d.segments[2].outflowSegment, 0);
  EXPECT_EQ(d.segments[2].segmentGroup, 1);
  EXPECT_EQ(d.segments[2].surfaceArea, 0.0f);
  EXPECT_EQ(d.segments[2].calibrationFactors[TotalPFactor], (MeanCv{1.0f, 0.0f}));
  EXPECT_EQ(d.segments[1].outflowSegment, 3);
  EXPECT_EQ(d.segments[3].name, "Seg 2");
  EXPECT_EQ(d.segments[3].outflowSegment, 4);
  EXPECT_EQ(d.segments[3].observed[TotalPConc], second.observed[TotalPConc]);
  EXPECT_EQ(d.segments[4].outflowSegment, 0);
  EXPECT_EQ(d.tributaries[1].tribSegment, 3);
  EXPECT_EQ(d.tributaries[2].tribSegment, 4);
  EXPECT_EQ(d.channels[1].fromSegment, 1);
  EXPECT_EQ(d.channels[1].toSegment, 4);
  EXPECT_TRUE(tp.host.boxes.empty());
}

// Insert after record 0: the only way a case without tributaries or segments gets its
// first one, and in a case with records the new one comes first.
TEST(RecordMaintenance, InsertAfterZeroPutsTheNewRecordFirst) {
  TestProgram tp;
  Program& p = *tp;
  CaseData& d = p.caseData;
  d.Ntrib = 0;
  // On an empty table the new tributary goes on segment 1.
  InsertDeleteTributary(p, 0, InsertRecord);
  EXPECT_EQ(d.Ntrib, 1);
  EXPECT_EQ(d.tributaries[1].name, "????????");
  EXPECT_EQ(d.tributaries[1].tribSegment, 1);
  d.tributaries[1].name = "First";
  InsertDeleteTributary(p, 0, InsertRecord);
  EXPECT_EQ(d.Ntrib, 2);
  EXPECT_EQ(d.tributaries[1].name, "????????");
  EXPECT_EQ(d.tributaries[2].name, "First");

  d.Nseg = 0;
  d.Ntrib = 0;
  InsertDeleteSegment(p, 0, InsertRecord);
  EXPECT_EQ(d.Nseg, 1);
  EXPECT_EQ(d.segments[1].name, "????????");
  EXPECT_EQ(d.segments[1].outflowSegment, 0);

  // 1 "A" drains out; a tributary on it: after the insert both point at segment 2.
  d.segments[1].name = "A";
  d.Ntrib = 1;
  d.tributaries[1].tribSegment = 1;
  // Links to 1 become 2, while the outflow 0 of A stays 0.
  InsertDeleteSegment(p, 0, InsertRecord);
  EXPECT_EQ(d.Nseg, 2);
  EXPECT_EQ(d.segments[1].name, "????????");
  EXPECT_EQ(d.segments[2].name, "A");
  EXPECT_EQ(d.segments[2].outflowSegment, 0);
  EXPECT_EQ(d.tributaries[1].tribSegment, 2);
  EXPECT_TRUE(tp.host.boxes.empty());
}

TEST(RecordMaintenance, CountLimitsAndRecordNumbersOutsideTheTable) {
  TestProgram tp;
  Program& p = *tp;
  CaseData& d = p.caseData;

  // One segment, one tributary: delete does nothing.
  InsertDeleteSegment(p, 1, DeleteRecord);
  InsertDeleteTributary(p, 1, DeleteRecord);
  // The default TestProgram case has one segment and one tributary, and neither delete removes the
  // last record.
  EXPECT_EQ(d.Nseg, 1);
  EXPECT_EQ(d.Ntrib, 1);
  EXPECT_EQ(d.segments[1].name, "Segment 1");

  // Insert stops at 49 segments and 99 tributaries.
  while (d.Nseg < 60) {
    const Int before = d.Nseg;
    InsertDeleteSegment(p, d.Nseg, InsertRecord);
    if (d.Nseg == before) break;
  }
  // The bound 60 and the break above end each loop whether or not a cap is hit; the count must
  // stop exactly at the cap.
  EXPECT_EQ(d.Nseg, MaxInsertSegments);
  while (d.Ntrib < 120) {
    const Int before = d.Ntrib;
    InsertDeleteTributary(p, d.Ntrib, InsertRecord);
    if (d.Ntrib == before) break;
  }
  EXPECT_EQ(d.Ntrib, MaxInsertTributaries);

  // Record numbers outside 1..count for delete and 0..count for insert are refused.
  const CaseData before = d;
  // 50 lies past the count of 49; 0 is skipped for insert since insert after 0 is valid.
  for (int s : {-1, 0, 50, 51, 52, 1000}) {
    InsertDeleteSegment(p, s, DeleteRecord);
    if (s != 0) InsertDeleteSegment(p, s, InsertRecord);
  }
  for (int t : {-1, 0, 100, 101, 1000}) {
    InsertDeleteTributary(p, t, DeleteRecord);
    if (t != 0) InsertDeleteTributary(p, t, InsertRecord);
  }
  InsertDeleteSegment(p, 3, 2);  // an unknown operation does nothing
  InsertDeleteTributary(p, 3, 2);
  EXPECT_TRUE(d == before);

  // Copy and clear accept the slots the reset clears and refuse anything past them.
  for (int bad : {-1, 51, 52, 500}) {
    CopySegment(d, 1, bad);
    CopySegment(d, bad, 1);
    ClearSegment(d, bad);
  }
  for (int bad : {-1, 101, 500}) {
    CopyTributary(d, 1, bad);
    CopyTributary(d, bad, 1);
    ClearTributary(d, bad);
  }
  for (int bad : {-1, 11, 500}) {
    CopyChannel(d, 1, bad);
    CopyChannel(d, bad, 1);
    ClearChannel(d, bad);
  }
  EXPECT_TRUE(d == before);

  // Slot 50 is a valid target for copy even though insert stops at 49 segments; likewise slot 100
  // for tributaries and 10 for channels.
  CopySegment(d, 1, 50);
  EXPECT_EQ(d.segments[50].name, d.segments[1].name);
  // Slot 0 can be cleared, and clearing sets its group to 1.
  ClearSegment(d, 0);
  EXPECT_EQ(d.segments[0].segmentGroup, 1);
  d.channels[1].name = "c";
  CopyChannel(d, 1, 10);
  EXPECT_EQ(d.channels[10].name, "c");
  CopyTributary(d, 1, 100);
  EXPECT_EQ(d.tributaries[100].name, d.tributaries[1].name);
}

TEST(RecordMaintenance, CopyAndClearLeaveSpareIntegerAndDerivedObservations) {
  CaseData d;
  Segment& a = d.segments[1];
  a.name = "A";
  a.spareInteger = 7;
  a.spareReal = 2.5f;
  a.observed[9] = {3.0f, 0.1f};
  a.observed[12] = {4.0f, 0.2f};
  d.segments[2].spareInteger = 9;
  d.segments[2].observed[12] = {8.0f, 0.3f};

  // Copy takes name, spareReal and observed[9] from segment 1 but leaves the target's spareInteger
  // and observed[12].
  CopySegment(d, 1, 2);
  EXPECT_EQ(d.segments[2].name, "A");
  EXPECT_EQ(d.segments[2].spareReal, 2.5f);
  EXPECT_EQ(d.segments[2].observed[9], a.observed[9]);
  EXPECT_EQ(d.segments[2].spareInteger, 9);
  EXPECT_EQ(d.segments[2].observed[12], (MeanCv{8.0f, 0.3f}));

  // Clear resets observed[9] and spareReal but also keeps spareInteger and observed[12].
  ClearSegment(d, 2);
  EXPECT_EQ(d.segments[2].spareInteger, 9);
  EXPECT_EQ(d.segments[2].observed[12], (MeanCv{8.0f, 0.3f}));
  EXPECT_EQ(d.segments[2].observed[9], MeanCv{});
  EXPECT_EQ(d.segments[2].spareReal, 0.0f);

  Tributary& t = d.tributaries[3];
  t.name = "T";
  t.tribSegment = 4;
  t.tribType = DownstreamBoundary;
  t.landUseAreas[8] = 5;
  t.inflowConc[7] = {1, 1};
  // t refers into the table, so the checks below read the cleared slot: empty name, segment 1,
  // MonitoredInflow, and zeroed areas and concentrations.
  ClearTributary(d, 3);
  EXPECT_EQ(t.name, "");
  EXPECT_EQ(t.tribSegment, 1);
  EXPECT_EQ(t.tribType, MonitoredInflow);
  EXPECT_EQ(t.landUseAreas[8], 0.0f);
  EXPECT_EQ(t.inflowConc[7], MeanCv{});
}
