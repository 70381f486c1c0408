#pragma once
// Start-up and shutdown of the program: the critical files, the workbook link, the
// label tables, the model dictionary and the start-up case, the first run, and the one
// shutdown routine. The windows take part through StartupWindow.

#include <string>

#include "case/program.h"

namespace app {

inline constexpr const char* DefaultCaseFileName = "Default.lvc";
inline constexpr const char* HelpFolderName = "help/";

// What start-up asks of the main window and the about box.
class StartupWindow {
 public:
  virtual ~StartupWindow() = default;
  // The about box, modally, as a splash screen.
  virtual void ShowSplash() = 0;
  // The user-mode and output-destination lists filled, entry 1 of each chosen as the
  // user would choose it.
  virtual void FillLists() = 0;
  virtual void SetUserMode(int index) = 0;
  virtual void FormUpdate() = 0;
  // The help folder the help facility opens pages from.
  virtual void SetHelpFolder(const std::string& folder) = 0;
  // Closes every help window.
  virtual void CloseHelp() = 0;
};

// The about box's initialisation: the program folder (the executable's folder with a
// trailing "/") and the help folder.
void InitialiseProgramFolder(casemodel::Program& program, StartupWindow& window, const std::string& executableFolder);

// Starts the program. On failure errorFlag is 1, the failure has been shown and
// EndProgram has run.
void StartProgram(casemodel::Program& program, StartupWindow& window, const std::string& executableFolder);

// The model dictionary, the lists, the start-up case; then the case's options and
// coefficients become the defaults. errorFlag above 0 on failure.
void ReadDefaults(casemodel::Program& program, StartupWindow& window);

// Closes the workbooks and the help windows and removes this run's temporary folder;
// ignores its own failures and may run more than once.
void EndProgram(casemodel::Program& program, StartupWindow* window);

// This run's folder for transient files, made fresh under the system's temporary folder;
// "" when none could be made.
std::string MakeRunFolder();
// The user's folder for the program's state, made when missing: $XDG_STATE_HOME/limnova/
// or ~/.local/state/limnova/; "" when there is none. The edit backup lives in a folder
// of the process under it (casemodel::EditBackupFolder).
std::string StateFolder();

}  // namespace app
