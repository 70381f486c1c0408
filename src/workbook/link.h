#pragma once
// The link to the spreadsheet model: the application, the template workbook with its
// "headers" sheet, and the output workbook that collects the finished listings. The
// output workbook lives in memory under its file name; nothing is written to the
// program folder, which may be read-only.

#include <memory>
#include <string>

#include "case/program.h"
#include "sheets/model.h"

namespace workbook {

inline constexpr const char* TemplateFileName = "Limn.xlsx";
inline constexpr const char* TemplateChartsFileName = "Limn.charts";
inline constexpr const char* OutputWorkbookName = "limnova_output.xlsx";

inline constexpr const char* E101 =
    "E101: Could not Load Excel (Limnova Can't Continue)- try closing Excel then restarting LIMNOVA";
inline constexpr const char* E102 = "E102: Could not Create an Output Workbook in Excel - Limnova Must Abort";

struct ExcelLink {
 private:
  // Written only by the link's own functions (the friends below); everyone else reads them
  // through the accessors of the same name. Declared first: the workbooks point back to
  // the application, which must outlive them.
  std::unique_ptr<sheets::Application> EXCEL_;
  std::shared_ptr<sheets::Workbook> wkB_;   // the template, never saved
  std::shared_ptr<sheets::Worksheet> Hdr_;  // wkB's "headers"
  std::shared_ptr<sheets::Workbook> WKO_;   // the output workbook

 public:
  sheets::Application* EXCEL() const { return EXCEL_.get(); }
  const std::shared_ptr<sheets::Workbook>& wkB() const { return wkB_; }
  const std::shared_ptr<sheets::Worksheet>& Hdr() const { return Hdr_; }
  const std::shared_ptr<sheets::Workbook>& WKO() const { return WKO_; }

  std::shared_ptr<sheets::Worksheet> outputSheet;   // WKO's sheet of the current listing
  std::shared_ptr<sheets::Worksheet> currentSheet;  // the template sheet being filled
  std::shared_ptr<sheets::Workbook> inputWorkbook;  // read by the worksheet reader
  sheets::Chart* CurrentWkChart = nullptr;          // the chart the plot windows copy
  bool templateOpen = false;

  friend void CreateExcel(casemodel::Program& program);
  friend void LoadExcel(casemodel::Program& program);
  friend void UseTemplate(casemodel::Program& program, std::shared_ptr<sheets::Workbook> book);
  friend void ClearOutput(casemodel::Program& program);
  friend void CloseExcel(casemodel::Program& program);
};

// The program's link record, made empty on first use.
ExcelLink& Link(casemodel::Program& program);

// Start-up: a new spreadsheet application with alerts off; the template not yet open.
void CreateExcel(casemodel::Program& program);

// Establishes or re-establishes the link: opens the template on the first call (with its
// charts attached) and makes a new output workbook whenever the old one no longer
// answers. Clears errorFlag; shows E101 or E102 and sets it on failure.
void LoadExcel(casemodel::Program& program);
// Takes a workbook the application already holds as the opened template, with its
// "headers" sheet when it has one, in place of the one LoadExcel would open; for tests
// that build a small template by hand.
void UseTemplate(casemodel::Program& program, std::shared_ptr<sheets::Workbook> book);
// Discards the output workbook; the main window's refresh builds a fresh one.
void ClearOutput(casemodel::Program& program);
// Reduces the output workbook to one empty sheet "Sheet1".
void EmptyOutputWorkbook(casemodel::Program& program);
void SuspendScreenUpdating(casemodel::Program& program);
void ResumeScreenUpdating(casemodel::Program& program);

// The application's version as a number (16 here).
double ExcelVersion(const casemodel::Program& program);
// Puts the spreadsheet out of the way: minimised only below version 15.
void MinimiseExcel(casemodel::Program& program);

// The template, or null when the link has none yet.
std::shared_ptr<sheets::Workbook> TemplateWorkbook(casemodel::Program& program);
// The output workbook when it answers, else null.
std::shared_ptr<sheets::Workbook> OutputWorkbook(casemodel::Program& program);

// Closes the workbooks and drops the application; ignores its own failures.
void CloseExcel(casemodel::Program& program);

}  // namespace workbook
