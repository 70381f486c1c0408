#include "workbook/output_destination.h"

#include <exception>

#include "case/helpers.h"
#include "workbook/delivery.h"
#include "workbook/link.h"

namespace workbook {

bool ShowsOutputWorkbookControls(int destination) { return destination == casemodel::ExcelWorkbook; }

std::string OutputWorkbookFileName(const std::string& chosen) {
  const std::string name = casemodel::GetFileName(chosen).empty() ? chosen : casemodel::GetFileName(chosen);
  const auto dot = name.rfind('.');
  if (dot != std::string::npos && casemodel::EqualsNoCase(name.substr(dot), ".xlsx")) return chosen;
  return chosen + ".xlsx";
}

bool SaveOutputWorkbook(casemodel::Program& program, const std::string& path) {
  auto output = OutputWorkbook(program);
  ExcelLink& link = Link(program);
  try {
    if (!output) throw std::runtime_error("no output workbook");
    link.EXCEL()->windowState = sheets::kWindowNormal;
    output->Sheet(1)->Activate();
    output->SaveAs(path);
    // The output workbook now carries the chosen name.
    program.host->OutputWorkbookChanged();
    MinimiseExcel(program);
  } catch (const std::exception&) {
    program.host->MessageBox("File Not Saved: " + path, casemodel::MessageIcon::Exclamation, "");
    return false;
  }
  return true;
}

}  // namespace workbook
