#pragma once
// The fixed vocabulary that does not come from the template: names of the global
// inputs, substances and tributary types, balance-term labels and listing orders.

#include <array>
#include <string>

#include "case/limits.h"

namespace casemodel {

struct MessageLog;

struct LabelTables {
  Int Nglobals = 0;
  std::array<std::string, 11> globalNames{};
  Int Nsubstances = 0;
  std::array<std::string, 11> substanceNames{};
  std::array<Int, 4> substanceMap{};  // ModelSubstance -> SubstanceIndex of its loads
  std::array<std::string, 3> obsPredLabels{};
  Int NtribTypes = 0;
  std::array<std::string, 9> tribTypeNames{};
  Int Nterms = 0;
  std::array<std::string, TermSlots> balanceTermNames{};
  Int NoverallTerms = 0;
  std::array<Int, TermSlots> overallTermOrder{};
  Int NsegmentTerms = 0;
  std::array<Int, TermSlots> segmentTermOrder{};
  Int NsummaryTerms = 0;
  std::array<Int, 11> summaryTermOrder{};
};

// Switches the showing of warnings on and fills every label table.
void Output_Init(LabelTables& labels, MessageLog& log);

}  // namespace casemodel
