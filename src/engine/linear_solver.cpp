#include "engine/linear_solver.h"

#include <cstring>
#include <utility>

#include "case/program.h"
#include "engine/cpu_features.h"
#include "engine/run_driver.h"

namespace engine {

using casemodel::EliminationRecord;
using casemodel::Real;
using Matrix = decltype(casemodel::ModelResults::solutionMatrix);

namespace {

bool SameMatrix(const Matrix& S, const EliminationRecord& record, int n) {
  if (record.valid == 0 || record.n != n) return false;
  for (int r = 1; r <= n; ++r) {
    if (std::memcmp(&S[r][1], &record.matrix[r][1], sizeof(Real) * static_cast<unsigned>(n)) != 0) return false;
  }
  return true;
}

// Gauss-Jordan elimination on rows and columns 1..n with the right-hand side in
// column n + 1. The pivot is the first non-zero entry at or below the diagonal (no
// search for the largest); every stored value is 32-bit. Step i touches only the
// columns still read later, i + 1..n + 1 (and reads column i). Each step's row
// exchange, reciprocal and multipliers go into the record; false when singular.
[[gnu::always_inline]] inline bool EliminateSteps(Matrix& S, int n, EliminationRecord& record) {
  for (int r = 1; r <= n; ++r) std::memcpy(&record.matrix[r][1], &S[r][1], sizeof(Real) * static_cast<unsigned>(n));
  for (int i = 1; i <= n; ++i) {
    int j = i;
    while (j <= n && S[j][i] == 0) ++j;
    if (j > n) return false;
    record.pivotRow[i] = j;
    if (j != i) {
      for (int l = i; l <= n + 1; ++l) std::swap(S[i][l], S[j][l]);
    }

    const Real r = static_cast<Real>(1.0 / static_cast<double>(S[i][i]));
    record.reciprocal[i] = r;
    auto& pivot = S[i];
    for (int l = i + 1; l <= n + 1; ++l) pivot[l] = static_cast<Real>(static_cast<double>(r) * pivot[l]);

    auto& multipliers = record.multiplier[i];
    for (int k = 1; k <= n; ++k) {
      multipliers[k] = 0;
      if (k == i) continue;
      auto& row = S[k];
      const double b = row[i];
      multipliers[k] = row[i];
      if (b == 0) continue;
      for (int l = i + 1; l <= n + 1; ++l) row[l] = static_cast<Real>(row[l] - b * pivot[l]);
    }
  }
  return true;
}

LIMNOVA_TARGET_AVX2 bool EliminateAvx2(Matrix& S, int n, EliminationRecord& record) {
  return EliminateSteps(S, n, record);
}

bool Eliminate(Matrix& S, int n, EliminationRecord& record) {
  return HasAvx2() ? EliminateAvx2(S, n, record) : EliminateSteps(S, n, record);
}

// The recorded elimination applied to column n + 1 alone: the same exchanges,
// products and differences in the same order as when it was recorded.
void Replay(Matrix& S, int n, const EliminationRecord& record) {
  const int c = n + 1;
  for (int i = 1; i <= n; ++i) {
    std::swap(S[i][c], S[record.pivotRow[i]][c]);
    S[i][c] = static_cast<Real>(static_cast<double>(record.reciprocal[i]) * S[i][c]);
    const double x = S[i][c];
    const auto& multipliers = record.multiplier[i];
    for (int k = 1; k <= n; ++k) {
      const double b = multipliers[k];
      if (k == i || b == 0) continue;
      S[k][c] = static_cast<Real>(S[k][c] - b * x);
    }
  }
}

}  // namespace

void SolveLinearSystem(Program& program, Balance balance) {
  auto& S = program.results.solutionMatrix;
  const int n = program.caseData.Nseg;
  EliminationRecord& record = program.solveReuse.elimination[static_cast<int>(balance)];

  if (SameMatrix(S, record, n)) {
    Replay(S, n, record);
    return;
  }
  record.valid = 0;
  if (!Eliminate(S, n, record)) {
    program.AddMessage(1, "Invalid Solution Matrix for Water or Mass Balance");
    // Set here as well, so that a rerun with collection off also stops.
    program.log.errorFlag = 1;
    program.log.stepFailed = 1;
    return;
  }
  record.n = n;
  record.valid = 1;
}

}  // namespace engine
