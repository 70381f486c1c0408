#pragma once
// Sedimentation of phosphorus and nitrogen: the power law K x A x C^p x z^(q + 1)
// (kg/yr) whose coefficients follow the model code and the regime of the group.

namespace casemodel {
struct EngineState;
}

namespace engine {

// The engine works on an engine state: the program's own or a copy of it.
using Program = casemodel::EngineState;

struct SedimentationCoefficients {
  double K = 0;  // rate coefficient; with q = -1 a settling velocity in m/yr
  int p = 1;     // reaction order in the concentration
  int q = 0;     // depth exponent less one
};

// Takes the ModelSubstance m and a segment group g, reads groupSums(g) and the
// model code, and returns (K, p, q). Model code 2 without a positive total and
// inorganic group load sets errorFlag itself (also in a silent rerun) and logs.
SedimentationCoefficients ComputeSedimentationCoefficients(Program& program, int m, int g);

}  // namespace engine
