#pragma once
// frmCalibration, the modal calibration window: the variables to fit, the type of fit,
// the segments, what the factors apply to; Run fits and shows its progress, Reset and
// Reset All put factors back to 1, List re-solves, and each of them then lists the
// calibration statistics. Quit clears the results; the close box leaves them.

#include <functional>
#include <string>

#include <QDialog>

#include "case/program.h"
#include "studies/calibration.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QToolBar;

namespace ui {
class Prompts;
}

namespace studies {

class frmCalibration : public QDialog {
  Q_OBJECT

 public:
  // Loads the window from the case; options 7 and 8 stay as they are. help opens a
  // help topic. The window shows no prompt of its own: the fits' messages go through
  // the program's host. Shown through prompts.RunModal.
  frmCalibration(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help,
                 QWidget* parent = nullptr);

 protected:
  // Escape leaves the window by no way the toolbar does not offer.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void Load();
  // The index of the selected "Calibration Type" button.
  int optM() const;
  CalibrationChoices Choices() const;
  void methodClicked(int index);
  void factorTargetClicked(int index);
  void toolbarClicked(QAction* button);
  // The progress text in txtCalib, caret at the start, newest line in view, painted
  // at once: a fit processes no events, so nothing else can run meanwhile.
  void ShowProgress(const std::string& text);
  void ShowDefinition(const std::string& text);
  void FitUpdate();

  casemodel::Program& program_;
  std::function<void(int)> help_;
  QToolBar* toolbar_ = nullptr;
  QLabel* lblDefinitions_ = nullptr;
  QCheckBox* chkVariable_[4] = {};
  QButtonGroup* optMethod_ = nullptr;
  QListWidget* list1_ = nullptr;
  QButtonGroup* optOption_ = nullptr;
  QPlainTextEdit* txtCalib_ = nullptr;
};

}  // namespace studies
