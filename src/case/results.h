#pragma once
// The results of the last run and the engine's working arrays. Reals are 32-bit;
// the arithmetic that fills them is 64-bit.

#include <array>

#include "case/case_data.h"

namespace casemodel {

template <int Rows, int Cols>
using RealTable = std::array<std::array<Real, Cols>, Rows>;

struct ModelResults {
  RealTable<SegmentSlots, MaxVariables + 1> predicted{};  // [segment][ResultVariable]
  RealTable<SegmentSlots, MaxVariables + 1> predictedVariance{};
  RealTable<QuantitySlots, TermSlots> overallBalance{};  // [BalanceQuantity][BalanceTerm]
  RealTable<QuantitySlots, TermSlots> overallBalanceVariance{};
  std::array<Real, SegmentSlots> inflow{};
  std::array<Real, SegmentSlots> outflow{};
  std::array<Real, SegmentSlots> dispersiveExchange{};
  std::array<MeanCv, SegmentSlots> workMixedDepth{};
  std::array<MeanCv, SegmentSlots> workTurbidity{};
  std::array<Real, TermSlots> waterTerms{};
  std::array<Real, TermSlots> massTerms{};
  // (row, column): row r is the balance of segment r; column Nseg + 1 of the
  // solution matrix holds the right-hand side and then the solution.
  RealTable<SegmentSlots, SegmentSlots> transportMatrix{};
  RealTable<SegmentSlots, SegmentSlots> solutionMatrix{};
  std::array<Real, SegmentSlots> segmentConc{};
  std::array<Real, SegmentSlots> totalLoads{};
  std::array<Real, SegmentSlots> inorganicLoads{};
  RealTable<SegmentSlots, GroupSumSlots> groupSums{};
  std::array<Real, 9> availabilityWeights{};
  std::array<Real, ScratchSlots> scratch{};
  std::array<Real, ScratchSlots> scratchLoads{};
  // Error-analysis vectors.
  std::array<Real, ErrorVectorSlots> inputValues{};
  std::array<Real, ErrorVectorSlots> inputCvs{};
  std::array<Real, ErrorVectorSlots> outputValues{};
  std::array<Real, ErrorVectorSlots> outputVariances{};
  std::array<Real, BaseOutputSlots> baseOutputs{};
  Int Ninputs = 0;
  Int NparamInputs = 0;
  Int Noutputs = 0;
};

}  // namespace casemodel
