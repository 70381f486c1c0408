#pragma once
// The model coefficients editor below its window: which box shows which coefficient,
// the captions and definitions, and the show, store and defaults of its 29 boxes. The
// boxes hold the edits; the case changes only at OK.

#include <optional>
#include <string>

#include "case/program.h"
#include "editors/editor_kit.h"

namespace editors {

// Boxes 0..16 hold the means of coefficients 1..17, boxes 17..28 the CVs of 1..12.
constexpr int CoefficientMeanBoxes = 17;
constexpr int CoefficientCvBoxes = 12;
constexpr int CoefficientBoxes = CoefficientMeanBoxes + CoefficientCvBoxes;
constexpr int CoefficientsHelpTopic = 5;

constexpr const char* CoefficientsDefaultsQuestion = "Assign Default Values for Each Coefficient?";

// The coefficients the window edits: ncoef, bounded by the mean boxes there are.
int CoefficientCount(const casemodel::ModelDictionary& dictionary);

// The field a box stands for.
struct CoefficientField {
  int coefficient = 0;  // CoefficientIndex
  bool cv = false;      // the CV rather than the mean
};
// The field of box b under this dictionary; nothing for a box that shows no field
// (past ncoef), which stays empty and disabled and is never stored.
std::optional<CoefficientField> CoefficientBoxField(const casemodel::ModelDictionary& dictionary, int box);

// The row caption of coefficient 1..17.
std::string CoefficientCaption(int coefficient);
// Box b's definition, its tool tip.
std::string CoefficientDefinition(int box);

// Mode 1: the case's coefficients as box texts ("" in the boxes without a field).
BoxTexts ShowCoefficients(const casemodel::Program& program, const BoxLocale& locale = PlainBoxLocale());
// Mode 3: the default coefficients as box texts.
BoxTexts ShowDefaultCoefficients(const casemodel::Program& program, const BoxLocale& locale = PlainBoxLocale());
// OK: results invalid, then mode 2, the boxes with a field into the coefficients.
void StoreCoefficients(casemodel::Program& program, const BoxTexts& boxes, const BoxLocale& locale = PlainBoxLocale());

}  // namespace editors
