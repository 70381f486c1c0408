#pragma once
// The model's vocabulary from the template's key sheet: option texts and defaults,
// coefficient names and defaults, result variables with their reference statistics,
// and the convergence tolerance of the phosphorus and nitrogen balances.

#include <array>
#include <string>

#include "case/case_data.h"

namespace casemodel {

struct VariableStatistics {
  Real geometricMean = 0;
  Real logSd = 0;  // standard deviation of the natural logarithm
  Real modelErrorCv = 0;
};

struct ModelDictionary {
  Real tolerance = 0;
  Int nDiagnostics = 0;
  Int Nvars = 0;
  std::array<Int, MaxDictionaryVariables + 1> variableOrder{};  // row 1..28 -> ResultVariable
  std::array<std::string, 51> variableNames{};                  // by ResultVariable
  std::array<VariableStatistics, MaxVariables + 1> variableStats{};
  Int Noptions = 0;
  std::array<Int, MaxOptions + 1> choiceCount{};
  // [o][0] the option's name, [o][k] the text of code k - 1
  std::array<std::array<std::string, 13>, MaxOptions + 1> optionTexts{};
  std::array<Int, MaxOptions + 1> optionDefaults{};
  Int ncoef = 0;
  std::array<std::string, MaxCoefficients + 1> coefficientNames{};
  std::array<MeanCv, MaxCoefficients + 1> coefficientDefaults{};
};

}  // namespace casemodel
