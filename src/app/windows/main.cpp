// Limnova: the main window's load starts the program; its end ends it.

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/startup.h"
#include "app/windows/program_windows.h"
#include "case/edit_backup.h"
#include "files/file_size_signal.h"
#include "ui/help_context.h"
#include "ui/help_facility.h"
#include "ui/launcher.h"
#include "ui/qt_host.h"
#include "ui/qt_prompts.h"

namespace {

bool HasDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    if (!qEnvironmentVariableIsEmpty(variable)) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Under a file-size limit a save then fails with its message instead of ending the
  // program; the programs it starts get the signal's default back.
  files::CatchFileSizeSignal();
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

  app::ProgramWindows windows(program, prompts, help, launcher, host);
  prompts.SetParentWindow(&windows.Menu());
  return app::RunProgram(windows, program, app::JoinArguments(arguments),
                         QCoreApplication::applicationDirPath().toStdString());
}
