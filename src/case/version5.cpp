#include "case/version5.h"

#include <array>
#include <cmath>
#include <string>

#include "case/estimates.h"
#include "case/field_stream.h"
#include "case/file_replace.h"
#include "case/fresh_case.h"
#include "case/program.h"
#include "case/records.h"

namespace casemodel {

namespace {

// Version-5 tributary types that differ from the current ones.
constexpr int Version5InternalLoad = 5;
constexpr int Version5DownstreamBoundary = 6;

constexpr int Version5Globals = 8;        // pair 6 is the dispersion coefficient
constexpr int Version5Options = 11;       // the output destination did not exist
constexpr int Version5Coefficients = 12;  // coefficients 2..13
constexpr int Version5Substances = 5;
constexpr int InternalLoadSlots = 5;

// The six version-5 calibration factors in file order, as coefficient indexes.
constexpr std::array<int, 6> CalibrationOrder = {TotalPFactor, TotalNFactor,   ChlorophyllFactor,
                                                 SecchiFactor, OrganicNFactor, DispersionFactor};

// Reads the converter's fields into data, an empty case; availability receives the
// availability factors of substances 1..5. False when the stream fails.
bool ParseVersion5(std::string_view bytes, CaseData& data, std::array<Real, Version5Substances + 1>& availability) {
  FieldReader in(bytes);
  try {
    in.Skip();  // version
    data.title = in.Text();
    in.Skip();
    data.Nseg = in.Count(MaxSegments, "segments");
    data.Ntrib = in.Count(MaxTributaries, "tributaries");
    data.Npipe = in.Count(MaxChannels, "channels");
    in.Skip();
    for (int g = 1; g <= Version5Globals; ++g) data.globalInputs[g] = in.Pair();
    in.Skip();
    for (int o = 1; o <= Version5Options; ++o) data.modelOptions[o] = in.Integer();
    in.Skip();
    in.Skip(10);
    in.Skip();
    for (int k = 2; k <= Version5Coefficients + 1; ++k) data.coefficients[k] = in.Pair();
    in.Skip();
    for (int j = 1; j <= Version5Substances; ++j) {
      in.Skip();  // name
      data.atmosLoads[j] = in.Pair();
      availability[j] = in.RealNumber();
    }

    in.Skip();
    for (int s = 1; s <= data.Nseg; ++s) {
      Segment& seg = data.segments[s];
      ReadSegmentHead(in, seg);
      for (int v = 1; v <= 9; ++v) seg.observed[v] = in.Pair();
      for (const int k : CalibrationOrder) seg.calibrationFactors[k] = in.Pair();
      in.Skip();
      seg.spareInteger = in.Integer();
      seg.spareReal = in.RealNumber();
    }

    in.Skip();
    for (int t = 1; t <= data.Ntrib; ++t) {
      Tributary& trib = data.tributaries[t];
      trib.name = in.Text();
      trib.tribSegment = in.Integer();
      trib.tribType = in.Integer();
      trib.drainageArea = in.RealNumber();
      trib.flow = in.Pair();
      for (int j = 1; j <= Version5Substances; ++j) trib.inflowConc[j] = in.Pair();
      for (int u = 1; u <= LandUseCount; ++u) trib.landUseAreas[u] = in.RealNumber();
      in.RealNumber();  // not used
    }

    in.Skip();
    for (int c = 1; c <= data.Npipe; ++c) {
      Channel& channel = data.channels[c];
      channel.name = in.Text();
      channel.fromSegment = in.Integer();
      channel.toSegment = in.Integer();
      channel.advectiveFlow = in.Pair();
      channel.exchangeFlow = in.Pair();
    }

    in.Skip();
    for (int u = 1; u <= LandUseCount; ++u) {
      LandUse& use = data.landUses[u];
      use.name = in.Text();
      use.runoff = in.Pair();
      for (int j = 1; j <= Version5Substances; ++j) use.exportConc[j] = in.Pair();
    }

    in.Skip();
    for (int line = 1; line <= NoteLines; ++line) data.notes[line] = in.Text();
  } catch (const FieldStreamError&) {
    return false;
  }
  return true;
}

void Show(Program& program, const std::string& text) { program.host->MessageBox(text, MessageIcon::None, ""); }

std::string TributaryLabel(int t, const Tributary& trib) { return "Tributary " + std::to_string(t) + " " + trib.name; }

// Version-5 type 5 was an internal load written as a tributary: its concentrations
// become its segment's internal loads and the tributary goes. Handled from the last to
// the first, so the numbers of those still to come do not move.
void ConvertInternalLoads(Program& program) {
  CaseData& data = program.caseData;
  for (int t = data.Ntrib; t >= 1; --t) {
    Tributary& trib = data.tributaries[t];
    if (trib.tribType != Version5InternalLoad) continue;
    const int s = trib.tribSegment;
    if (s < 1 || s > data.Nseg) {
      // No segment receives the loads; kept on segment 0, the model ignores it.
      Show(program, TributaryLabel(t, trib) + " on Segment " + std::to_string(s) +
                        " Not Handled as Internal Load, Assigned to Segment 0");
      trib.tribSegment = 0;
      continue;
    }
    for (int j = 1; j <= InternalLoadSlots; ++j) data.segments[s].internalLoads[j] = trib.inflowConc[j];
    const std::string label = TributaryLabel(t, trib);
    const int before = data.Ntrib;
    InsertDeleteTributary(program, t, DeleteRecord);
    Show(program, label + " Handled as Internal Load");
    if (data.Ntrib == before) {
      // The only tributary cannot be deleted; on segment 0 it does not also act as
      // the downstream boundary that type 5 means now.
      data.tributaries[t].tribSegment = 0;
      Show(program, label + " Assigned to Segment 0");
    }
  }
}

// The segments' missing mixed depths and turbidities, estimated. False when an estimate
// overflows a 32-bit real: the case would hold a number that no case file gives back.
bool EstimateMissing(CaseData& data) {
  for (int s = 1; s <= data.Nseg; ++s) {
    Segment& seg = data.segments[s];
    if (!(seg.mixedLayerDepth.mean > 0)) {
      seg.mixedLayerDepth.mean = static_cast<Real>(EstimateMixedDepth(seg.meanDepth));
      seg.mixedLayerDepth.cv = 0.12f;
    }
    if (!(seg.nonAlgalTurbidity.mean > 0)) {
      const MeanCv& chl = seg.observed[ChlorophyllA];
      const MeanCv& secchi = seg.observed[SecchiDepth];
      EstimateTurbidity(data, chl.mean, chl.cv, secchi.mean, secchi.cv, seg.nonAlgalTurbidity.mean,
                        seg.nonAlgalTurbidity.cv);
      if (!std::isfinite(seg.nonAlgalTurbidity.mean) || !std::isfinite(seg.nonAlgalTurbidity.cv)) return false;
    }
  }
  return true;
}

// False, before any repair has been shown, when an estimate fails.
bool Repair(Program& program, const std::array<Real, Version5Substances + 1>& availability) {
  CaseData& data = program.caseData;

  data.coefficients[DispersionFactor] = data.globalInputs[6];
  data.coefficients[TotalPAvailability].mean = availability[TotalP];
  data.coefficients[OrthoPAvailability].mean = availability[OrthoP];
  data.coefficients[TotalNAvailability].mean = availability[TotalN];
  data.coefficients[InorganicNAvailability].mean = availability[InorganicN];

  // The estimates depend on no other repair and show nothing: made first, a failure
  // comes before the repairs' messages.
  if (!EstimateMissing(data)) return false;

  for (int t = 1; t <= data.Ntrib; ++t) {
    Tributary& trib = data.tributaries[t];
    if (trib.tribType != NonPointInflow) continue;
    double area = 0;
    for (int u = 1; u <= LandUseCount; ++u) area += trib.landUseAreas[u];
    if (area == 0 && trib.flow.mean > 0) {
      trib.tribType = MonitoredInflow;
      Show(program, "Type Code for Trib " + std::to_string(t) + " " + trib.name + " Changed from 2 to 1");
    }
  }

  ConvertInternalLoads(program);

  for (int t = 1; t <= data.Ntrib; ++t) {
    if (data.tributaries[t].tribType == Version5DownstreamBoundary) data.tributaries[t].tribType = DownstreamBoundary;
  }
  return true;
}

void FailTranslation(Program& program) {
  program.log.errorFlag = 1;
  program.host->MessageBox("Error in Translating File ", MessageIcon::None, "");
}

}  // namespace

void ReadVersion5Case(Program& program, const std::string& path) {
  program.log.errorFlag = 0;
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) {
    FailTranslation(program);
    return;
  }
  ReadVersion5CaseBytes(program, bytes);
}

void ReadVersion5CaseBytes(Program& program, std::string_view bytes) {
  program.log.errorFlag = 0;
  const auto fresh = MakeFreshCase(program);
  std::array<Real, Version5Substances + 1> availability{};
  if (!ParseVersion5(bytes, fresh->caseData, availability)) {
    FailTranslation(program);
    return;
  }
  // The repairs work on the fresh case; their messages are shown as they are made.
  if (!Repair(*fresh, availability)) {
    FailTranslation(program);
    return;
  }
  AdoptFreshCase(program, std::move(fresh->caseData));
}

}  // namespace casemodel
