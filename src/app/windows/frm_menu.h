#pragma once
// frmMenu, the main window: status line, user mode, Run and Errors, the case summary,
// the output destination, and the menus. It is also start-up's window.

#include <QMainWindow>
#include <map>
#include <memory>
#include <string>

#include "app/startup.h"
#include "case/program.h"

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
class QtHost;
class WorkbookWindow;
}  // namespace ui

namespace workbook {
class OutputDestinationGroup;
}

namespace listings {
class frmPlot;
}

namespace app {

class frmMenu : public QMainWindow, public StartupWindow {
  Q_OBJECT

 public:
  frmMenu(casemodel::Program& program, ui::Prompts& prompts, ui::HelpFacility& help, QWidget* parent = nullptr);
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

  void ShowStatus(const std::string& text);
  void ShowErrorMessages();
  void ShowTextWindow(const std::string& caption, const std::string& text);
  void ShowVersion(const std::string& version);
  void CheckWarnings();
  void ShowHelp(int topic);

  // Routes the Qt-free code's callbacks to this window and the workbook window.
  // The launcher starts the version-5 converter.
  void ConnectHost(ui::QtHost& host, ui::WorkbookWindow& workbookWindow, ui::Launcher& launcher);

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
  void menuTriggered(const std::string& name);
  void userModeChosen(int index);
  void runClicked();
  void quitChosen();
  void showAbout();
  // Edit > Worksheet up to the wait for Continue, and what Continue does.
  void editWorksheet();
  // The Edit menu's editors, modal, with the invalidation each command promises.
  void editCase(const std::string& name);
  void continueClicked();
  // Disables every command that would change the case or the output workbook while a
  // worksheet edit is pending, and enables them again.
  void ApplyEditPending();
  bool eventFilter(QObject* watched, QEvent* event) override;

  casemodel::Program& program_;
  ui::Prompts& prompts_;
  ui::HelpFacility& help_;
  std::map<std::string, QAction*> actions_;
  std::map<std::string, bool> commands_;  // the items whose command exists
  QLabel* lblStatus_ = nullptr;
  QComboBox* cmbUserMode_ = nullptr;
  QPushButton* btnRun_ = nullptr;
  QPushButton* btnErrorMessages_ = nullptr;
  QPushButton* continueBtn_ = nullptr;
  QPlainTextEdit* txtReport_ = nullptr;
  QLabel* versionOfExcel_ = nullptr;
  workbook::OutputDestinationGroup* outputGroup_ = nullptr;
  ui::WorkbookWindow* workbookWindow_ = nullptr;
  ui::Launcher* launcher_ = nullptr;
  std::unique_ptr<listings::frmPlot> plot_;  // modeless, made at its first use
};

}  // namespace app
