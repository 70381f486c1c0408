// Limnova: the main window's load starts the program; its end ends it.

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/startup.h"
#include "app/windows/frm_menu.h"
#include "case/edit_backup.h"
#include "ui/help_context.h"
#include "ui/help_facility.h"
#include "ui/launcher.h"
#include "ui/qt_host.h"
#include "ui/qt_prompts.h"
#include "ui/workbook_window.h"

namespace {

bool HasDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    if (!qEnvironmentVariableIsEmpty(variable)) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (!HasDisplay()) {
    std::fprintf(stderr, "limnova: no display to show its windows on (DISPLAY is not set)\n");
    return 2;
  }
  QApplication application(argc, argv);
  application.setApplicationName("Limnova");
  std::vector<std::string> arguments(argv + 1, argv + argc);

  casemodel::Program program;
  program.run.tempDirectory = app::MakeRunFolder();
  program.run.stateDirectory = casemodel::EditBackupFolder(app::StateFolder(), program.run.tempDirectory);

  ui::QtPrompts prompts;
  ui::SystemLauncher launcher;
  ui::QtHost host(prompts, launcher);
  program.host = &host;
  ui::HelpFacility help(prompts);
  ui::HelpKeyFilter helpKey(help);
  application.installEventFilter(&helpKey);

  app::frmMenu menu(program, prompts, help);
  prompts.SetParentWindow(&menu);
  ui::WorkbookWindow workbookWindow;

  menu.ConnectHost(host, workbookWindow, launcher);

  if (!menu.Load(app::JoinArguments(arguments), QCoreApplication::applicationDirPath().toStdString())) {
    program.DebugBox("DEBUG 01 @ Unload Required 0");
    return 1;
  }
  program.DebugBox("DEBUG 02 End of Load 0");
  menu.show();
  if (program.run.batchMode) menu.AutoLoadResponse();
  const int result = application.exec();
  app::EndProgram(program, &menu);
  return result;
}
