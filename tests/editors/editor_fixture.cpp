/*
 * Builds the cases the editor tests open, and records what an editor asks or tells. BuildChainCase
 * fills a three-segment case in place, using FillSegment for each segment. The Set*Count helpers
 * then resize the segment, tributary and channel tables of that case. The tributary and channel
 * copies come from entry 1, so BuildChainCase must run first. ScriptedEditorPrompts hands out
 * queued answers in order and appends each message to a transcript; Take returns the transcript
 * and empties it.
 */
#include "editor_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "case/case_file.h"

namespace editortest {

using namespace casemodel;

// The folder and tp members are both built before this body runs, so the state directory can point
// into the folder. The directory string keeps a trailing slash.
EditorProgram::EditorProgram() { tp->run.stateDirectory = folder.path() + "/"; }

namespace {

// Every size scales with scale, so segments built with different scales never share a value. For
// example, scale 2 gives area 4, mean depth 8, length 6 and mixed layer depth 6, and observed
// variable v becomes 20 + v.
void FillSegment(Segment& seg, const std::string& name, int outflow, float scale) {
  seg.name = name;
  seg.outflowSegment = static_cast<Int>(outflow);
  seg.segmentGroup = 1;
  seg.surfaceArea = 2 * scale;
  seg.meanDepth = 4 * scale;
  seg.length = 3 * scale;
  seg.mixedLayerDepth = {3 * scale, 0.12f};
  seg.hypolimneticThickness = {scale, 0.2f};
  seg.nonAlgalTurbidity = {0.5f, 0.2f};
  for (int v = 1; v <= 9; ++v) seg.observed[v] = {10 * scale + v, 0.1f};
  // Entries 1..9 are filled, with calibration factors at mean 1 and CV 0.
  for (int k = 1; k <= 9; ++k) seg.calibrationFactors[k] = {1, 0};
  seg.internalLoads[TotalP] = {scale, 0.5f};
}

}  // namespace

void BuildChainCase(Program& program) {
  CaseData& data = program.caseData;
  data.title = "Chain of three basins";
  data.Nseg = 3;
  // The scales 1, 2 and 3 keep the segments distinct. Outflows 2, 3 and 0 chain them, and 0 drains
  // out of the reservoir.
  FillSegment(data.segments[1], "Upper Arm", 2, 1);
  FillSegment(data.segments[2], "Mid Basin", 3, 2);
  FillSegment(data.segments[3], "Dam Basin", 0, 3);
  data.Ntrib = 2;
  Tributary& mill = data.tributaries[1];
  mill.name = "Mill Creek";
  mill.tribSegment = 2;
  mill.tribType = MonitoredInflow;
  mill.drainageArea = 150;
  mill.flow = {60, 0.1f};
  mill.inflowConc[TotalP] = {120, 0.2f};
  mill.inflowConc[TotalN] = {1500, 0.15f};
  // Only land use 2, "Pasture", gets an area.
  mill.landUseAreas[2] = 15;
  Tributary& spring = data.tributaries[2];
  spring.name = "Dam Spring";
  spring.tribSegment = 3;
  spring.tribType = PointSource;
  spring.flow = {0.5f, 0};
  spring.inflowConc[TotalP] = {3000, 0.3f};
  data.Npipe = 1;
  Channel& cut = data.channels[1];
  cut.name = "Side Cut";
  cut.fromSegment = 2;
  cut.toSegment = 3;
  cut.advectiveFlow = {2, 0.2f};
  cut.exchangeFlow = {3, 0.5f};
  // names has eight entries and is read as names[u - 1], so LandUseCount must not exceed eight.
  // For u = 3 ("Row Crops"), runoff is 0.75 and the TotalP export is 75.
  const char* names[] = {"Forest", "Pasture", "Row Crops", "Urban", "Wetland", "Suburban", "Orchard", "Bare Soil"};
  for (int u = 1; u <= LandUseCount; ++u) {
    data.landUses[u].name = names[u - 1];
    data.landUses[u].runoff = {0.25f * u, 0.2f};
    data.landUses[u].exportConc[TotalP] = {25.0f * u, 0.4f};
    data.landUses[u].exportConc[ConservativeSubstance] = {100.0f * u, 0.3f};
  }
}

// New segments from 4 upward get scale 1, and then every segment up to count is rewired into one
// chain. With count 5 the chain is 1→2→3→4→5→out. With a count below 3, the higher segments keep
// their data but fall outside Nseg.
void SetSegmentCount(Program& program, int count) {
  CaseData& data = program.caseData;
  for (int s = 4; s <= count; ++s) FillSegment(data.segments[s], "Basin " + std::to_string(s), 0, 1);
  for (int s = 1; s <= count; ++s) data.segments[s].outflowSegment = static_cast<Int>(s < count ? s + 1 : 0);
  data.Nseg = static_cast<Int>(count);
}

void SetTributaryCount(Program& program, int count) {
  CaseData& data = program.caseData;
  // Entries from 3 upward copy Mill Creek, so they sit on segment 2 as monitored inflows. Entry 2
  // keeps Dam Spring.
  for (int t = 3; t <= count; ++t) {
    data.tributaries[t] = data.tributaries[1];
    data.tributaries[t].name = "Trib " + std::to_string(t);
  }
  data.Ntrib = static_cast<Int>(count);
}

void SetChannelCount(Program& program, int count) {
  CaseData& data = program.caseData;
  for (int c = 2; c <= count; ++c) {
    data.channels[c] = data.channels[1];
    data.channels[c].name = "Channel " + std::to_string(c);
  }
  // Every entry above count is reset to a default Channel, so count 0 empties the table. count
  // must not exceed MaxChannels.
  for (int c = count + 1; c <= MaxChannels; ++c) data.channels[c] = Channel{};
  data.Npipe = static_cast<Int>(count);
}

std::string CaseText(const Program& program) { return FormatCaseFile(program); }

bool ScriptedEditorPrompts::Ask(const std::string& question) {
  // An empty queue fails the test through ADD_FAILURE but lets it go on, answering no and marking
  // the line "(unexpected)".
  if (answers.empty()) {
    ADD_FAILURE() << "unexpected question: " << question;
    transcript.push_back("ask: " + question + " -> (unexpected)");
    return false;
  }
  const bool yes = answers.front();
  answers.pop_front();
  transcript.push_back("ask: " + question + (yes ? " -> yes" : " -> no"));
  return yes;
}

// std::exchange returns the transcript and leaves an empty vector behind.
std::vector<std::string> ScriptedEditorPrompts::Take() { return std::exchange(transcript, {}); }

}  // namespace editortest
