/*
 * Runs the result listings in a fixed order; each fills its template sheet, and the sheet it
 * leaves current is then copied into the output workbook under that sheet's own name. Excel is
 * minimised for the whole run and put back to a normal window afterwards. An exception from a
 * listing or a copy ends the loop, is reported, and the remaining listings are skipped.
 */
#include "listings/list_all.h"

#include <exception>
#include <string>
#include <vector>

#include "listings/case_data.h"
#include "listings/diagnostics.h"
#include "listings/hydraulics.h"
#include "listings/overall_balances.h"
#include "listings/profiles.h"
#include "listings/segment_balances.h"
#include "listings/segment_network.h"
#include "listings/summary_balances.h"
#include "listings/t_tests.h"
#include "workbook/delivery.h"
#include "workbook/link.h"

namespace listings {

using casemodel::Program;

void ListAll(Program& program, const std::function<bool(Program&)>& listCalibrations) {
  workbook::ExcelLink& link = workbook::Link(program);
  workbook::MinimiseExcel(program);
  struct Slot {
    bool advanced;
    std::function<bool(Program&)> listing;
  };
  const std::vector<Slot> slots = {
      {true, listCalibrations},     {true, ListTTests},
      {true, ListProfiles},         {false, [](Program& p) { return ListDiagnostics(p, 1); }},
      {true, ListSummaryBalances},  {true, ListSegmentBalances},
      {false, ListOverallBalances}, {false, ListHydraulics},
      {false, ListSegmentNetwork},  {false, ListCaseData},
  };
  try {
    for (const Slot& slot : slots) {
      // An empty function, such as a calibration listing the caller did not supply, is skipped
      // like an advanced slot in Standard mode.
      if ((slot.advanced && program.run.InStandardMode()) || !slot.listing) continue;
      // A listing that returns false, or leaves no current sheet, has nothing to copy.
      if (!slot.listing(program) || !link.currentSheet) continue;
      // The template sheet's own name, so "calibrations" in lower case.
      const std::string name = link.currentSheet->Name();
      program.host->ShowStatus("Listing: " + name);
      workbook::CopySheetToOutput(program, name);
    }
  } catch (const std::exception& e) {
    program.host->MessageBox(std::string("Listing Not Completed: ") + e.what(), casemodel::MessageIcon::Exclamation,
                             "");
  }
  // Reached after a reported failure too, so the status and the windows are restored either way.
  program.host->ShowStatus("Ready");
  if (link.EXCEL()) link.EXCEL()->windowState = sheets::kWindowNormal;
  program.host->ShowWorkbookWindow();
}

}  // namespace listings
