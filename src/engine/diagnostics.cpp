/*
 * Derives one segment's diagnostic indicators from its base variables. ComputeDerivedDiagnostics
 * fills the response products, ratios, depth and light products, trophic indices and chlorophyll-a
 * exceedance percents into a vector. DeriveSegmentDiagnostics runs it on the predicted values on
 * every call, and on the observed values only when their inputs differ in bits from those kept in
 * the segment's solve-reuse record, which it then rewrites.
 */
#include "engine/diagnostics.h"

#include <cmath>
#include <cstring>

#include "case/helpers.h"
#include "case/program.h"

namespace engine {

using namespace casemodel;

double ExceedancePercent(double mean, double cv, double threshold) {
  // With any of the three not positive the result is a step: 0 when the threshold is at or above
  // the mean, else 100.
  if (threshold <= 0 || mean <= 0 || cv <= 0) return threshold >= mean ? 0.0 : 100.0;
  // The CV serves as the standard deviation of the logarithm.
  const double mu = std::log(mean) - cv * (cv * 0.5);
  const double z = (std::log(threshold) - mu) / cv;
  // 2.507 approximates the square root of 2π, so phi is the standard normal density at z.
  const double phi = std::exp(-(z * z) / 2) / 2.507;
  const double u = 1 / (1 + 0.33267 * std::fabs(z));
  // Normal upper tail, Abramowitz and Stegun 26.2.16.
  double q = phi * u * (0.4361836 - 0.1201676 * u + 0.937298 * (u * u));
  // The series gives the upper tail for |z|; a negative z takes its complement. At z = 0, u = 1
  // and q = 1 - 0.3989 × 1.2533 ≈ 0.5, so a threshold at the median gives 50 %.
  if (z <= 0) q = 1 - q;
  return 100 * q;
}

void ComputeDerivedDiagnostics(DiagnosticVector& x, double mixedDepth, double chlTemporalCv) {
  // Cleared so that outputs skipped by the guards below read 0; turbidity is an input and is kept.
  for (int v = ResponseProduct1; v <= TrophicIndexSecchi; ++v)
    if (v != NonAlgalTurb) x[v] = 0;

  const double tp = x[TotalPConc];
  const double tn = x[TotalNConc];
  const double chl = x[ChlorophyllA];
  const double secchi = x[SecchiDepth];
  const double orgN = x[OrganicN];
  const double tpop = x[TotalPMinusOrthoP];
  const double xpn = x[CompositeNutrient];
  const double turbidity = x[NonAlgalTurb];
  auto store = [&x](int v, double value) { x[v] = static_cast<Real>(value); };

  if (chl > 0 && secchi > 0) {
    if (xpn > 0 && orgN > 0) {
      store(ResponseProduct1,
            std::pow(chl, 0.554) * std::pow(orgN, 0.359) * std::pow(xpn, 0.583) * std::pow(secchi, -0.474));
      store(ResponseProduct2,
            std::pow(chl, 0.689) * std::pow(orgN, 0.162) * std::pow(xpn, -0.205) * std::pow(secchi, 0.676));
    } else {
      store(ResponseProduct1, 29.79 * std::pow(chl, 0.949) * std::pow(secchi, -0.932));
      store(ResponseProduct2, 1.36 * std::pow(chl, 0.673) * std::pow(secchi, 0.779));
    }
  }
  if (tp > 0 && tn > 0) {
    // For tn = 650 and tp = 25 this gives 500 / 25 = 20; at tn of 160 or less the numerator stays
    // 10.
    store(NPRatio, Max(tn - 150, 10) / tp);
    if (orgN > 0 && tpop > 0) store(InorganicNPRatio, Max(tn - orgN, 1) / Max(tp - tpop, 1));
  }
  store(TurbidityMixedDepth, turbidity * mixedDepth);
  if (secchi > 0) store(MixedDepthSecchi, mixedDepth / secchi);
  store(ChlSecchi, chl * secchi);
  if (tp > 0) store(ChlTotalP, chl / tp);
  if (tp > 0) store(TrophicIndexP, 14.42 * std::log(tp) + 4.15);
  if (chl > 0) store(TrophicIndexChl, 9.81 * std::log(chl) + 30.6);
  if (secchi > 0) store(TrophicIndexSecchi, 60 - 14.41 * std::log(secchi));
  if (chlTemporalCv > 0 && chl > 0) {
    // Thresholds 10, 20, … 60 go to the six slots after InorganicNPRatio.
    for (int i = 1; i <= 6; ++i) store(InorganicNPRatio + i, ExceedancePercent(chl, chlTemporalCv, 10.0 * i));
  }
}

SegmentDiagnostics DeriveSegmentDiagnostics(Program& program, int s) {
  const CaseData& cd = program.caseData;
  const ModelResults& r = program.results;
  const Segment& seg = cd.segments[s];
  SegmentDiagnostics d;
  for (int v = 1; v <= CompositeNutrient; ++v) d.predicted[v] = r.predicted[s][v];
  d.predicted[NonAlgalTurb] = r.workTurbidity[s].mean;
  const double mixedDepth = r.workMixedDepth[s].mean;
  const double chlCv = cd.coefficients[ChlTemporalCv].mean;
  ComputeDerivedDiagnostics(d.predicted, mixedDepth, chlCv);

  // The observed side changes only with its own inputs, which most reruns leave alone.
  std::array<Real, ObservedDiagnosticInputs> inputs{};
  // The observed variables fill slots 0..9, then turbidity, mixed depth and the CV fill 10..12;
  // memcmp compares bits, so -0 and 0 count as changed.
  for (int v = 1; v <= CompositeNutrient; ++v) inputs[v - 1] = seg.observed[v].mean;
  inputs[10] = r.workTurbidity[s].mean;
  inputs[11] = r.workMixedDepth[s].mean;
  inputs[12] = cd.coefficients[ChlTemporalCv].mean;
  ObservedDiagnosticsRecord& record = program.solveReuse.observedDiagnostics[s];
  if (record.valid != 0 && std::memcmp(inputs.data(), record.inputs.data(), sizeof inputs) == 0) {
    d.observed = record.observed;
    return d;
  }
  for (int v = 1; v <= CompositeNutrient; ++v) d.observed[v] = seg.observed[v].mean;
  d.observed[NonAlgalTurb] = r.workTurbidity[s].mean;
  ComputeDerivedDiagnostics(d.observed, mixedDepth, chlCv);
  record.valid = 1;
  record.inputs = inputs;
  record.observed = d.observed;
  return d;
}

}  // namespace engine
