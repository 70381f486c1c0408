/*
 * Builds the group's list, labels and two bold buttons at fixed twip places and ties the list to
 * the case's output-destination option. Picking an entry stores its index as the option, may offer
 * to save and then clear the output workbook, and always ends in Check_OutputDest, which shows or
 * hides the workbook-only controls and the Excel window. Save Output and the save offered on a
 * switch share saveThroughDialog, whose SaveStep lets the switch repeat the dialog until a save or
 * a cancel.
 */
#include "workbook/windows/output_destination_group.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "case/helpers.h"
#include "ui/prompts.h"
#include "ui/twips.h"
#include "workbook/link.h"
#include "workbook/output_destination.h"

namespace workbook {

using casemodel::ExcelWorkbook;
using casemodel::OutputDestinationOption;

namespace {

// Clear Output and Save Output share this 9-point bold face, while the constructor gives the other
// four controls 9.6 points.
QPushButton* BoldButton(const char* caption, const char* name, const char* tip, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setToolTip(tip);
  QFont font = button->font();
  font.setBold(true);
  font.setPointSize(9);
  button->setFont(font);
  return button;
}

}  // namespace

OutputDestinationGroup::OutputDestinationGroup(casemodel::Program& program, ui::Prompts& prompts, QWidget* parent)
    : QWidget(parent), program_(program), prompts_(prompts) {
  setObjectName("outputDestinationGroup");
  label2_ = new QLabel("Output Destination:", this);
  label2_->setObjectName("Label2");
  cmbOutputDest_ = new QComboBox(this);
  cmbOutputDest_->setObjectName("cmbOutputDest");
  cmbOutputDest_->setEditable(false);
  cmbOutputDest_->setToolTip("Select destination for output listings");
  label1_ = new QLabel("Output Workbook:", this);
  label1_->setObjectName("Label1");
  lblOutputWorkbook_ = new QLabel(this);
  lblOutputWorkbook_->setObjectName("lblOutputWorkbook");
  lblOutputWorkbook_->setToolTip("Name of the Excel workbook used to store output");
  btnClearOutput_ = BoldButton("Clear Output", "btnClearOutput", "Clear all sheets in excel output workbook", this);
  btnSaveOutput_ = BoldButton("Save Output", "btnSaveOutput", "Save current output workbook to a new file", this);

  for (QWidget* control : {static_cast<QWidget*>(label2_), static_cast<QWidget*>(cmbOutputDest_),
                           static_cast<QWidget*>(label1_), static_cast<QWidget*>(lblOutputWorkbook_)}) {
    QFont font = control->font();
    font.setPointSizeF(9.6);
    control->setFont(font);
  }
  // Places within the main window, counted from the group's top at the list's.
  ui::PlaceTwips(*label2_, 120, 120, 1695, 255);
  ui::PlaceTwips(*cmbOutputDest_, 2040, 0, 2535, 360);
  ui::PlaceTwips(*label1_, 120, 600, 1695, 255);
  ui::PlaceTwips(*lblOutputWorkbook_, 2040, 600, 3495, 375);
  ui::PlaceTwips(*btnClearOutput_, 1080, 1560, 1345, 495);
  ui::PlaceTwips(*btnSaveOutput_, 3000, 1560, 1345, 495);
  for (QWidget* label : {static_cast<QWidget*>(label2_), static_cast<QWidget*>(label1_)}) ui::WidenToFit(*label);
  ui::ResizeTwips(*this, 5676, 2100);

  // A change of the selection, by the user or by the program, is a choice of destination.
  connect(cmbOutputDest_, &QComboBox::currentIndexChanged, this, &OutputDestinationGroup::destinationActivated);
  connect(btnClearOutput_, &QPushButton::clicked, this, &OutputDestinationGroup::clearOutputClicked);
  connect(btnSaveOutput_, &QPushButton::clicked, this, &OutputDestinationGroup::SaveOutput);
}

void OutputDestinationGroup::FillList() {
  // The blocker keeps the clear, the refill and the final -1 from reaching destinationActivated,
  // so filling the list never writes the option.
  QSignalBlocker blocker(cmbOutputDest_);
  cmbOutputDest_->clear();
  // Entry i shows the option text stored at code i + 1, while destinationActivated stores the
  // entry index i itself as the option's value.
  for (int code = 1; code <= 3; ++code) {
    cmbOutputDest_->addItem(QString::fromStdString(program_.dictionary.optionTexts[OutputDestinationOption][code]));
  }
  // No entry is selected after a refill; Check_OutputDest later selects the case's code through
  // SelectDestination.
  cmbOutputDest_->setCurrentIndex(-1);
}

void OutputDestinationGroup::SelectDestination(int code) {
  // A code the list lacks leaves the selection as it is.
  if (code >= 0 && code < cmbOutputDest_->count()) cmbOutputDest_->setCurrentIndex(code);
}

void OutputDestinationGroup::Check_OutputDest() {
  const int code = program_.caseData.modelOptions[OutputDestinationOption];
  // Selecting a different entry emits currentIndexChanged and so runs destinationActivated, which
  // calls back here; on that second pass the index is already current, no signal fires and the
  // calls stop.
  SelectDestination(code);
  const bool workbook = ShowsOutputWorkbookControls(code);
  for (QWidget* control : {static_cast<QWidget*>(label1_), static_cast<QWidget*>(btnSaveOutput_),
                           static_cast<QWidget*>(btnClearOutput_), static_cast<QWidget*>(lblOutputWorkbook_)}) {
    control->setVisible(workbook);
  }
  // With the workbook controls shown, the Excel window is made visible and raised only when the
  // link has an application; otherwise Excel is minimised.
  ExcelLink& link = Link(program_);
  if (workbook) {
    if (link.EXCEL()) {
      link.EXCEL()->visible = true;
      program_.host->ShowWorkbookWindow();
    }
  } else {
    MinimiseExcel(program_);
  }
  if (focusReport) focusReport();
}

void OutputDestinationGroup::SetChangesEnabled(bool on) {
  // Save Output is left as it is: only the controls that discard the output workbook are switched.
  cmbOutputDest_->setEnabled(on);
  btnClearOutput_->setEnabled(on);
}

void OutputDestinationGroup::ShowWorkbookName(const std::string& name) {
  lblOutputWorkbook_->setText(QString::fromStdString(name));
}

void OutputDestinationGroup::destinationActivated(int index) {
  // -1 means no entry is selected; nothing is stored and the controls stay as they are.
  if (index < 0) return;
  const int old = program_.caseData.modelOptions[OutputDestinationOption];
  // Stored before the branches run, so Check_OutputDest at the end reads the new code.
  program_.caseData.modelOptions[OutputDestinationOption] = static_cast<casemodel::Int>(index);
  if (index != old) {
    // Leaving the workbook destination asks about saving and then clears once; entering it clears
    // once; picking the current code skips both and only rechecks the controls.
    if (old == ExcelWorkbook) {
      MinimiseExcel(program_);
      auto output = OutputWorkbook(program_);
      const std::string name = output ? output->Name() : std::string();
      if (prompts_.Message("Save Previous Output Workbook " + name + " ?", ui::Buttons::YesNo, ui::Icon::None, "") ==
          ui::Answer::Yes) {
        // The workbook is discarded next, so a file the user would not replace, or a save
        // that failed, brings the dialog back; only Cancel gives the workbook up.
        while (saveThroughDialog() == SaveStep::Kept) {
        }
        program_.host->FormUpdate();
      }
      ClearOutput(program_);
    }
    if (index == ExcelWorkbook) ClearOutput(program_);
    program_.DebugBox("clear output from OutputDestClick");
  }
  Check_OutputDest();
}

void OutputDestinationGroup::clearOutputClicked() {
  // Clears without asking, unlike a switch away from the workbook destination.
  program_.DebugBox("frmMenu N1: clearing output from btnclear");
  ClearOutput(program_);
}

void OutputDestinationGroup::SaveOutput() {
  // One pass only: a Kept or Cancelled result is dropped, and the main window refreshes either
  // way.
  saveThroughDialog();
  program_.host->FormUpdate();
}

OutputDestinationGroup::SaveStep OutputDestinationGroup::saveThroughDialog() {
  MinimiseExcel(program_);
  auto output = OutputWorkbook(program_);
  ui::FileDialog dialog;
  dialog.title = "Save Output";
  dialog.fileName = output ? output->Name() : std::string();
  dialog.folder = casemodel::DialogFolder(program_.run.caseFolder, program_.run.rootDirectory);
  dialog.filter = "Excel Files (*.xlsx)|*.xlsx|";
  dialog.filterIndex = 1;
  dialog.helpTopic = saveHelpTopic;
  const auto chosen = prompts_.SaveFile(dialog);
  // A closed dialog (no name) or an empty name counts as Cancelled.
  if (!chosen || chosen->empty()) return SaveStep::Cancelled;
  // The dialog never saw the name with ".xlsx" added, so the question comes here, and
  // as for Save As a file whose name differs only in letter case is the one replaced.
  const auto target = casemodel::ReplaceTarget(OutputWorkbookFileName(*chosen), [this](const std::string& question) {
    return prompts_.Message(question, ui::Buttons::YesNo, ui::Icon::None, "") == ui::Answer::Yes;
  });
  // Kept covers both a declined replace question, where ReplaceTarget yields nothing, and a failed
  // SaveOutputWorkbook; the switch's loop reopens the dialog for either.
  if (!target || !SaveOutputWorkbook(program_, *target)) return SaveStep::Kept;
  program_.host->ShowWorkbookWindow();
  return SaveStep::Saved;
}

}  // namespace workbook
