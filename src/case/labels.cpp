/*
 * Fills every LabelTables list from constant lists and switches warning display on in the log.
 * Fill writes each list from slot 1, leaving slot 0 empty, and returns the count that becomes the
 * matching N field.
 */
#include "case/labels.h"

#include <initializer_list>

#include "case/message_log.h"

namespace casemodel {

namespace {

template <typename Array, typename Value>
Int Fill(Array& target, std::initializer_list<Value> values) {
  Int i = 1;
  for (const auto& v : values) target[i++] = v;
  return static_cast<Int>(values.size());
}

}  // namespace

void Output_Init(LabelTables& labels, MessageLog& log) {
  log.showWarnings = 1;

  labels.Nglobals = Fill(labels.globalNames, {"AVERAGING PERIOD (YRS)", "PRECIPITATION (METERS)",
                                              "EVAPORATION (METERS)", "INCREASE IN STORAGE (METERS)"});
  labels.Nsubstances =
      Fill(labels.substanceNames, {"CONSERVATIVE SUBST.", "TOTAL P", "TOTAL N", "ORTHO P", "INORGANIC N"});
  // Substances 6 and 7 are renamed by every run (total or available).
  labels.substanceNames[EffectiveP] = "TOTAL P";
  labels.substanceNames[EffectiveN] = "TOTAL N";
  // Index 0 is unused; Conservative maps to substance 1, and Phosphorus and Nitrogen map to the
  // effective slots 6 and 7.
  labels.substanceMap = {0, ConservativeSubstance, EffectiveP, EffectiveN};
  labels.obsPredLabels = {"Observed", "Predicted", ""};
  labels.NtribTypes = Fill(labels.tribTypeNames, {"Monitored Inflow", "Non Point Inflow", "Point Source",
                                                  "Reservoir Outflow", "Downstream Boundary"});
  labels.Nterms =
      Fill(labels.balanceTermNames,
           {"PRECIPITATION", "EXTERNAL INFLOW", "***EVAPORATION", "GAUGED OUTFLOW", "***RETENTION", "ADVECTIVE INFLOW",
            "ADVECTIVE OUTFLOW", "DIFFUSIVE INFLOW", "***TOTAL INFLOW", "***TOTAL OUTFLOW", "***STORAGE INCREASE",
            "DIFFUSIVE OUTFLOW", "NET DIFFUSIVE INFLOW", "NET DIFFUSIVE OUTFLOW", "INTERNAL LOAD", "TRIBUTARY INFLOW",
            "NONPOINT INFLOW", "POINT-SOURCE INFLOW"});
  // The order lists hold BalanceTerm numbers. The segment order differs only by adding 6,
  // advective inflow, after point-source inflow.
  labels.NoverallTerms = Fill(labels.overallTermOrder, {1, 15, 16, 17, 18, 13, 9, 4, 7, 14, 10, 3, 11, 5});
  labels.NsegmentTerms = Fill(labels.segmentTermOrder, {1, 15, 16, 17, 18, 6, 13, 9, 4, 7, 14, 10, 3, 11, 5});
  labels.NsummaryTerms = Fill(labels.summaryTermOrder, {2, 1, 6, 11, 7, 4, 8, 3});
}

}  // namespace casemodel
