/*
 * Builds the entries of the model option lists from the dictionary and keeps the user's choices in
 * run.optionEdits until OK. LoadOptionEdits and DefaultOptionEdits fill that working copy.
 * ChooseOption maps a list position back to a code through the OptionChoices built for the same
 * option. StoreOptionEdits copies the working copy into caseData.modelOptions and marks results
 * invalid. Options are numbered from 1 and bounded by OptionCount, so every loop covers the same
 * options.
 */
#include "editors/models.h"

#include <algorithm>

#include "editors/editor_kit.h"

namespace editors {

using casemodel::Int;
using casemodel::ModelDictionary;
using casemodel::Program;

namespace {

// Indexed by option - 1, so OptionCaption returns these texts for options 1 to 12.
constexpr const char* Captions[OptionLists] = {
    "Conservative Substance", "Total Phosphorus",        "Total Nitrogen",          "Chlorophyll-a",
    "Transparency",           "Longitudinal Dispersion", "Phosphorus Calibration ", "Nitrogen Calibration ",
    "Error Analysis",         "Availability Factors",    "Mass Balance Tables",     "Output Destination",
};

// optionTexts holds the texts of codes 0..11 behind the option's name.
constexpr int MaxChoices = 12;

int ChoiceCount(const ModelDictionary& dictionary, int option) {
  // A dictionary count outside 0..12 is clamped so the text reads stay within the code range; a
  // negative count gives an empty list.
  return std::clamp<int>(dictionary.choiceCount[option], 0, MaxChoices);
}

}  // namespace

int OptionCount(const ModelDictionary& dictionary) { return std::clamp<int>(dictionary.Noptions, 0, OptionLists); }

std::string OptionCaption(int option) {
  return option >= 1 && option <= OptionLists ? Captions[option - 1] : std::string();
}

int OptionChoices::PositionOf(int code) const {
  const auto found = std::find(codes.begin(), codes.end(), code);
  // The index of the first match is returned, so a code present twice maps to its first entry.
  return found == codes.end() ? -1 : static_cast<int>(found - codes.begin());
}

OptionChoices BuildOptionChoices(const Program& program, int option) {
  const ModelDictionary& dictionary = program.dictionary;
  OptionChoices choices;
  if (option < 1 || option > OptionCount(dictionary)) return choices;
  const int defaultCode = dictionary.optionDefaults[option];
  auto add = [&](int code, const std::string& text) {
    // The default code's entry gets " *" appended, which the footnote explains as "*=Default".
    choices.entries.push_back(RecordEntry(code, text) + (code == defaultCode ? " *" : ""));
    choices.codes.push_back(code);
  };
  const int count = ChoiceCount(dictionary, option);
  // The text of code c sits at optionTexts[option][c + 1]; for example, code 0 reads text 1.
  for (int code = 0; code < count; ++code) add(code, dictionary.optionTexts[option][code + 1]);
  // Only the case's code and the default can be held, so these are the only strangers.
  for (const int code : {static_cast<int>(program.caseData.modelOptions[option]), defaultCode}) {
    // Unlisted codes are appended. When the case's code equals the default, the first add makes
    // PositionOf find it on the second pass, so it appears only once.
    if (choices.PositionOf(code) < 0) add(code, "(not a choice of this option)");
  }
  return choices;
}

void LoadOptionEdits(Program& program) {
  for (int o = 1; o <= OptionCount(program.dictionary); ++o)
    program.run.optionEdits[o] = program.caseData.modelOptions[o];
}

void ChooseOption(Program& program, int option, const OptionChoices& choices, int position) {
  if (option < 1 || option > OptionCount(program.dictionary)) return;
  // A position outside the built list, such as -1, leaves the edit unchanged.
  if (position < 0 || position >= static_cast<int>(choices.codes.size())) return;
  program.run.optionEdits[option] = static_cast<Int>(choices.codes[position]);
}

void DefaultOptionEdits(Program& program) {
  for (int o = 1; o <= OptionCount(program.dictionary); ++o)
    program.run.optionEdits[o] = program.dictionary.optionDefaults[o];
}

void StoreOptionEdits(Program& program) {
  for (int o = 1; o <= OptionCount(program.dictionary); ++o)
    program.caseData.modelOptions[o] = program.run.optionEdits[o];
  // Results are invalidated on every OK, even when no option changed.
  program.resultsValid = 0;
  program.host->FormUpdate();
}

}  // namespace editors
