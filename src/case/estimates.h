#pragma once
// Empirical estimates of a segment's mixed-layer depth and non-algal turbidity for
// when no measured value exists. They return values; the caller decides where they go.

#include "case/limits.h"

namespace casemodel {

struct CaseData;

// Mixed-layer depth (m) from the mean depth (m).
double EstimateMixedDepth(double meanDepth);

// Non-algal turbidity (1/m) and its CV from chlorophyll-a (ppb) and Secchi depth (m),
// using the Secchi/chlorophyll-a slope coefficient of the case.
void EstimateTurbidity(const CaseData& data, Real chl, Real chlCv, Real secchi, Real secchiCv, Real& turbidity,
                       Real& turbidityCv);

}  // namespace casemodel
