/*
 * Maps the coefficient window's 29 boxes onto the case's mean and CV pairs and converts between
 * them and box texts. FieldOfBox fixes the layout, and CoefficientBoxField drops boxes whose
 * coefficient lies past the dictionary's ncoef. ShowValues, used for both the case's values and
 * the dictionary defaults, and StoreCoefficients both pass every box through that check, so a box
 * without a field is shown empty and is never written. The caption and definition tables are
 * indexed by coefficient number minus one.
 */
#include "editors/coefficients.h"

#include <algorithm>
#include <array>

namespace editors {

using casemodel::MeanCv;
using casemodel::ModelDictionary;
using casemodel::Program;

namespace {

// One window row: the caption of coefficient n sits at Rows[n - 1], together with the tool tips of
// its mean box and its CV box.
struct CoefficientRow {
  const char* caption;
  const char* meanDefinition;
  const char* cvDefinition;  // empty for the coefficients without a CV box
};

// Exactly one row per coefficient 1..17. The last five rows have no CV text, which matches the 12
// CV boxes.
constexpr CoefficientRow Rows[CoefficientMeanBoxes] = {
    {"Dispersion Rate", "Calibration Factor Longitudinal Dispersion", "Model Error CV Longitudinal Dispersion"},
    {"Total Phosphorus", "Calibration Factor for Total P", "Model Error CV for Total P"},
    {"Total Nitrogen", "Calibration Factor for Total N", "Model Error CV for Total N"},
    {"Chlorophyll-a", "Calibration Factor for Chlorophyll-a", "Model Error CV for Chlorophyll-a"},
    {"Secchi Depth", "Calibration Factor for Secchi Depth", "Model Error CV for Secchi Depth"},
    {"Organic Nitrogen", "Calibration Factor for Organic Nitrogen", "Model Error CV for Organic Nitrogen"},
    {"Total P - Ortho P", "Calibration Factor for Total P - Ortho P", "Model Error CV for Total P - Ortho P"},
    {"Hypol. Oxygen Depletion", "Calibration Factor for Hypolimnetic Oxygen Depletion",
     "Model Error CV for Hypolimnetic Oxygen Depletion"},
    {"Metalim. Oxygen Depletion", "Calibration Factor for Metalimnetic Oxygen Depletion",
     "Model Error CV for Metalimnetic Oxygen Depletion"},
    {"Secchi/Chl-a Slope (mg/m2)", "Slope of 1/Secchi vs. Chl-a Plot (m2/mg)",
     "CV of Slope of 1/Secchi vs. Chl-a Plot (m2/mg)"},
    {"Minimum Qs (m/yr)", "Minimum Water Load for P & N Sedimentation Models",
     "CV of Minimum Water Load for P & N Sedimentation Models"},
    {"Chl-a Flushing Term", "Flushing Factor in Chlorophyll-a Model", "CV of Flushing Factor in Chlorophyll-a Model"},
    {"Chl-a Temporal CV", "Chlorophyll-a Temporal Coef. of Variation", ""},
    {"Total P Avail. Factor", "Total P Availability Factor", ""},
    {"Ortho P Avail. Factor", "Ortho P Availability Factor", ""},
    {"Total N Avail. Factor", "Total N Availability Factor", ""},
    {"Inorganic N Avail. Factor", "Inorganic N Availibility Factor", ""},
};

// The field of box b whatever the dictionary: means first, then the CVs.
CoefficientField FieldOfBox(int box) {
  // Example: box 3 is coefficient 4's mean, box 17 is coefficient 1's CV and box 28 is coefficient
  // 12's CV. Callers keep box within 0..CoefficientBoxes - 1.
  if (box < CoefficientMeanBoxes) return {box + 1, false};
  return {box - CoefficientMeanBoxes + 1, true};
}

// values is indexed by coefficient number; since fields start at coefficient 1, index 0 is never
// read here.
BoxTexts ShowValues(const Program& program, const std::array<MeanCv, casemodel::MaxCoefficients + 1>& values,
                    const BoxLocale& locale) {
  BoxTexts boxes(CoefficientBoxes);
  for (int box = 0; box < CoefficientBoxes; ++box) {
    const std::optional<CoefficientField> field = CoefficientBoxField(program.dictionary, box);
    if (!field) continue;
    const MeanCv& value = values[field->coefficient];
    boxes[box] = ShowReal(field->cv ? value.cv : value.mean, locale);
  }
  return boxes;
}

}  // namespace

int CoefficientCount(const ModelDictionary& dictionary) {
  // A negative ncoef gives 0, which leaves every box without a field. A value above 17 is capped,
  // so no box points past the Rows table.
  return std::clamp<int>(dictionary.ncoef, 0, CoefficientMeanBoxes);
}

std::optional<CoefficientField> CoefficientBoxField(const ModelDictionary& dictionary, int box) {
  if (box < 0 || box >= CoefficientBoxes) return std::nullopt;
  const CoefficientField field = FieldOfBox(box);
  // Example: with ncoef 10, box 9 (the mean of coefficient 10) has a field, while box 10
  // (coefficient 11) and box 27 (the CV of 11) do not.
  if (field.coefficient > CoefficientCount(dictionary)) return std::nullopt;
  return field;
}

std::string CoefficientCaption(int coefficient) {
  // A coefficient outside 1..17 gives an empty caption instead of indexing outside Rows.
  return coefficient >= 1 && coefficient <= CoefficientMeanBoxes ? Rows[coefficient - 1].caption : "";
}

std::string CoefficientDefinition(int box) {
  // Unlike CoefficientBoxField, this ignores ncoef, so every box in range has a tool tip.
  if (box < 0 || box >= CoefficientBoxes) return "";
  const CoefficientField field = FieldOfBox(box);
  const CoefficientRow& row = Rows[field.coefficient - 1];
  return field.cv ? row.cvDefinition : row.meanDefinition;
}

BoxTexts ShowCoefficients(const Program& program, const BoxLocale& locale) {
  return ShowValues(program, program.caseData.coefficients, locale);
}

BoxTexts ShowDefaultCoefficients(const Program& program, const BoxLocale& locale) {
  return ShowValues(program, program.dictionary.coefficientDefaults, locale);
}

void StoreCoefficients(Program& program, const BoxTexts& boxes, const BoxLocale& locale) {
  // Results are marked invalid before any box is read, even when boxes is empty.
  program.resultsValid = 0;
  // A shorter boxes vector stores only the boxes it has; coefficients behind the missing boxes
  // keep their values.
  const int count = std::min<int>(CoefficientBoxes, static_cast<int>(boxes.size()));
  for (int box = 0; box < count; ++box) {
    const std::optional<CoefficientField> field = CoefficientBoxField(program.dictionary, box);
    if (!field) continue;
    // StoreReal turns text that is no number into 0.
    MeanCv& value = program.caseData.coefficients[field->coefficient];
    (field->cv ? value.cv : value.mean) = StoreReal(boxes[box], locale);
  }
}

}  // namespace editors
