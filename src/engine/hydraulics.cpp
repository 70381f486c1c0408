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
// Every value is held as a 32-bit real, as in scratch.
SegmentHydraulics ComputeSegmentHydraulics(Program& program, int s) {
  const CaseData& data = program.caseData;
  const Segment& seg = data.segments[s];
  const double A = seg.surfaceArea;
  const double z = seg.meanDepth;
  const double L = seg.length;
  const double inflow = program.results.inflow[s];
  SegmentHydraulics h;

  Real volume = seg.surfaceArea * seg.length;
  volume = volume * seg.meanDepth;
  if (volume > 0) {
    const double F = static_cast<double>(seg.calibrationFactors[DispersionFactor].mean) *
                     data.coefficients[DispersionFactor].mean;
    h.width = R(A / L);
    h.crossSection = R(z * A / L);
    h.velocity = R(inflow / h.crossSection);
    h.overflowRate = R(inflow / A);
    h.numericDispersion = R(Max(h.velocity * L / 2, 0));
    if (h.velocity > 0) h.travelTime = R(L / h.velocity);
    h.velocity = R(Max(h.velocity, 1));

    const double W = h.width;
    const double U = h.velocity;
    const double Dn = h.numericDispersion;
    bool geometryFactor = true;
    switch (data.modelOptions[DispersionOption]) {
      case 1:
        h.dispersion = R(100 * F * (W * W) * U / std::pow(z, 0.84));
        h.dispersiveExchange = R(Max(h.dispersion - Dn, 0));
        break;
      case 2:
        h.dispersion = R(1000 * F);
        h.dispersiveExchange = R(Max(h.dispersion - Dn, 0));
        break;
      case 3:
        // The calibrated factor is itself the exchange flow, hm3/yr.
        h.dispersiveExchange = R(F);
        geometryFactor = false;
        break;
      case 4:
        h.dispersion = R(100 * F * (W * W) * U / std::pow(z, 0.84));
        h.dispersiveExchange = R(Max(h.dispersion, 0));
        break;
      case 5:
        h.dispersion = R(1000 * F);
        h.dispersiveExchange = R(Max(h.dispersion, 0));
        break;
      default:
        break;
    }
    // km2/yr x (m x km) / km = hm3/yr
    if (geometryFactor) h.dispersiveExchange = R(static_cast<double>(h.dispersiveExchange) * h.crossSection / L);
  }
  if (seg.outflowSegment == 0) h.dispersiveExchange = 0;
  for (int t = 1; t <= data.Ntrib; ++t) {
    const Tributary& trib = data.tributaries[t];
    if (trib.tribType == DownstreamBoundary && trib.tribSegment == s) {
      h.dispersiveExchange = R(static_cast<double>(h.dispersiveExchange) + trib.flow.mean);
    }
  }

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
