/*
 * Fills a casemodel::ModelDictionary from three fixed tables (model options, coefficients and
 * diagnostic variables), so tests can run without a key sheet. Each table is a function-local
 * static built on first use and returned by reference. LoadTestDictionary first resets the
 * dictionary, then copies each table into the dictionary's arrays starting at index 1 and sets
 * each count to its table's size. Variables are recorded twice: by position in variableOrder and
 * by code in variableNames.
 */
#include "test_dictionary.h"

#include <string>
#include <vector>

namespace testsupport {

using casemodel::Int;
using casemodel::ModelDictionary;
using casemodel::Real;

namespace {

// One option: its title, the default code copied unchanged into optionDefaults, and its choice
// texts in the order the loader numbers them from 1.
struct OptionRow {
  const char* name;
  int defaultCode;
  std::vector<const char*> choices;
};

// One coefficient's default, stored in coefficientDefaults as the pair {mean, cv}.
struct CoefficientRow {
  const char* name;
  Real mean;
  Real cv;
};

// A variable's code is the index into variableNames. Its place in the table becomes its index in
// variableOrder, so the two indexes can differ.
struct VariableRow {
  int code;
  const char* name;
};

// Built once, on the first call, and shared by every later load.
const std::vector<OptionRow>& Options() {
  static const std::vector<OptionRow> rows = {
      {"CONSERVATIVE SUBSTANCE", 0, {"NOT COMPUTED", "COMPUTED"}},
      {"PHOSPHORUS BALANCE",
       1,
       {"NOT COMPUTED", "2ND ORDER, AVAIL P", "2ND ORDER, OP/TP LOAD RATIO", "2ND ORDER, FIXED",
        "1ST ORDER, LOAD EXP .589", "1ST ORDER, FLUSHING", "1ST ORDER, DECAY", "SETTLING VELOCITY",
        "1ST ORDER, LOAD EXP .458", "1ST ORDER, LOAD EXP .549"}},
      {"NITROGEN BALANCE",
       1,
       {"NOT COMPUTED", "2ND ORDER, AVAIL N", "2ND ORDER, IN/TN LOAD RATIO", "2ND ORDER, FIXED",
        "1ST ORDER, LOAD EXP .59", "1ST ORDER, FLUSHING"}},
      {"CHLOROPHYLL-A",
       1,
       {"NOT COMPUTED", "P, N, LIGHT, FLUSHING", "P, LIGHT, FLUSHING", "P, N, LOW-TURBIDITY", "P, LINEAR",
        "P, POWER 1.46", "P, POWER 1.45"}},
      {"SECCHI DEPTH",
       1,
       {"NOT COMPUTED", "VS. CHLA & TURBIDITY", "VS. COMPOSITE NUTRIENT", "VS. TOTAL P", "VS. TOTAL P, INVERSE"}},
      {"DISPERSION",
       1,
       {"NONE", "ESTIMATED FROM FLOW", "FIXED", "FACTOR AS EXCHANGE FLOW", "ESTIMATED, NO NUMERIC CORRECTION",
        "FIXED, NO NUMERIC CORRECTION"}},
      {"PHOSPHORUS CALIBRATION", 1, {"NONE", "DECAY RATES", "CONCENTRATIONS"}},
      {"NITROGEN CALIBRATION", 1, {"NONE", "DECAY RATES", "CONCENTRATIONS"}},
      {"ERROR ANALYSIS", 1, {"NOT COMPUTED", "MODEL & DATA", "MODEL PARAMETERS", "DATA INPUTS"}},
      {"AVAILABILITY FACTORS", 0, {"IGNORE", "USE FOR MODEL 1 ONLY", "USE FOR ALL MODELS"}},
      {"MASS-BALANCE TABLES", 1, {"USE OBSERVED CONCS", "USE PREDICTED CONCS"}},
      {"OUTPUT DESTINATION", 2, {"TEXT WINDOW", "NOTEPAD", "WORKBOOK"}},
  };
  return rows;
}

const std::vector<CoefficientRow>& Coefficients() {
  static const std::vector<CoefficientRow> rows = {
      {"Dispersion Rate", 1.0f, 0.70f},
      {"Total Phosphorus", 1.0f, 0.45f},
      {"Total Nitrogen", 1.0f, 0.55f},
      {"Chl-a Model", 1.0f, 0.26f},
      {"Secchi Model", 1.0f, 0.10f},
      {"Organic N Model", 1.0f, 0.12f},
      {"TP-OP Model", 1.0f, 0.15f},
      {"HODv Model", 1.0f, 0.15f},
      {"MODv Model", 1.0f, 0.22f},
      {"Secchi/Chla Slope (m2/mg)", 0.025f, 0.0f},
      {"Minimum Qs (m/yr)", 0.1f, 0.0f},
      {"Chl-a Flushing Term", 1.0f, 0.0f},
      {"Chl-a Temporal CV", 0.62f, 0.0f},
      {"Avail. Factor - Total P", 0.33f, 0.0f},
      {"Avail. Factor - Ortho P", 1.93f, 0.0f},
      {"Avail. Factor - Total N", 0.59f, 0.0f},
      {"Avail. Factor - Inorganic N", 0.79f, 0.0f},
  };
  return rows;
}

// The template's variable table in sheet order.
const std::vector<VariableRow>& Variables() {
  // Codes 19, 18 and 14 come out of numeric order, so from the 14th row on the position and the
  // code differ: the 14th row is code 19.
  static const std::vector<VariableRow> rows = {
      {1, "CONSERVATIVE SUBST"}, {2, "TOTAL P MG/M3"},
      {3, "TOTAL N MG/M3"},      {4, "CHL-A MG/M3"},
      {5, "SECCHI M"},           {6, "ORGANIC N MG/M3"},
      {7, "TP-ORTHO-P MG/M3"},   {8, "HOD-V MG/M3-DAY"},
      {9, "MOD-V MG/M3-DAY"},    {10, "C.NUTRIENT MG/M3"},
      {11, "ANTILOG PC-1"},      {12, "ANTILOG PC-2"},
      {13, "(N - 150) / P"},     {19, "INORGANIC N / P"},
      {18, "TURBIDITY 1/M"},     {14, "ZMIX * TURBIDITY"},
      {15, "ZMIX / SECCHI"},     {16, "CHL-A * SECCHI"},
      {17, "CHL-A / TOTAL P"},   {20, "FREQ(CHL-a>10) %"},
      {21, "FREQ(CHL-a>20) %"},  {22, "FREQ(CHL-a>30) %"},
      {23, "FREQ(CHL-a>40) %"},  {24, "FREQ(CHL-a>50) %"},
      {25, "FREQ(CHL-a>60) %"},  {26, "TSI-P"},
      {27, "TSI-CHLA"},          {28, "TSI-SEC"},
  };
  return rows;
}

}  // namespace

// Loading twice gives the same dictionary, because the first step throws away whatever was there.
void LoadTestDictionary(ModelDictionary& dictionary) {
  // A value-initialised dictionary replaces the old one, so no names, choices or counts from a
  // previous load survive.
  dictionary = ModelDictionary{};
  dictionary.tolerance = 0.00001f;

  // No reference dataset is supplied, so every variable's statistics stay 0.
  const auto& variables = Variables();
  // Both counts are 28, the number of table rows, not the highest code.
  dictionary.nDiagnostics = static_cast<Int>(variables.size());
  dictionary.Nvars = dictionary.nDiagnostics;
  for (std::size_t i = 0; i < variables.size(); ++i) {
    const VariableRow& row = variables[i];
    // The position i counts from 0 but is stored from 1. For example, i = 13 sets
    // variableOrder[14] = 19 and variableNames[19] = "INORGANIC N / P".
    dictionary.variableOrder[i + 1] = static_cast<Int>(row.code);
    dictionary.variableNames[row.code] = row.name;
  }

  const auto& options = Options();
  dictionary.Noptions = static_cast<Int>(options.size());
  for (std::size_t o = 0; o < options.size(); ++o) {
    const OptionRow& row = options[o];
    // Slot 0 holds the option's title and slots 1..n hold its choices, so the count excludes the
    // title. For "PHOSPHORUS BALANCE" (o = 1), choiceCount[2] = 10 and the texts fill
    // optionTexts[2][1..10].
    dictionary.choiceCount[o + 1] = static_cast<Int>(row.choices.size());
    dictionary.optionTexts[o + 1][0] = row.name;
    for (std::size_t j = 0; j < row.choices.size(); ++j) dictionary.optionTexts[o + 1][j + 1] = row.choices[j];
    dictionary.optionDefaults[o + 1] = static_cast<Int>(row.defaultCode);
  }

  const auto& coefficients = Coefficients();
  // Seventeen coefficients, numbered 1..17 in the order of the table.
  dictionary.ncoef = static_cast<Int>(coefficients.size());
  for (std::size_t k = 0; k < coefficients.size(); ++k) {
    dictionary.coefficientNames[k + 1] = coefficients[k].name;
    dictionary.coefficientDefaults[k + 1] = {coefficients[k].mean, coefficients[k].cv};
  }
}

}  // namespace testsupport
