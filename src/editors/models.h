#pragma once
// The model options editor below its window: the entries of the twelve lists, the
// working copy optionEdits that holds the choices until OK, Defaults, Undo and OK.

#include <string>
#include <vector>

#include "case/program.h"

namespace editors {

// The window's lists; a dictionary with more options than this shows only these.
constexpr int OptionLists = 12;
constexpr int ModelsHelpTopic = 14;

constexpr const char* ModelsDefaultsQuestion = "Assign Default Values for All Options?";
constexpr const char* ModelsFootnote = "Select Box and Hit F1 to Get Help,    *=Default";

// The options the window edits: Noptions, bounded by the lists there are. Lists past
// it stay empty and are never stored.
int OptionCount(const casemodel::ModelDictionary& dictionary);

// The caption of list o - 1.
std::string OptionCaption(int option);

// One list: the entry texts and the option code each entry stands for.
struct OptionChoices {
  std::vector<std::string> entries;
  std::vector<int> codes;

  // The entry of code; -1 when the list has none.
  int PositionOf(int code) const;
};

// The entries of option o: "00 text" for each code the dictionary offers, " *" behind
// the default code's. A code that the case or the defaults hold and the dictionary
// does not offer gets an entry of its own at the end, so that it is shown and kept.
OptionChoices BuildOptionChoices(const casemodel::Program& program, int option);

// Load and Undo: optionEdits := modelOptions for every option.
void LoadOptionEdits(casemodel::Program& program);
// A list's activation: optionEdits of the option := the chosen entry's code.
void ChooseOption(casemodel::Program& program, int option, const OptionChoices& choices, int position);
// Defaults, after its question: optionEdits := optionDefaults for every option.
void DefaultOptionEdits(casemodel::Program& program);
// OK: modelOptions := optionEdits, results invalid, and the main window's refresh so
// that its output-destination list shows option 12 at once.
void StoreOptionEdits(casemodel::Program& program);

}  // namespace editors
