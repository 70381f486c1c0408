#pragma once
// frmMenu, the main window: status line, user mode, Run and Errors, the case summary,
// the output destination, and the menus. It is also start-up's window.

#include <QMainWindow>
#include <map>
#include <memory>
#include <string>

#include "app/menu_registry.h"
#include "app/startup.h"
#include "case/program.h"
#include "ui/qt_host.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class HelpFacility;
class Launcher;
class Prompts;
class WorkbookWindow;
}  // namespace ui

namespace workbook {
class OutputDestinationGroup;
class WorkbookWindowConnection;
}  // namespace workbook

namespace listings {
class frmPlot;
}

namespace app {

class frmMenu : public QMainWindow, public StartupWindow, public MenuWindow, public ui::HostWindow {
  Q_OBJECT

 public:
  // The launcher starts the version-5 converter.
  frmMenu(casemodel::Program& program, ui::Prompts& prompts, ui::HelpFacility& help, ui::Launcher& launcher,
          QWidget* parent = nullptr);
  ~frmMenu() override;

  // The window's load: the command line, the caption, start-up. True when the window
  // is to be shown; after a failed start-up the program ends.
  bool Load(const std::string& commandLine, const std::string& executableFolder);
  // Batch mode's step once the window is shown.
  void AutoLoadResponse();

  void ShowSplash() override;
  void FillLists() override;
  void SetUserMode(int index) override;
  void FormUpdate() override;
  void SetHelpFolder(const std::string& folder) override;
  void CloseHelp() override;

  // What the menu's commands ask of the window (MenuWindow).
  casemodel::Program& MenuProgram() override { return program_; }
  ui::Prompts& MenuPrompts() override { return prompts_; }
  ui::Launcher& MenuLauncher() override { return launcher_; }
  void ShowStatus(const std::string& text) override;
  void ShowErrorMessages() override;
  void CheckWarnings() override;
  void ShowHelp(int topic) override;
  void RunModel() override;
  void ShowAbout() override;
  // "Quit?", then the window's close, which ends the program.
  void Quit() override;
  void OpenEditor(Editor editor) override;
  void OpenCalibration() override;
  void OpenLoadResponse() override;
  void OpenPlot() override;
  // Edit > Worksheet up to the wait for Continue; Continue does the rest.
  void EditWorksheet() override;

  // What the host asks of the window (HostWindow), besides the status, the error
  // messages and the refresh above.
  void ClearOutput() override;
  void CheckOutputDest() override;
  void ShowVersion(const std::string& version) override;
  void ShowTextWindow(const casemodel::TextWindowPage& page) override;
  void ShowWorkbookWindow() override;
  void OutputWorkbookChanged() override;

  // Makes this window the host's, with the workbook window beside it.
  void ConnectHost(ui::QtHost& host, ui::WorkbookWindow& workbookWindow);

  workbook::OutputDestinationGroup& OutputGroup() { return *outputGroup_; }
  QAction* Action(const std::string& name) const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void BuildControls();
  void ShowCaseSummary();
  // Refuses while a worksheet edit waits for Continue; true when refused.
  bool EditPendingRefusal();
  void userModeChosen(int index);
  void runClicked();
  void errorsClicked();
  void continueClicked();
  // The worksheet edit waits for Continue (the workbook layer has set the flag and the
  // status): Continue shown, the commands it holds back disabled, and the copy in front
  // of the user and editable, unless the workbook window shows it so already.
  void ShowPendingEdit();
  // Every item and the Run button enabled as the menu table, the user mode and a pending
  // worksheet edit say; the output controls wait for the edit too.
  void ApplyMenuState();
  bool eventFilter(QObject* watched, QEvent* event) override;

  casemodel::Program& program_;
  ui::Prompts& prompts_;
  ui::HelpFacility& help_;
  ui::Launcher& launcher_;
  std::map<std::string, QAction*> actions_;
  QLabel* lblStatus_ = nullptr;
  QComboBox* cmbUserMode_ = nullptr;
  QPushButton* btnRun_ = nullptr;
  QPushButton* btnErrorMessages_ = nullptr;
  QPushButton* continueBtn_ = nullptr;
  QPlainTextEdit* txtReport_ = nullptr;
  QLabel* versionOfExcel_ = nullptr;
  workbook::OutputDestinationGroup* outputGroup_ = nullptr;
  ui::WorkbookWindow* workbookWindow_ = nullptr;
  std::unique_ptr<workbook::WorkbookWindowConnection> workbookConnection_;
  ui::QtHost* host_ = nullptr;
  std::unique_ptr<listings::frmPlot> plot_;  // modeless, made at its first use
};

}  // namespace app
