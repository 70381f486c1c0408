#pragma once
// Derived diagnostics of one segment: limiting-factor indicators, nutrient ratios,
// light and mixing products, trophic state indices and chlorophyll-a exceedance.

#include <array>

#include "case/limits.h"

namespace casemodel {
struct EngineState;
}

namespace engine {

// The engine works on an engine state: the program's own or a copy of it.
using Program = casemodel::EngineState;

// One segment's values by ResultVariable number; element 0 is unused.
using DiagnosticVector = std::array<casemodel::Real, casemodel::MaxVariables + 1>;

struct SegmentDiagnostics {
  DiagnosticVector observed{};
  DiagnosticVector predicted{};
};

// Builds the observed and the predicted vector of segment s (variables 1..10 and
// the working turbidity as 18) and fills 11..28 of each. The caller stores them.
// The observed vector comes from the segment's record while its inputs are
// bit-for-bit those it was recorded from.
SegmentDiagnostics DeriveSegmentDiagnostics(Program& program, int s);

// Takes x with 2..7, 10 and 18 set, the mixed depth (m) and the temporal CV of
// chlorophyll-a; fills x[11..28] except x[18].
void ComputeDerivedDiagnostics(DiagnosticVector& x, double mixedDepth, double chlTemporalCv);

// Percent of the time (0..100) that a log-normal quantity with this mean and
// coefficient of variation exceeds the threshold.
double ExceedancePercent(double mean, double cv, double threshold);

}  // namespace engine
