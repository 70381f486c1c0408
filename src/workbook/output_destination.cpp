/*
 * Decides whether the output workbook's controls show and gives the name a save uses. It also
 * saves the in-memory output workbook under that path, reporting failures in a message box rather
 * than throwing.
 */
#include "workbook/output_destination.h"

#include <exception>
#include <stdexcept>

#include "case/helpers.h"
#include "sheets/errors.h"
#include "workbook/delivery.h"
#include "workbook/link.h"

namespace workbook {

bool ShowsOutputWorkbookControls(int destination) { return destination == casemodel::ExcelWorkbook; }

std::string OutputWorkbookFileName(const std::string& chosen) {
  // Only the file-name part is checked, without regard to case. "run.XLSX" is kept as it is, "run"
  // becomes "run.xlsx", and "run.xls" becomes "run.xls.xlsx".
  const std::string name = casemodel::GetFileName(chosen).empty() ? chosen : casemodel::GetFileName(chosen);
  const auto dot = name.rfind('.');
  if (dot != std::string::npos && casemodel::EqualsNoCase(name.substr(dot), ".xlsx")) return chosen;
  return chosen + ".xlsx";
}

bool SaveOutputWorkbook(casemodel::Program& program, const std::string& path) {
  auto output = OutputWorkbook(program);
  ExcelLink& link = Link(program);
  auto notSaved = [&](const std::string& cause) {
    const std::string line = cause.empty() ? std::string() : "\n" + cause;
    program.host->MessageBox("File Not Saved: " + path + line, casemodel::MessageIcon::Exclamation, "");
    return false;
  };
  try {
    // Checked before EXCEL() is used, so with no output workbook the application is never touched.
    if (!output) throw std::runtime_error("no output workbook");
    link.EXCEL()->windowState = sheets::kWindowNormal;
    output->Sheet(1)->Activate();
    output->SaveAs(path);
    // The output workbook now carries the chosen name.
    program.host->OutputWorkbookChanged();
    MinimiseExcel(program);
  } catch (const sheets::FileError& e) {
    // Why, where the system or the check of the written file said so.
    return notSaved(e.Cause());
  } catch (const std::exception&) {
    // Any other failure gives the message without a cause line.
    return notSaved("");
  }
  return true;
}

}  // namespace workbook
