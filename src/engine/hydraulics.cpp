#include "engine/hydraulics.h"

#include <cmath>

#include "case/helpers.h"
#include "case/program.h"

namespace engine {

using namespace casemodel;

namespace {

Real R(double value) { return static_cast<Real>(value); }

}  // namespace

// Reads area, mean depth, length, outflowSegment and calibration factor of s, inflow,
// the dispersion coefficient and option, and the downstream-boundary tributaries.
// The values are worked out in double and held as 32-bit reals once complete.
SegmentHydraulics SegmentHydraulicsOf(const Program& program, int s) {
  const CaseData& data = program.caseData;
  const Segment& seg = data.segments[s];
  const double A = seg.surfaceArea;
  const double z = seg.meanDepth;
  const double L = seg.length;
  const double inflow = program.results.inflow[s];
  double W = 0, X = 0, travelTime = 0, overflowRate = 0, U = 0, D = 0, Dn = 0, E = 0;

  Real volume = seg.surfaceArea * seg.length;
  volume = volume * seg.meanDepth;
  if (volume > 0) {
    const double F =
        static_cast<double>(seg.calibrationFactors[DispersionFactor].mean) * data.coefficients[DispersionFactor].mean;
    W = A / L;
    X = z * A / L;
    U = inflow / X;
    overflowRate = inflow / A;
    Dn = Max(U * L / 2, 0);
    if (U > 0) travelTime = L / U;
    U = Max(U, 1);

    bool geometryFactor = true;
    switch (data.modelOptions[DispersionOption]) {
      case 1:
        D = 100 * F * (W * W) * U / std::pow(z, 0.84);
        E = Max(D - Dn, 0);
        break;
      case 2:
        D = 1000 * F;
        E = Max(D - Dn, 0);
        break;
      case 3:
        // The calibrated factor is itself the exchange flow, hm3/yr.
        E = F;
        geometryFactor = false;
        break;
      case 4:
        D = 100 * F * (W * W) * U / std::pow(z, 0.84);
        E = Max(D, 0);
        break;
      case 5:
        D = 1000 * F;
        E = Max(D, 0);
        break;
      default: break;
    }
    // km2/yr x (m x km) / km = hm3/yr
    if (geometryFactor) E = E * X / L;
  }
  if (seg.outflowSegment == 0) E = 0;
  for (int t = 1; t <= data.Ntrib; ++t) {
    const Tributary& trib = data.tributaries[t];
    if (trib.tribType == DownstreamBoundary && trib.tribSegment == s) E += trib.flow.mean;
  }

  SegmentHydraulics h;
  h.width = R(W);
  h.crossSection = R(X);
  h.travelTime = R(travelTime);
  h.overflowRate = R(overflowRate);
  h.velocity = R(U);
  h.dispersion = R(D);
  h.numericDispersion = R(Dn);
  h.dispersiveExchange = R(E);
  return h;
}

SegmentHydraulics ComputeSegmentHydraulics(Program& program, int s) {
  const SegmentHydraulics h = SegmentHydraulicsOf(program, s);
  auto& scratch = program.results.scratch;
  scratch[1] = h.width;
  scratch[2] = h.crossSection;
  scratch[3] = h.travelTime;
  scratch[4] = h.overflowRate;
  scratch[5] = h.velocity;
  scratch[6] = h.dispersion;
  scratch[7] = h.numericDispersion;
  scratch[8] = h.dispersiveExchange;
  return h;
}

}  // namespace engine
