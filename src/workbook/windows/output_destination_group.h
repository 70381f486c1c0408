#pragma once
// The main window's output-destination list with the output workbook's name and its
// Clear Output and Save Output buttons, as one group the main window holds: the group's
// top is the list's top, 3840 twips down the main window.

#include <QWidget>
#include <functional>

#include "case/program.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace ui {
class Prompts;
}

namespace workbook {

class OutputDestinationGroup : public QWidget {
  Q_OBJECT

 public:
  OutputDestinationGroup(casemodel::Program& program, ui::Prompts& prompts, QWidget* parent = nullptr);

  // The list's three entries: the texts of option 12's codes 0, 1 and 2.
  void FillList();
  // Selects the entry of a destination code, which acts as the user's choice; a code
  // outside the list changes nothing.
  void SelectDestination(int code);
  // Brings the list and the workbook-only controls in line with option 12.
  void Check_OutputDest();
  // The list and Clear Output, which discard the output workbook, on or off.
  void SetChangesEnabled(bool on);
  // The output workbook's name, as the main window's refresh writes it.
  void ShowWorkbookName(const std::string& name);
  // Save Output: the save dialog, then the save; the main window's refresh at the end.
  void SaveOutput();

  // Where the focus goes after a change (the main window's case summary).
  std::function<void()> focusReport;
  int saveHelpTopic = 0;

 private:
  // How one pass through the save dialog ended: written, cancelled, or not written (the
  // file was not to be replaced, or the save failed and said so) with the workbook kept.
  enum class SaveStep { Saved, Cancelled, Kept };

  SaveStep saveThroughDialog();
  void destinationActivated(int index);
  void clearOutputClicked();

  casemodel::Program& program_;
  ui::Prompts& prompts_;
  QLabel* label2_;
  QComboBox* cmbOutputDest_;
  QLabel* label1_;
  QLabel* lblOutputWorkbook_;
  QPushButton* btnClearOutput_;
  QPushButton* btnSaveOutput_;
};

}  // namespace workbook
