#include "engine/input_checks.h"

#include <charconv>
#include <cmath>
#include <string>

#include "case/helpers.h"
#include "case/program.h"
#include "engine/availability.h"

namespace engine {

using namespace casemodel;

namespace {

std::string Text(int value) { return std::to_string(value); }

// A 32-bit real in its shortest plain decimal form ("0", "-0.5", "-2").
std::string RealText(Real value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Type, segment and flow of every tributary, in tributary order; a downstream
// boundary's drainage area is cleared on the way.
void CheckTributaries(Program& program) {
  CaseData& data = program.caseData;
  for (int t = 1; t <= data.Ntrib; ++t) {
    Tributary& trib = data.tributaries[t];
    if (trib.tribType == DownstreamBoundary) trib.drainageArea = 0;
    if (trib.tribType == NonPointInflow) {
      if (trib.nonPointFlow.mean == 0) {
        program.AddMessage(0, "Warning: No Flow for Trib " + Text(t) + " Predicted from Land Use");
      }
      if (trib.flow.mean > 0) {
        program.AddMessage(0,
                           "Warning: Flow for Trib " + Text(t) + " Predicted from Land Use - Specified Flow Ignored");
      }
    }
    if (trib.tribType < 1 || trib.tribType > 5) program.AddMessage(1, "Invalid Type Code for Trib " + Text(t));
    if (trib.tribSegment > data.Nseg || trib.tribSegment < 0) {
      program.AddMessage(1, "Invalid Segment Code for Trib " + Text(t));
    }
    if (trib.tribSegment == 0) {
      program.AddMessage(0, "Warning: Segment Code = 0 for Trib " + Text(t) + " - Data Ignored");
    }
    if (!(trib.flow.mean > 0 || trib.tribType == DownstreamBoundary || trib.tribType == NonPointInflow)) {
      program.AddMessage(0, "Warning: No Flow for Trib " + Text(t));
    }
  }
}

// Outflow link, group, geometry and calibration factors of every segment.
void CheckSegments(Program& program) {
  const CaseData& data = program.caseData;
  const int nseg = data.Nseg;
  for (int s = 1; s <= nseg; ++s) {
    const Segment& seg = data.segments[s];
    const int o = seg.outflowSegment;
    if (o == s || o > nseg || o < 0) {
      program.AddMessage(1, "Seg " + Text(s) + " Discharges to Invalid Seg " + Text(o));
    }
    if (seg.segmentGroup > nseg || seg.segmentGroup < 1) {
      program.AddMessage(1, "Invalid Segment Group Assigned to Segment " + Text(s));
    }
    // The product is taken in 32-bit; each factor must also be positive, since two
    // negative ones give a positive product.
    Real volume = seg.surfaceArea * seg.length;
    volume = volume * seg.meanDepth;
    if (!(volume > 0) || !(seg.surfaceArea > 0) || !(seg.length > 0) || !(seg.meanDepth > 0)) {
      program.AddMessage(1, "Invalid Length, Area, or Depth for Segment " + Text(s));
    }
    for (int k = 1; k <= 9; ++k) {
      if (seg.calibrationFactors[k].mean < 0) {
        program.AddMessage(1, "Negative Calibration Factor for Segment " + Text(s));
      }
    }
  }
}

// Model coefficients must not be negative; channels must join existing segments
// with flows of at least 0.
void CheckCoefficientsAndChannels(Program& program) {
  const CaseData& data = program.caseData;
  const ModelDictionary& dictionary = program.dictionary;
  for (int k = 1; k <= dictionary.ncoef; ++k) {
    if (data.coefficients[k].mean < 0) {
      program.AddMessage(1, "Negative Value for Model Coefficient: " + dictionary.coefficientNames[k]);
    }
  }
  for (int k = 1; k <= data.Npipe; ++k) {
    const Channel& c = data.channels[k];
    const bool valid = c.fromSegment >= 1 && c.fromSegment <= data.Nseg && c.toSegment >= 1 &&
                       c.toSegment <= data.Nseg && c.advectiveFlow.mean >= 0 && c.exchangeFlow.mean >= 0;
    if (!valid) program.AddMessage(1, "Invalid Specifications for Channel " + Text(k) + " " + c.name);
  }
}

// The four options whose models fall silent outside their codes; the others give
// every code a meaning of their own.
void CheckOptionCodes(Program& program) {
  struct Range {
    ModelOption option;
    int highest;
  };
  static constexpr Range ranges[] = {
      {PhosphorusOption, 9}, {NitrogenOption, 5}, {TransparencyOption, 4}, {DispersionOption, 5}};
  for (const Range& range : ranges) {
    const int code = program.caseData.modelOptions[range.option];
    if (code < 0 || code > range.highest) {
      const std::string& text = program.dictionary.optionTexts[range.option][0];
      program.AddMessage(1, "Invalid Code for Option " + text + ": " + Text(code));
    }
  }
}

// Working turbidities with their area-weighted mean, and the observed composite nutrient.
void PrepareTurbidityAndCompositeNutrient(Program& program) {
  CaseData& data = program.caseData;
  auto& turbidity = program.results.workTurbidity;
  const int nseg = data.Nseg;
  const int transparency = data.modelOptions[TransparencyOption];
  const int chlorophyll = data.modelOptions[ChlorophyllOption];
  double SA = 0;  // sum of area x turbidity
  double SC = 0;  // sum of area x turbidity x CV
  for (int s = 1; s <= nseg; ++s) {
    Segment& seg = data.segments[s];
    turbidity[s] = seg.nonAlgalTurbidity;
    if (!(turbidity[s].mean > 0) && (transparency == 1 || chlorophyll == 1 || chlorophyll == 2)) {
      program.AddMessage(1, "Missing Non-Algal Turbidity for Segment " + Text(s));
    }
    SA += static_cast<double>(seg.surfaceArea) * turbidity[s].mean;
    SC += static_cast<double>(seg.surfaceArea) * turbidity[s].mean * turbidity[s].cv;

    MeanCv& composite = seg.observed[CompositeNutrient];
    composite = {0, 0};
    const double P = seg.observed[TotalPConc].mean;
    const double N = seg.observed[TotalNConc].mean;
    if (P * N > 0) {
      // Nitrogen counts only above 150 mg/m3, in units of 12 per unit of phosphorus.
      const double n = (Max(N, 160) - 150) / 12;
      composite.mean = static_cast<Real>(1 / std::sqrt(1 / (n * n) + 1 / (P * P)));
      const double w = 1 / (n / P + 1);
      composite.cv = static_cast<Real>((1 - w) * seg.observed[TotalPConc].cv + w * seg.observed[TotalNConc].cv);
    }
  }
  const double totalArea = data.segments[nseg + 1].surfaceArea;
  turbidity[nseg + 1] = {0, 0};
  if (totalArea > 0) turbidity[nseg + 1].mean = static_cast<Real>(SA / totalArea);
  if (SA > 0) turbidity[nseg + 1].cv = static_cast<Real>(SC / SA);
}

// Area-weighted observed means over the segments that have a positive value, the
// whole-water-body name, and the start values of the mass balances.
void PrepareObservedMeans(Program& program) {
  CaseData& data = program.caseData;
  const int nseg = data.Nseg;
  Segment& whole = data.segments[nseg + 1];
  for (int v = 1; v <= 10; ++v) {
    whole.observed[v] = {0, 0};
    double SA = 0, SX = 0, SXC = 0;
    for (int s = 1; s <= nseg; ++s) {
      const Segment& seg = data.segments[s];
      const MeanCv& x = seg.observed[v];
      if (!(x.mean > 0)) continue;
      SA += seg.surfaceArea;
      SX += static_cast<double>(seg.surfaceArea) * x.mean;
      SXC += static_cast<double>(seg.surfaceArea) * x.cv * x.mean;
    }
    if (SA > 0) whole.observed[v].mean = static_cast<Real>(SX / SA);
    if (SX > 0) whole.observed[v].cv = static_cast<Real>(SXC / SX);
  }
  whole.name = "Area-Wtd Mean";
  for (int v = 1; v <= 3; ++v) {
    for (int s = 1; s <= nseg + 1; ++s) program.results.predicted[s][v] = data.segments[s].observed[v].mean;
  }
}

}  // namespace

// Reads each land use's runoff and export concentrations and the tributary's land-use
// areas; writes nonPointArea, nonPointFlow and nonPointConc 1..Nsubstances. Flow and
// load variances add over the land uses.
void ComputeNonPointInflows(Program& program) {
  CaseData& data = program.caseData;
  const int nsub = program.labels.Nsubstances;
  for (int t = 1; t <= data.Ntrib; ++t) {
    Tributary& trib = data.tributaries[t];
    if (trib.tribType != NonPointInflow) continue;
    // Load sums are intermediate arithmetic: in 32 bits the variance of one large
    // export overflows and spreads into the error analysis of every output.
    std::array<double, SubstanceSlots> L{};  // kg/yr
    std::array<double, SubstanceSlots> V{};
    double Q = 0, VQ = 0, areaSum = 0;
    for (int u = 1; u <= LandUseCount; ++u) {
      const LandUse& use = data.landUses[u];
      const double a = trib.landUseAreas[u];
      const double r = use.runoff.mean;
      const double cr = use.runoff.cv;
      const double q = r * a;  // m/yr x km2 = hm3/yr
      Q += q;
      VQ += (cr * q) * (cr * q);
      areaSum += a;
      for (int j = 1; j <= nsub; ++j) {
        const double e = use.exportConc[j].mean;
        const double ce = use.exportConc[j].cv;
        const double l = e * q;  // mg/m3 x hm3/yr = kg/yr
        L[j] += l;
        V[j] += (ce * ce + cr * cr) * l * l;
      }
    }
    trib.nonPointArea = static_cast<Real>(areaSum);
    trib.nonPointFlow.mean = static_cast<Real>(Q);
    trib.nonPointFlow.cv = static_cast<Real>(SafeDivide(std::sqrt(VQ), Q));
    for (int j = 1; j <= nsub; ++j) {
      trib.nonPointConc[j].mean = static_cast<Real>(SafeDivide(L[j], Q));
      const double C = trib.nonPointConc[j].mean;
      // The flow's share of the load variance is taken out of the concentration's.
      trib.nonPointConc[j].cv = L[j] > 0 ? static_cast<Real>(std::sqrt(Max(0, V[j] - VQ * C * C)) / L[j]) : 0;
    }
  }
}

// Reads segment areas, depths and mixed depths; writes slot Nseg + 1's area and mean
// depth, workMixedDepth of every segment and the area-weighted mixed depth. The
// totals accumulate in their 32-bit fields; a total beyond their range is fatal.
void ComputeSegmentTotals(Program& program) {
  CaseData& data = program.caseData;
  auto& mixed = program.results.workMixedDepth;
  const int nseg = data.Nseg;
  Segment& whole = data.segments[nseg + 1];
  whole.surfaceArea = 0;
  whole.meanDepth = 0;  // holds the total volume until the end
  mixed[nseg + 1].mean = 0;
  for (int s = 1; s <= nseg; ++s) {
    const Segment& seg = data.segments[s];
    whole.surfaceArea = static_cast<Real>(static_cast<double>(whole.surfaceArea) + seg.surfaceArea);
    whole.meanDepth = static_cast<Real>(whole.meanDepth + static_cast<double>(seg.meanDepth) * seg.surfaceArea);
    mixed[s] = seg.mixedLayerDepth;
    if (!(mixed[s].mean > 0)) program.AddMessage(0, "Warning: Mixed Layer Depth = 0 in Segment " + Text(s));
    if (mixed[s].mean > seg.meanDepth) {
      program.AddMessage(0, "Warning: Mixed Layer Depth > Mean Depth in Segment " + Text(s));
    }
    mixed[nseg + 1].mean =
        static_cast<Real>(mixed[nseg + 1].mean + static_cast<double>(seg.surfaceArea) * mixed[s].mean);
  }
  whole.meanDepth = static_cast<Real>(SafeDivide(whole.meanDepth, whole.surfaceArea));
  mixed[nseg + 1].mean = static_cast<Real>(SafeDivide(mixed[nseg + 1].mean, whole.surfaceArea));
  // Legal segments can still sum past the 32-bit range; the residence and turnover
  // times of the overall balance divide by these totals. A depth that is not finite
  // because the area is not follows from it and is not named again.
  if (!std::isfinite(whole.surfaceArea)) {
    program.AddMessage(1, "Invalid Hydraulics: Surface Area Not a Finite Number for the Whole Water Body");
  } else if (!std::isfinite(whole.meanDepth)) {
    program.AddMessage(1, "Invalid Hydraulics: Mean Depth Not a Finite Number for the Whole Water Body");
  }
}

// The checked run's first step: every check in a fixed order, then the preparations.
// Only a case without segments ends it early.
void CheckInputs(Program& program) {
  CaseData& data = program.caseData;
  const Real period = data.globalInputs[AveragingPeriod].mean;
  if (!(period > 0)) program.AddMessage(1, "Invalid Averaging Period = " + RealText(period));

  ComputeNonPointInflows(program);
  ApplyAvailabilityFactors(program);
  CheckTributaries(program);

  if (data.Nseg <= 0) {
    program.AddMessage(1, "No Segments Defined");
    return;
  }
  CheckSegments(program);
  CheckCoefficientsAndChannels(program);
  CheckOptionCodes(program);

  ComputeSegmentTotals(program);
  PrepareTurbidityAndCompositeNutrient(program);
  PrepareObservedMeans(program);
}

}  // namespace engine
