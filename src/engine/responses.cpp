#include "engine/responses.h"

#include <array>
#include <cmath>
#include <string>

#include "case/helpers.h"
#include "case/program.h"
#include "engine/diagnostics.h"
#include "engine/mass_balance.h"
#include "engine/run_driver.h"

namespace engine {

using namespace casemodel;

namespace {

constexpr int MaxGroups = 50;
constexpr int MaxMixedDepthSteps = 10;

// Constants of the two chlorophyll-a models that limit growth by light and flushing.
struct LightLimitedModel {
  double c, d, f, e;
};
constexpr LightLimitedModel kNutrientLightModel{1.33, 4.31, 0.0039, 0.14};    // code 1, on Xpn
constexpr LightLimitedModel kPhosphorusLightModel{1.37, 4.88, 0.0042, 0.19};  // code 2, on total P

// The values of one segment that the response models read.
struct SegmentInputs {
  int s;
  double p;          // total P, mg/m3
  double xpn;        // composite nutrient, mg/m3 (0 when undefined)
  double a;          // non-algal turbidity, 1/m
  double z0;         // mixed depth, m
  double fs;         // flushing term, 1/yr
  double chlFactor;  // cal(4)
  double chlCoef;    // coef(4)
  double chlCal;     // cal(4) x coef(4)
  double secchiCal;  // cal(5) x coef(5)
  double slope;      // Secchi/chl-a slope, m2/mg
};

// Chlorophyll-a limited by nutrient, light and flushing: the mixed depth is
// replaced by twice the Secchi depth while the layer is the shallower, at most
// ten times. Writes chl-a and Secchi of the last evaluation into row;
// returns false after a fatal error that ends the step.
bool IterateMixedDepth(Program& program, const SegmentInputs& in, const LightLimitedModel& model, double x,
                       bool needsNutrients, std::array<Real, MaxVariables + 1>& row) {
  double z = in.z0;
  for (int counter = 0;;) {
    if (!(z > 0)) {
      FailStep(program, "Missing Mixed Layer Depth in Segment " + std::to_string(in.s));
      return false;
    }
    if (needsNutrients && !(in.xpn > 0)) {
      FailStep(program, "Invalid Chlorophyll-a Model Option (N & P Required)");
      return false;
    }
    const double b = std::pow(x, model.c) / model.d;
    const double g = (in.fs * model.f + model.e) * z;
    row[ChlorophyllA] = static_cast<Real>(b * in.chlFactor * in.chlCoef / ((1 + in.a * g) * (1 + g * in.slope * b)));
    const double chl = row[ChlorophyllA];
    row[SecchiDepth] = static_cast<Real>(in.secchiCal / (chl * in.slope + in.a));
    const double secchi = row[SecchiDepth];
    if (!(chl > 0) || !(secchi > 0)) return true;
    ++counter;
    if (counter > MaxMixedDepthSteps || z / secchi >= 2) return true;
    const double zOld = z;
    z = 2 * secchi;
    if (std::fabs(zOld / z - 1) <= 0.01) return true;
  }
}

// Chlorophyll-a by the model code; false when a fatal error ends the step.
bool PredictChlorophyll(Program& program, int code, const SegmentInputs& in, std::array<Real, MaxVariables + 1>& row) {
  const double p = in.p;
  double chl = 0;
  switch (code) {
    case 1: return IterateMixedDepth(program, in, kNutrientLightModel, in.xpn, true, row);
    case 2: return IterateMixedDepth(program, in, kPhosphorusLightModel, p, false, row);
    // Without a composite nutrient code 3 predicts nothing, which the caller reports.
    case 3: chl = in.xpn > 0 ? in.chlCal * 0.2 * std::pow(in.xpn, 1.25) : 0.0; break;
    case 4: chl = in.chlCal * 0.28 * p; break;
    case 5: chl = in.chlCal * 0.081 * std::pow(p, 1.46); break;
    case 6: chl = in.chlCal * 0.087 * std::pow(p, 1.45); break;
    default: break;
  }
  row[ChlorophyllA] = static_cast<Real>(chl);
  return true;
}

// Secchi depth (m) by the transparency code from chl-a, turbidity or the nutrients.
double PredictSecchi(int code, const SegmentInputs& in, double chl) {
  switch (code) {
    case 1: return chl > 0 && in.a > 0 ? in.secchiCal / (chl * in.slope + in.a) : 0.0;
    case 2: return in.xpn > 0 ? in.secchiCal * 16.2 / std::pow(in.xpn, 0.79) : 0.0;
    case 3: return in.secchiCal * 17.8 / std::pow(in.p, 0.76);
    case 4: return in.secchiCal * 48 / in.p;
    default: return 0.0;
  }
}

// Area-weighted mean over the segments whose value is above 0; 0 when there is none.
template <typename ValueOf>
double AreaWeightedMean(const CaseData& cd, ValueOf valueOf) {
  double sumArea = 0;
  double sum = 0;
  for (int s = 1; s <= cd.Nseg; ++s) {
    const double value = valueOf(s);
    if (!(value > 0)) continue;
    sum += value * cd.segments[s].surfaceArea;
    sumArea += cd.segments[s].surfaceArea;
  }
  return sumArea > 0 ? sum / sumArea : 0.0;
}

}  // namespace

void ComputeResponses(Program& program) {
  CaseData& cd = program.caseData;
  ModelResults& r = program.results;
  const int n = cd.Nseg;
  const auto coef = [&cd](int k) -> double { return cd.coefficients[k].mean; };
  const int chlCode = cd.modelOptions[ChlorophyllOption];
  const int secchiCode = cd.modelOptions[TransparencyOption];

  // Group volume and net outflow of the case as it stands, for the flushing term.
  GroupSumTable hydraulics{};
  SumGroupHydraulics(program, hydraulics);

  // Area-weighted chlorophyll-a of each group, over its segments with chl-a above 0.
  std::array<Real, MaxGroups + 1> groupChlArea{};
  std::array<Real, MaxGroups + 1> groupArea{};

  for (int s = 1; s <= n; ++s) {
    Segment& seg = cd.segments[s];
    auto& row = r.predicted[s];
    const auto cal = [&seg](int k) -> double { return seg.calibrationFactors[k].mean; };
    for (int v = ChlorophyllA; v <= ResponseProduct2; ++v) row[v] = 0;
    const double area = seg.surfaceArea;
    if (!(seg.meanDepth * area > 0)) continue;
    for (int m = Conservative; m <= Nitrogen; ++m)
      if (cd.modelOptions[m] < 1) row[m] = seg.observed[m].mean;

    SegmentInputs in{};
    in.s = s;
    in.p = row[TotalPConc];
    const double tn = row[TotalNConc];
    if (in.p > 0 && tn > 0) {
      const double nitrogen = (Max(tn, 160) - 150) / 12;
      row[CompositeNutrient] = static_cast<Real>(1 / std::sqrt(1 / (in.p * in.p) + 1 / (nitrogen * nitrogen)));
      in.xpn = row[CompositeNutrient];
    }
    const auto& group = hydraulics[seg.segmentGroup];
    in.fs = Max(group[GroupNetOutflow], 0) * coef(ChlFlushingTerm) / group[GroupVolume];
    if (!(in.p > 0)) continue;

    in.a = r.workTurbidity[s].mean;
    in.z0 = r.workMixedDepth[s].mean;
    in.chlFactor = cal(ChlorophyllFactor);
    in.chlCoef = coef(ChlorophyllFactor);
    in.chlCal = in.chlFactor * in.chlCoef;
    in.secchiCal = cal(SecchiFactor) * coef(SecchiFactor);
    in.slope = coef(SecchiChlSlope);
    if (!PredictChlorophyll(program, chlCode, in, row)) return;

    const double chl = row[ChlorophyllA];
    const int g = seg.segmentGroup;
    if (chl > 0) {
      groupChlArea[g] = static_cast<Real>(groupChlArea[g] + chl * area);
      groupArea[g] = static_cast<Real>(groupArea[g] + area);
    } else if (chlCode > 0) {
      FailStep(program, "Invalid Solution for Chlorophyll-a in Segment " + std::to_string(s));
    }

    row[SecchiDepth] = static_cast<Real>(PredictSecchi(secchiCode, in, chl));

    if (chl > 0 && in.a > 0) {
      row[OrganicN] = static_cast<Real>((157 + 22.8 * chl + 75.3 * in.a) * cal(OrganicNFactor) * coef(OrganicNFactor));
      row[TotalPMinusOrthoP] =
          static_cast<Real>(Max(1.78 * chl - 4.1 + 23.7 * in.a, 1) * cal(TpOrthoPFactor) * coef(TpOrthoPFactor));
    }
  }

  const int nvars = program.dictionary.Nvars;
  for (int s = 1; s <= n; ++s) {
    Segment& seg = cd.segments[s];
    auto& row = r.predicted[s];
    const auto cal = [&seg](int k) -> double { return seg.calibrationFactors[k].mean; };
    const int g = seg.segmentGroup;
    const double zh = seg.hypolimneticThickness.mean;
    if (groupArea[g] > 0) {
      const double chlMean = static_cast<double>(groupChlArea[g]) / groupArea[g];
      if (chlMean * zh > 0) {
        row[HypolimneticO2Depletion] =
            static_cast<Real>(cal(HodFactor) * coef(HodFactor) * 240 * std::sqrt(chlMean) / zh);
        row[MetalimneticO2Depletion] = static_cast<Real>(std::pow(zh, 0.38) * cal(ModFactor) * coef(ModFactor) * 0.4 *
                                                         row[HypolimneticO2Depletion]);
      }
    }
    const SegmentDiagnostics d = DeriveSegmentDiagnostics(program, s);
    for (int v = ResponseProduct1; v <= nvars; ++v) {
      row[v] = d.predicted[v];
      seg.observed[v].mean = d.observed[v];
    }
  }

  Segment& whole = cd.segments[n + 1];
  for (int v = 1; v <= nvars; ++v) {
    r.predicted[n + 1][v] = static_cast<Real>(AreaWeightedMean(cd, [&r, v](int s) { return r.predicted[s][v]; }));
    whole.observed[v].mean =
        static_cast<Real>(AreaWeightedMean(cd, [&cd, v](int s) { return cd.segments[s].observed[v].mean; }));
  }
}

}  // namespace engine
