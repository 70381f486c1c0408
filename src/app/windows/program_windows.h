#pragma once
// The program's windows as main puts them together: the main window and the workbook
// window, wired to the host; and the run from the main window's load to its end. main
// and the window tests build the program through these, so both run the same wiring.

#include <string>

#include "app/windows/frm_menu.h"
#include "case/program.h"
#include "ui/workbook_window.h"

namespace ui {
class HelpFacility;
class Launcher;
class Prompts;
class QtHost;
}  // namespace ui

namespace app {

class ProgramWindows {
 public:
  ProgramWindows(casemodel::Program& program, ui::Prompts& prompts, ui::HelpFacility& help, ui::Launcher& launcher,
                 ui::QtHost& host);

  frmMenu& Menu() { return menu_; }
  ui::WorkbookWindow& Workbook() { return workbookWindow_; }

 private:
  // Declared first so that it outlives the main window, which refers to it.
  ui::WorkbookWindow workbookWindow_;
  frmMenu menu_;
};

// The main window's load; when start-up succeeded the window shown, batch mode's step and
// the event loop until the main window closes; then the end. The program's exit status:
// 1 after a failed start-up, else the event loop's.
int RunProgram(ProgramWindows& windows, casemodel::Program& program, const std::string& commandLine,
               const std::string& executableFolder);

}  // namespace app
