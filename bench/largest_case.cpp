/*
 * Builds the benchmark cases by filling a reset CaseData directly. SetCaseOptions sets the models,
 * global inputs and atmospheric loads that every case shares, and FillSegment and FillTributary
 * fill one element from its index alone. MakeLargestCase combines these with land uses and
 * channels at the maximum counts. MakeMidCase must be called on a fresh program because it first
 * builds the largest case, then lowers the counts and refills the tributaries and channel ends so
 * that they stay within the fewer segments. All arrays here are indexed from 1.
 */
#include "largest_case.h"

#include <string>

#include "case/reset.h"
#include "test_dictionary.h"

namespace bench {

using namespace casemodel;

void SetCaseOptions(CaseData& d) {
  d.modelOptions[ConservativeOption] = 1;
  d.modelOptions[PhosphorusOption] = 1;  // second order, decay with overflow rate
  d.modelOptions[NitrogenOption] = 1;    // second order, decay with overflow rate
  d.modelOptions[ChlorophyllOption] = 1;
  d.modelOptions[TransparencyOption] = 1;
  d.modelOptions[DispersionOption] = 1;
  d.modelOptions[PhosphorusCalibrationOption] = CalibrateDecayRates;
  d.modelOptions[NitrogenCalibrationOption] = CalibrateDecayRates;
  d.modelOptions[ErrorAnalysisOption] = AllInputs;
  d.modelOptions[AvailabilityOption] = AvailabilityOff;
  d.modelOptions[BalanceTablesOption] = ObservedWhereAvailable;
  d.globalInputs[AveragingPeriod] = {1, 0};
  d.globalInputs[PrecipitationDepth] = {0.8f, 0.2f};
  d.globalInputs[EvaporationDepth] = {0.6f, 0.2f};
  d.atmosLoads[ConservativeSubstance] = {5, 0.5f};
  d.atmosLoads[TotalP] = {30, 0.5f};
  d.atmosLoads[TotalN] = {1000, 0.5f};
  d.atmosLoads[OrthoP] = {15, 0.5f};
  d.atmosLoads[InorganicN] = {500, 0.5f};
}

void FillSegment(Segment& seg, int s) {
  seg.name = "Segment " + std::to_string(s);
  // The sizes cycle with s so that the segments differ; for example, s=7 gives area 2+2=4, depth
  // 4+0=4 and length 1.5+1=2.5.
  seg.surfaceArea = 2.0f + static_cast<float>(s % 5);
  seg.meanDepth = 4.0f + static_cast<float>(s % 7);
  seg.length = 1.5f + static_cast<float>(s % 3);
  seg.mixedLayerDepth = {3.5f, 0.1f};
  seg.hypolimneticThickness = {2, 0.1f};
  seg.nonAlgalTurbidity = {0.6f, 0.1f};
  seg.internalLoads[TotalP] = {0.2f, 0.3f};
  seg.observed[ConservativeConc] = {40, 0.1f};
  seg.observed[TotalPConc] = {60, 0.1f};
  seg.observed[TotalNConc] = {900, 0.1f};
  seg.observed[ChlorophyllA] = {15, 0.1f};
  seg.observed[SecchiDepth] = {1.2f, 0.1f};
  seg.observed[OrganicN] = {500, 0.1f};
  seg.observed[TotalPMinusOrthoP] = {35, 0.1f};
  // All nine calibration factors start at 1.
  for (int k = 1; k <= 9; ++k) seg.calibrationFactors[k] = {1, 0.05f};
}

void FillTributary(Tributary& trib, int t, int segment, int type) {
  trib.name = "Trib " + std::to_string(t);
  trib.tribSegment = static_cast<Int>(segment);
  trib.tribType = static_cast<Int>(type);
  trib.drainageArea = 20;
  // A non-point tributary's flow comes from its land uses; withdrawals are small.
  const float flow = type == NonPointInflow ? 0.0f : type == ReservoirOutflow ? 0.2f : 4.0f;
  trib.flow = {flow, 0.1f};
  // conc[0] only pads the array so that conc[j] lines up with the 1-based inflowConc[j] for
  // j=1..5.
  const float conc[] = {0, 50, 120, 1500, 40, 700};
  for (int j = 1; j <= 5; ++j) trib.inflowConc[j] = {conc[j], 0.15f};
  for (int u = 1; u <= LandUseCount; ++u) trib.landUseAreas[u] = 2.5f;
}

void MakeLargestCase(Program& program) {
  testsupport::LoadTestDictionary(program.dictionary);
  ResetCase(program);
  CaseData& d = program.caseData;
  d.title = "Largest case";
  d.Nseg = MaxSegments;
  d.Ntrib = MaxTributaries;
  d.Npipe = MaxChannels;
  SetCaseOptions(d);
  for (int u = 1; u <= LandUseCount; ++u) {
    LandUse& use = d.landUses[u];
    use.name = "Use " + std::to_string(u);
    use.runoff = {0.3f, 0.2f};
    const float conc[] = {0, 20, 80, 1200, 30, 600};
    for (int j = 1; j <= 5; ++j) use.exportConc[j] = {conc[j], 0.3f};
  }
  for (int s = 1; s <= d.Nseg; ++s) {
    Segment& seg = d.segments[s];
    FillSegment(seg, s);
    // Integer halving makes a binary tree: segments 2 and 3 drain to 1, and 4 and 5 drain to 2.
    // Segment 1 gets 0, which makes it the outlet.
    seg.outflowSegment = static_cast<Int>(s / 2);
    // Groups of ten: segments 1..10 form group 1 and 11..20 form group 2, so 50 segments give 5
    // groups.
    seg.segmentGroup = static_cast<Int>(1 + (s - 1) / 10);
  }
  for (int t = 1; t <= d.Ntrib; ++t) {
    // The type cycles 1..5 with t, so t=6 is type 1 again.
    const int type = 1 + (t - 1) % 5;
    // Downstream boundaries sit on segment 1. Every other tributary goes to 1+(7t mod Nseg); for
    // example, t=4 with 50 segments gives 1+28 = segment 29.
    FillTributary(d.tributaries[t], t, type == DownstreamBoundary ? 1 : 1 + (t * 7) % d.Nseg, type);
  }
  for (int c = 1; c <= d.Npipe; ++c) {
    Channel& channel = d.channels[c];
    channel.name = "Channel " + std::to_string(c);
    // Channel c runs from segment 40+c to segment 20+c, so ten channels link 41..50 to 21..30.
    // This needs 50 segments, which is why MakeMidCase moves the channel ends.
    channel.fromSegment = static_cast<Int>(40 + c);
    channel.toSegment = static_cast<Int>(20 + c);
    channel.advectiveFlow = {0.1f, 0.2f};
    channel.exchangeFlow = {0.5f, 0.2f};
  }
  // Only the name is set; nothing is written to disk here.
  program.run.caseFile = "largest.lvc";
}

void MakeMidCase(Program& program) {
  MakeLargestCase(program);
  CaseData& d = program.caseData;
  // Only the counts drop. Entries past them keep the largest case's values but lie outside Nseg,
  // Ntrib and Npipe.
  d.Nseg = 25;
  d.Ntrib = 50;
  d.Npipe = 5;
  // The tributaries are refilled because their segment depends on Nseg: t=4 now gives 1+(28 mod
  // 25) = segment 4 instead of 29.
  for (int t = 1; t <= d.Ntrib; ++t) {
    const int type = 1 + (t - 1) % 5;
    FillTributary(d.tributaries[t], t, type == DownstreamBoundary ? 1 : 1 + (t * 7) % d.Nseg, type);
  }
  for (int c = 1; c <= d.Npipe; ++c) {
    // With 25 segments, channel c runs from 15+c to 7+c (25/2 = 12, and 12-5 = 7); for example,
    // c=1 links segment 16 to segment 8.
    d.channels[c].fromSegment = static_cast<Int>(d.Nseg - 10 + c);
    d.channels[c].toSegment = static_cast<Int>(d.Nseg / 2 - 5 + c);
  }
  program.run.caseFile = "case25.lvc";
}

}  // namespace bench
