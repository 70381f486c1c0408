/*
 * Compares two engine states bit for bit. Each record type lists its members as a tuple of
 * references through Fields; SameRecord passes both tuples to SameTuple, which pairs them up and
 * calls the Same overload for each member's type. Arrays recurse element by element, and reals
 * come down to their bit patterns. SameBits applies this to each record of EngineState in turn.
 */
#include "case/engine_state.h"

#include <bit>
#include <cstdint>
#include <tuple>

namespace casemodel {

namespace {

// Every record of the state listed field by field: a field added to a record is added
// to its Fields here, or a changed copy would go unseen.
bool Same(Real a, Real b);
// These overloads are declared before the templates that call them. Real and Int have no
// associated namespace, so a call from inside a template finds them only through ordinary lookup
// at the template's definition.
bool Same(Int a, Int b);
bool Same(const std::string& a, const std::string& b);
bool Same(const MeanCv& a, const MeanCv& b);
bool Same(const VariableStatistics& a, const VariableStatistics& b);
bool Same(const Segment& a, const Segment& b);
bool Same(const Tributary& a, const Tributary& b);
bool Same(const Channel& a, const Channel& b);
bool Same(const LandUse& a, const LandUse& b);
template <typename T, std::size_t N>
bool Same(const std::array<T, N>& a, const std::array<T, N>& b);

template <typename... A>
bool SameTuple(const std::tuple<const A&...>& a, const std::tuple<const A&...>& b) {
  // Both packs hold one element per member, so x and y pair up. The fold stops at the first pair
  // that differs, and since the tuple elements are references, no record is copied.
  return std::apply([&](const A&... x) { return std::apply([&](const A&... y) { return (Same(x, y) && ...); }, b); },
                    a);
}

// For example, 0.0f and -0.0f have the bit patterns 0x00000000 and 0x80000000, so they differ,
// while a NaN matches a NaN with the same bits. std::bit_cast also requires Real to be four bytes
// wide.
bool Same(Real a, Real b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool Same(Int a, Int b) { return a == b; }
bool Same(const std::string& a, const std::string& b) { return a == b; }
template <typename T, std::size_t N>
bool Same(const std::array<T, N>& a, const std::array<T, N>& b) {
  // Every index is compared, including index 0 of the one-based tables.
  for (std::size_t i = 0; i < N; ++i) {
    if (!Same(a[i], b[i])) return false;
  }
  return true;
}

// std::tie yields references to the members, so building these tuples copies nothing.
auto Fields(const MeanCv& r) { return std::tie(r.mean, r.cv); }
auto Fields(const VariableStatistics& r) { return std::tie(r.geometricMean, r.logSd, r.modelErrorCv); }
auto Fields(const Segment& r) {
  return std::tie(r.name, r.outflowSegment, r.segmentGroup, r.surfaceArea, r.meanDepth, r.length, r.mixedLayerDepth,
                  r.hypolimneticThickness, r.nonAlgalTurbidity, r.spareInteger, r.spareReal, r.internalLoads,
                  r.observed, r.calibrationFactors);
}
auto Fields(const Tributary& r) {
  return std::tie(r.name, r.tribSegment, r.tribType, r.drainageArea, r.flow, r.spareReal, r.inflowConc, r.landUseAreas,
                  r.nonPointArea, r.nonPointFlow, r.nonPointConc);
}
auto Fields(const Channel& r) { return std::tie(r.name, r.fromSegment, r.toSegment, r.advectiveFlow, r.exchangeFlow); }
auto Fields(const LandUse& r) { return std::tie(r.name, r.runoff, r.exportConc); }
auto Fields(const CaseData& r) {
  return std::tie(r.title, r.notes, r.Nseg, r.Ntrib, r.Npipe, r.globalInputs, r.modelOptions, r.coefficients,
                  r.atmosLoads, r.segments, r.tributaries, r.channels, r.landUses);
}
auto Fields(const ModelDictionary& r) {
  return std::tie(r.tolerance, r.nDiagnostics, r.Nvars, r.variableOrder, r.variableNames, r.variableStats, r.Noptions,
                  r.choiceCount, r.optionTexts, r.optionDefaults, r.ncoef, r.coefficientNames, r.coefficientDefaults);
}
auto Fields(const LabelTables& r) {
  return std::tie(r.Nglobals, r.globalNames, r.Nsubstances, r.substanceNames, r.substanceMap, r.obsPredLabels,
                  r.NtribTypes, r.tribTypeNames, r.Nterms, r.balanceTermNames, r.NoverallTerms, r.overallTermOrder,
                  r.NsegmentTerms, r.segmentTermOrder, r.NsummaryTerms, r.summaryTermOrder);
}
auto Fields(const MessageLog& r) {
  return std::tie(r.messageText, r.messageCount, r.messagesOn, r.showWarnings, r.errorFlag, r.stepFailed,
                  r.droppedCause, r.analysisFailure);
}
auto Fields(const ModelResults& r) {
  return std::tie(r.predicted, r.predictedVariance, r.overallBalance, r.overallBalanceVariance, r.inflow, r.outflow,
                  r.dispersiveExchange, r.workMixedDepth, r.workTurbidity, r.waterTerms, r.massTerms, r.transportMatrix,
                  r.solutionMatrix, r.segmentConc, r.totalLoads, r.inorganicLoads, r.groupSums, r.availabilityWeights,
                  r.scratch, r.scratchLoads, r.inputValues, r.inputCvs, r.outputValues, r.outputVariances,
                  r.baseOutputs, r.Ninputs, r.NparamInputs, r.Noutputs);
}

template <typename T>
bool SameRecord(const T& a, const T& b) {
  return SameTuple(Fields(a), Fields(b));
}

// These route each nested record to SameRecord. They are defined after the Fields functions, whose
// deduced return types must be known when SameRecord is instantiated for them.
bool Same(const MeanCv& a, const MeanCv& b) { return SameRecord(a, b); }
bool Same(const VariableStatistics& a, const VariableStatistics& b) { return SameRecord(a, b); }
bool Same(const Segment& a, const Segment& b) { return SameRecord(a, b); }
bool Same(const Tributary& a, const Tributary& b) { return SameRecord(a, b); }
bool Same(const Channel& a, const Channel& b) { return SameRecord(a, b); }
bool Same(const LandUse& a, const LandUse& b) { return SameRecord(a, b); }

}  // namespace

// && stops at the first part that differs, so later records are not examined once a mismatch is
// found.
bool SameBits(const EngineState& a, const EngineState& b) {
  return Same(a.resultsValid, b.resultsValid) && SameRecord(a.log, b.log) && SameRecord(a.caseData, b.caseData) &&
         SameRecord(a.results, b.results) && SameRecord(a.dictionary, b.dictionary) && SameRecord(a.labels, b.labels);
}

}  // namespace casemodel
