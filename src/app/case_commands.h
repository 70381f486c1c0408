#pragma once
// The Case menu: read a case file or a spreadsheet, translate a version-5 case, save,
// save as, new case and read the default case. Each command runs its dialogs and boxes
// through the prompts and leaves the case, its file name and the results valid or not
// as the menu promises; the status line and the refresh go through the program's host.

#include <string>

#include "case/program.h"
#include "ui/launcher.h"
#include "ui/prompts.h"

namespace app {

// Whether the menu item names a Case command of this program.
bool IsCaseCommand(const std::string& itemName);

// Runs the Case command of the menu item; refused while a worksheet edit is pending.
// Translate starts the converter through launcher and waits for it.
void RunCaseCommand(casemodel::Program& program, ui::Prompts& prompts, ui::Launcher& launcher,
                    const std::string& itemName);

}  // namespace app
