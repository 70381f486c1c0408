#include "workbook/worksheet_edit.h"

#include <exception>

#include "sheets/errors.h"
#include "workbook/input_worksheet.h"
#include "workbook/link.h"

namespace workbook {

using casemodel::Program;

namespace {

constexpr const char* InputsSheet = "Inputs";

// The edit waits for Continue: the flag that holds back the commands that would change
// the case or the output, and the status that says so.
void EnterPendingEdit(Program& program) {
  program.run.editPending = 1;
  program.host->ShowStatus("Edit Worksheet");
}

}  // namespace

bool BeginWorksheetEdit(Program& program) {
  ExcelLink& link = Link(program);
  program.host->ShowStatus("Loading Worksheet");
  program.log.errorFlag = 0;
  program.DebugBox("Loading Excel from Edit_xls");
  LoadExcel(program);
  if (program.log.ErrorRaised()) return false;

  auto templateBook = TemplateWorkbook(program);
  auto output = OutputWorkbook(program);
  auto inputs = templateBook ? templateBook->FindSheet(InputsSheet) : nullptr;
  if (!inputs || !output) {
    program.host->MessageBox(WorksheetWriteError, casemodel::MessageIcon::None, "");
    program.log.errorFlag = 1;
    return false;
  }
  link.currentSheet = inputs;
  SaveWorksheet(program);
  if (program.log.ErrorRaised()) return false;

  try {
    // A copy left behind by an edit that failed half-way would take the name first.
    if (auto stale = output->FindSheet(InputsSheet)) stale->Delete();
    link.outputSheet = output->CopySheet(*inputs, 1);
    link.EXCEL()->windowState = sheets::kWindowNormal;
    link.outputSheet->Range("C3").Select();
  } catch (const std::exception&) {
    program.host->MessageBox(WorksheetWriteError, casemodel::MessageIcon::None, "");
    program.log.errorFlag = 1;
    return false;
  }
  EnterPendingEdit(program);
  return true;
}

bool FinishWorksheetEdit(Program& program, bool keep) {
  ExcelLink& link = Link(program);
  auto copy = link.outputSheet;
  try {
    if (!copy || !copy->IsAlive()) throw sheets::Error("the edited sheet is gone");
    if (keep) {
      auto inputs = TemplateWorkbook(program)->Sheet(InputsSheet);
      copy->UsedRange().CopyTo(inputs->Range("A1"));
      link.inputWorkbook = link.WKO();
      // The edited sheet holds the same case: it keeps its file.
      const std::string caseFile = program.run.caseFile;
      const std::string caseFolder = program.run.caseFolder;
      ReadWorksheet(program, InputsSheet, GroupedText::NotANumber);
      program.run.caseFile = caseFile;
      program.run.caseFolder = caseFolder;
      if (program.log.ErrorRaised()) {
        // The user mends the cell the box named: every other edit stays in the copy.
        link.inputWorkbook.reset();
        EnterPendingEdit(program);
        return false;
      }
    }
    link.EXCEL()->displayAlerts = false;
    copy->Delete();
    link.outputSheet.reset();
    MinimiseExcel(program);
    link.EXCEL()->displayAlerts = true;
  } catch (const std::exception&) {
    if (link.EXCEL()) link.EXCEL()->displayAlerts = true;
  }
  link.inputWorkbook.reset();
  program.run.editPending = 0;
  program.host->ShowStatus("Ready");
  return true;
}

}  // namespace workbook
