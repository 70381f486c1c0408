/*
 * Chooses the coefficients of the sedimentation power law for one substance in one segment group.
 * From the group's summed area, volume, net outflow and loads it derives an overflow rate, a load
 * per volume, a flushing rate and an inorganic-to-total load ratio, and the substance's model
 * option then picks the formula. A substance or option code without a case returns the defaults K
 * = 0, p = 1, q = 0.
 */
#include "engine/sedimentation.h"

#include <cmath>
#include <string>

#include "case/helpers.h"
#include "case/program.h"
#include "engine/mass_balance.h"

namespace engine {

using namespace casemodel;

namespace {

// Power of a group quantity that counts only while it is positive.
double PowerWhenPositive(double factor, double x, double exponent) {
  // Returns zero rather than a power of a non-positive base, so a fractional exponent never yields
  // NaN.
  return x > 0 ? factor * std::pow(x, exponent) : 0.0;
}

}  // namespace

SedimentationCoefficients ComputeSedimentationCoefficients(Program& program, int m, int g) {
  const CaseData& cd = program.caseData;
  const auto& sums = program.results.groupSums[g];
  SedimentationCoefficients c;

  const double area = sums[GroupArea];
  // The negated test also catches a NaN area, and such a group keeps the defaults with K = 0.
  if (!(area > 0)) return c;
  const double volume = sums[GroupVolume];
  const double totalLoad = sums[GroupTotalLoad];
  const double inorganicLoad = sums[GroupInorganicLoad];

  const double netOutflow = Max(sums[GroupNetOutflow], 0.0);                  // hm3/yr
  // For example, 50 hm3/yr over 10 km2 gives 5 m/yr, which is raised to the MinimumQs mean when
  // that mean is larger.
  const double qs = Max(netOutflow / area, cd.coefficients[MinimumQs].mean);  // overflow rate, m/yr
  const double loadPerVolume = volume > 0 ? sums[GroupInflowLoad] / volume : 0.0;
  const double flushingRate = volume > 0 ? netOutflow / volume : 0.0;  // 1/yr
  const bool ratioDefined = totalLoad > 0 && inorganicLoad > 0;
  const double ratio = ratioDefined ? static_cast<Real>(inorganicLoad / totalLoad) : 0.0;

  if (m == Phosphorus) {
    switch (cd.modelOptions[PhosphorusOption]) {
      // With qs = 20 m/yr, K = 0.17 x 20 / 33.3, which is about 0.102.
      case 1: c = {0.17 * qs / (qs + 13.3), 2, 0}; break;
      case 2:
        c.p = 2;
        // Code 2 divides by the ratio, so unless both loads are positive it returns p = 2 with K =
        // 0.
        if (!ratioDefined) {
          program.log.errorFlag = 1;
          program.AddMessage(1, "Invalid Inorganic / Total Load for Segment Group " + std::to_string(g));
          return c;
        }
        c.K = 0.056 * qs / ((qs + 13.3) * ratio);
        break;
      case 3: c = {0.1, 2, 0}; break;
      case 4: c = {PowerWhenPositive(0.114, loadPerVolume, 0.589), 1, 0}; break;
      case 5: c = {PowerWhenPositive(1.0, flushingRate, 0.5), 1, 0}; break;
      case 6: c = {1.0, 1, 0}; break;
      case 7: c = {1.0, 1, -1}; break;
      case 8: c = {PowerWhenPositive(0.162, loadPerVolume, 0.458), 1, 0}; break;
      case 9: c = {PowerWhenPositive(0.129, loadPerVolume, 0.549), 1, 0}; break;
      default: break;
    }
  } else if (m == Nitrogen) {
    switch (cd.modelOptions[NitrogenOption]) {
      case 1: c = {0.0045 * qs / (qs + 7.2), 2, 0}; break;
      case 2:
        c.p = 2;
        if (!ratioDefined) {
          program.log.errorFlag = 1;
          program.AddMessage(1, "Invalid Inorganic / Total Load for Seg Group " + std::to_string(g));
          return c;
        }
        c.K = std::pow(ratio, -0.59) * 0.0035 * qs / (qs + 17.3);
        break;
      case 3: c = {0.00315, 2, 0}; break;
      case 4: c = {PowerWhenPositive(0.0159, loadPerVolume, 0.59), 1, 0}; break;
      case 5: c = {PowerWhenPositive(0.693, flushingRate, 0.55), 1, 0}; break;
      default: break;
    }
  }
  return c;
}

}  // namespace engine
