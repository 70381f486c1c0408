#pragma once
// What the engine keeps from one solution to the next so that a rerun whose inputs
// leave a step's inputs bit-for-bit unchanged repeats none of that step's work.
// Plain values: a copy of the program's records copies them too, and a stale record
// is never wrong, only unused, because each is compared in full before use.

#include <array>
#include <cstdint>

#include "case/limits.h"

namespace casemodel {

// The linear systems the solver sees: the water balance and one mass balance per
// ModelSubstance. Each keeps its own record.
enum class Balance : int { Water = 0, Conservative = 1, Phosphorus = 2, Nitrogen = 3 };
inline constexpr int BalanceCount = 4;

// One successful Gauss-Jordan elimination: the coefficients it started from and
// the steps that reduced them, so that the same matrix with a new right-hand side
// is solved by replaying the steps on that column alone.
struct EliminationRecord {
  std::int32_t valid = 0;
  std::int32_t n = 0;
  std::array<std::array<Real, SegmentSlots>, SegmentSlots> matrix{};      // [row][column], 1..n
  std::array<std::int32_t, SegmentSlots> pivotRow{};                      // [step]: the row exchanged with it
  std::array<Real, SegmentSlots> reciprocal{};                            // [step]: 1 / pivot, 32-bit
  std::array<std::array<Real, SegmentSlots>, SegmentSlots> multiplier{};  // [step][row]: b, 0 = row left alone
};

// The observed side of a segment's derived diagnostics, with the inputs it came from.
inline constexpr int ObservedDiagnosticInputs = 13;  // observed means 1..10, turbidity, mixed depth, chl-a CV
struct ObservedDiagnosticsRecord {
  std::int32_t valid = 0;
  std::array<Real, ObservedDiagnosticInputs> inputs{};
  std::array<Real, MaxVariables + 1> observed{};
};

struct SolveReuse {
  std::array<EliminationRecord, BalanceCount> elimination{};
  std::array<ObservedDiagnosticsRecord, SegmentSlots> observedDiagnostics{};
};

}  // namespace casemodel
