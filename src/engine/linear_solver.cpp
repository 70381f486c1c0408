#include "engine/linear_solver.h"

#include <utility>

#include "case/program.h"
#include "engine/run_driver.h"

namespace engine {

using casemodel::Real;

// Gauss-Jordan elimination on solutionMatrix, rows and columns 1..Nseg with the
// right-hand side in column Nseg + 1. The pivot is the first non-zero entry at or
// below the diagonal (no search for the largest); every stored value is 32-bit.
void SolveLinearSystem(Program& program) {
  auto& S = program.results.solutionMatrix;
  const int n = program.caseData.Nseg;

  for (int i = 1; i <= n; ++i) {
    int j = i;
    while (j <= n && S[j][i] == 0) ++j;
    if (j > n) {
      program.AddMessage(1, "Invalid Solution Matrix for Water or Mass Balance");
      // Set here as well, so that a rerun with collection off also stops.
      program.log.errorFlag = 1;
      program.log.stepFailed = 1;
      return;
    }
    for (int l = 1; l <= n + 1; ++l) std::swap(S[i][l], S[j][l]);

    const Real r = static_cast<Real>(1.0 / static_cast<double>(S[i][i]));
    for (int l = 1; l <= n + 1; ++l) S[i][l] = static_cast<Real>(static_cast<double>(r) * S[i][l]);

    for (int k = 1; k <= n; ++k) {
      if (k == i) continue;
      const double b = S[k][i];
      if (b == 0) continue;
      for (int l = 1; l <= n + 1; ++l) S[k][l] = static_cast<Real>(S[k][l] - b * S[i][l]);
    }
  }
}

}  // namespace engine
