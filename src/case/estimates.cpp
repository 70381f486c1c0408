/*
 * Two fallback formulas for a segment: a mixed-layer depth fitted to the mean depth, and a
 * non-algal turbidity that remains once chlorophyll's share is taken from the inverse Secchi
 * depth.
 */
#include "case/estimates.h"

#include <cmath>

#include "case/case_data.h"
#include "case/helpers.h"

namespace casemodel {

double EstimateMixedDepth(double meanDepth) {
  const double z = meanDepth;
  if (z <= 2) return z;
  // A base-10 logarithm of the depth, capped at 40 m, held as a 32-bit real.
  const double x = static_cast<Real>(std::log(Min(z, 40)) / 2.303);
  // At 10 m, x is about 1.0, which gives 10^(1.36 - 0.06 - 0.47), about 6.8 m. The result never
  // exceeds the mean depth.
  return Min(std::pow(10.0, 1.36 * x - 0.06 - 0.47 * x * x), z);
}

void EstimateTurbidity(const CaseData& data, Real chl, Real chlCv, Real secchi, Real secchiCv, Real& turbidity,
                       Real& turbidityCv) {
  if (chl <= 0 || secchi <= 0) {
    turbidity = 0.08f;
    turbidityCv = 0.2f;
    return;
  }
  const double k = data.coefficients[SecchiChlSlope].mean;
  turbidity = static_cast<Real>(Max(0.08, 1.0 / secchi - k * chl));
  const double a = static_cast<double>(secchiCv) / secchi;
  const double b = k * chl * chlCv;
  turbidityCv = static_cast<Real>(std::sqrt(a * a + b * b) / turbidity);
}

}  // namespace casemodel
