#include "app/windows/program_windows.h"

#include <QApplication>

#include "app/startup.h"
#include "ui/qt_host.h"

namespace app {

ProgramWindows::ProgramWindows(casemodel::Program& program, ui::Prompts& prompts, ui::HelpFacility& help,
                               ui::Launcher& launcher, ui::QtHost& host)
    : menu_(program, prompts, help, launcher) {
  // The program ends when its main window closes: the workbook window, made without a
  // parent so that it stands beside the main window, does not keep it running.
  workbookWindow_.setAttribute(Qt::WA_QuitOnClose, false);
  workbookWindow_.openBeside(&menu_);
  menu_.ConnectHost(host, workbookWindow_);
}

int RunProgram(ProgramWindows& windows, casemodel::Program& program, const std::string& commandLine,
               const std::string& executableFolder) {
  frmMenu& menu = windows.Menu();
  if (!menu.Load(commandLine, executableFolder)) {
    program.DebugBox("DEBUG 01 @ Unload Required 0");
    return 1;
  }
  program.DebugBox("DEBUG 02 End of Load 0");
  menu.show();
  if (program.run.InBatchMode()) menu.AutoLoadResponse();
  const int result = QApplication::exec();
  EndProgram(program, &menu);
  return result;
}

}  // namespace app
