/*
 * Keeps the numbered segment, tributary and channel tables in step while records are added or
 * removed. Insert and delete move the later records one slot with the copy functions, blank the
 * freed or new slot with the clear functions and change the count last. Segment changes also
 * reroute a deleted segment's inflows to its own outflow. Tributaries only move, and channels are
 * only copied and cleared here.
 */
#include "case/records.h"

#include <string>

#include "case/program.h"

namespace casemodel {

namespace {

// Copy and clear reach every slot that the reset clears; slot 51 of the segments
// belongs to the run's whole-water-body values.
constexpr int LastSegmentSlot = MaxSegments;
constexpr int LastTributarySlot = MaxTributaries;
constexpr int LastChannelSlot = MaxChannels;

// True for 0..last inclusive, so slot 0 and the last slot both count; any other number makes Copy
// or Clear do nothing.
bool InSlots(int i, int last) { return i >= 0 && i <= last; }

void DeleteSegment(Program& program, int s) {
  CaseData& data = program.caseData;
  Host& host = *program.host;
  // The only remaining segment is never deleted, so a case keeps at least one.
  if (data.Nseg < 2) return;

  const Int downstream = data.segments[s].outflowSegment;
  // Rerouting must come before renumbering: in the other order, inflows into the old s+1, by then
  // numbered s, would be rerouted too. Deleting 2 of 4 with 1→2 and 2→3 sends 1 to 3, which the
  // next loop makes 2, the old segment 3 under its new number.
  for (int i = 1; i <= data.Nseg; ++i) {
    if (data.segments[i].outflowSegment == s) data.segments[i].outflowSegment = downstream;
  }
  for (int i = 1; i <= data.Nseg; ++i) {
    if (data.segments[i].outflowSegment > s) --data.segments[i].outflowSegment;
  }
  // Moves each later record down one slot, starting just past the gap, so nothing is overwritten
  // before it is copied; the vacated last slot is then blanked.
  for (int i = s; i <= data.Nseg - 1; ++i) CopySegment(data, i + 1, i);
  ClearSegment(data, data.Nseg);
  --data.Nseg;

  for (int t = 1; t <= data.Ntrib; ++t) {
    Tributary& trib = data.tributaries[t];
    // A tributary on the deleted segment is left on segment 0 with a message; those on later
    // segments follow their segment down.
    if (trib.tribSegment == s) {
      host.MessageBox("Tributary " + std::to_string(t) + " " + trib.name + " Assigned to Segment 0", MessageIcon::None,
                      "");
      trib.tribSegment = 0;
    } else if (trib.tribSegment > s) {
      --trib.tribSegment;
    }
  }
  for (int c = 1; c <= data.Npipe; ++c) {
    Channel& channel = data.channels[c];
    // A channel touching the deleted segment loses both ends, even the one still valid; the zeroed
    // ends are not decremented below, as 0 is never above s.
    if (channel.fromSegment == s || channel.toSegment == s) {
      host.MessageBox("Channel " + std::to_string(c) + " " + channel.name + " Assigned to Segment 0", MessageIcon::None,
                      "");
      channel.fromSegment = 0;
      channel.toSegment = 0;
    }
    if (channel.fromSegment > s) --channel.fromSegment;
    if (channel.toSegment > s) --channel.toSegment;
  }
}

void InsertSegment(CaseData& data, int s) {
  // A table already at MaxInsertSegments is left unchanged, without a message.
  if (data.Nseg >= MaxInsertSegments) return;
  // Outflows equal to s still name segment s, which stays in place, and outflow 0 is never above
  // s, so neither moves.
  for (int i = 1; i <= data.Nseg; ++i) {
    if (data.segments[i].outflowSegment > s) ++data.segments[i].outflowSegment;
  }
  // Copies from the top down into the next slot up, so each record moves before its slot is
  // overwritten: inserting after 2 of 3 moves 3 to 4 and blanks 3.
  for (int j = data.Nseg; j >= s + 1; --j) CopySegment(data, j, j + 1);
  ClearSegment(data, s + 1);
  data.segments[s + 1].name = "????????";
  ++data.Nseg;

  for (int t = 1; t <= data.Ntrib; ++t) {
    if (data.tributaries[t].tribSegment > s) ++data.tributaries[t].tribSegment;
  }
  for (int c = 1; c <= data.Npipe; ++c) {
    if (data.channels[c].fromSegment > s) ++data.channels[c].fromSegment;
    if (data.channels[c].toSegment > s) ++data.channels[c].toSegment;
  }
}

}  // namespace

void InsertDeleteSegment(Program& program, int s, int operation) {
  // Insert after segment 0 puts the new segment first: a case without segments gets
  // its segment 1 that way.
  const int first = operation == InsertRecord ? 0 : 1;
  // Out-of-range numbers return silently; an operation value other than the two named ones passes
  // this check and then does nothing.
  if (s < first || s > program.caseData.Nseg) return;
  if (operation == DeleteRecord) DeleteSegment(program, s);
  else if (operation == InsertRecord) InsertSegment(program.caseData, s);
}

void CopySegment(CaseData& data, int from, int to) {
  if (!InSlots(from, LastSegmentSlot) || !InSlots(to, LastSegmentSlot)) return;
  const Segment& a = data.segments[from];
  Segment& b = data.segments[to];
  b.name = a.name;
  b.outflowSegment = a.outflowSegment;
  b.segmentGroup = a.segmentGroup;
  b.surfaceArea = a.surfaceArea;
  b.meanDepth = a.meanDepth;
  b.length = a.length;
  b.mixedLayerDepth = a.mixedLayerDepth;
  b.hypolimneticThickness = a.hypolimneticThickness;
  b.nonAlgalTurbidity = a.nonAlgalTurbidity;
  b.spareReal = a.spareReal;
  // Only the listed fields move, and index 0 of the load, calibration and observed arrays keeps
  // the target's value.
  for (int j = 1; j <= 7; ++j) b.internalLoads[j] = a.internalLoads[j];
  for (int k = 1; k <= 9; ++k) {
    b.calibrationFactors[k] = a.calibrationFactors[k];
    b.observed[k] = a.observed[k];
  }
}

void ClearSegment(CaseData& data, int s) {
  if (!InSlots(s, LastSegmentSlot)) return;
  Segment& seg = data.segments[s];
  seg.name.clear();
  seg.outflowSegment = 0;
  // A cleared segment is in group 1, and each calibration factor below is set to {1, 0} rather
  // than left zero.
  seg.segmentGroup = 1;
  seg.surfaceArea = 0;
  seg.meanDepth = 0;
  seg.length = 0;
  seg.mixedLayerDepth = {};
  seg.hypolimneticThickness = {};
  seg.nonAlgalTurbidity = {};
  seg.spareReal = 0;
  for (int j = 1; j <= 7; ++j) seg.internalLoads[j] = {};
  for (int k = 1; k <= 9; ++k) {
    seg.calibrationFactors[k] = {1.0f, 0.0f};
    seg.observed[k] = {};
  }
}

void InsertDeleteTributary(Program& program, int t, int operation) {
  CaseData& data = program.caseData;
  const int first = operation == InsertRecord ? 0 : 1;  // as for segments
  if (t < first || t > data.Ntrib) return;
  if (operation == DeleteRecord) {
    // As with segments, the last remaining tributary is never deleted; ConvertInternalLoads in
    // version5.cpp detects this by the unchanged count.
    if (data.Ntrib < 2) return;
    for (int i = t; i <= data.Ntrib - 1; ++i) CopyTributary(data, i + 1, i);
    ClearTributary(data, data.Ntrib);
    --data.Ntrib;
  } else if (operation == InsertRecord) {
    if (data.Ntrib >= MaxInsertTributaries) return;
    for (int j = data.Ntrib; j >= t + 1; --j) CopyTributary(data, j, j + 1);
    ClearTributary(data, t + 1);
    data.tributaries[t + 1].name = "????????";
    ++data.Ntrib;
  }
}

void CopyTributary(CaseData& data, int from, int to) {
  if (!InSlots(from, LastTributarySlot) || !InSlots(to, LastTributarySlot)) return;
  const Tributary& a = data.tributaries[from];
  Tributary& b = data.tributaries[to];
  b.name = a.name;
  b.tribSegment = a.tribSegment;
  b.tribType = a.tribType;
  b.drainageArea = a.drainageArea;
  b.flow = a.flow;
  b.spareReal = a.spareReal;
  for (int u = 1; u <= LandUseCount; ++u) b.landUseAreas[u] = a.landUseAreas[u];
  for (int j = 1; j <= 7; ++j) b.inflowConc[j] = a.inflowConc[j];
}

void ClearTributary(CaseData& data, int t) {
  if (!InSlots(t, LastTributarySlot)) return;
  Tributary& trib = data.tributaries[t];
  trib.name.clear();
  // A blank tributary points at segment 1, unlike a blank segment whose outflow is 0, and is a
  // monitored inflow.
  trib.tribSegment = 1;
  trib.tribType = MonitoredInflow;
  trib.drainageArea = 0;
  trib.flow = {};
  trib.spareReal = 0;
  for (int u = 1; u <= LandUseCount; ++u) trib.landUseAreas[u] = 0;
  for (int j = 1; j <= 7; ++j) trib.inflowConc[j] = {};
}

void CopyChannel(CaseData& data, int from, int to) {
  if (!InSlots(from, LastChannelSlot) || !InSlots(to, LastChannelSlot)) return;
  // Channels are copied and cleared as whole structs, unlike segments and tributaries.
  data.channels[to] = data.channels[from];
}

void ClearChannel(CaseData& data, int c) {
  if (!InSlots(c, LastChannelSlot)) return;
  data.channels[c] = Channel{};
}

}  // namespace casemodel
