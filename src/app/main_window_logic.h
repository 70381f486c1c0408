#pragma once
// What the main window shows and decides without a window: the case summary, the texts
// of the worksheet edit, and the guard of the result commands. The menu is in
// menu_registry.h.

#include <string>

#include "case/program.h"

namespace app {

// The case summary: file, title, counts, messages and the whole water body's predicted
// means of the models that are on. Lines end in CR LF, the Secchi line excepted.
std::string CaseSummary(const casemodel::Program& program);

// The texts of the worksheet edit, worded for this program's own workbook window.
extern const char* const WorksheetEditInstructions;
extern const char* const WorksheetEditCloseRefusal;

// The guard of every result listing, the plot and the studies: with a valid run, the
// screen updating is suspended and the output workbook rebuilt; else
// "You Must Run the Model First". True when the command may go on.
bool StatList(casemodel::Program& program);

}  // namespace app
