#pragma once
// The Case menu: read a case file or a spreadsheet, translate a version-5 case, save,
// save as, new case and read the default case. Each command runs its dialogs and boxes
// through the prompts and leaves the case, its file name and the results valid or not
// as the menu promises; the status line and the refresh go through the program's host.
// The menu table refuses them while a worksheet edit is pending.

#include "case/program.h"
#include "ui/launcher.h"
#include "ui/prompts.h"

namespace app {

void ReadCase(casemodel::Program& program, ui::Prompts& prompts);
void ReadSheet(casemodel::Program& program, ui::Prompts& prompts);
// Starts the converter through launcher and waits for it.
void Translate(casemodel::Program& program, ui::Prompts& prompts, ui::Launcher& launcher);
void Save(casemodel::Program& program, ui::Prompts& prompts);
void SaveAs(casemodel::Program& program, ui::Prompts& prompts);
void NewCase(casemodel::Program& program, ui::Prompts& prompts);
void ReadDefault(casemodel::Program& program);

}  // namespace app
