#include "app/list_commands.h"

#include <exception>

#include "listings/list_all.h"
#include "listings/listing_kit.h"
#include "studies/calibration_listing.h"
#include "studies/sensitivity.h"
#include "workbook/delivery.h"

namespace app {

using casemodel::Program;

void RunListing(Program& program, int helpId, ListingProcedure listing, const char* sheet, bool needsTributaries) {
  program.run.helpTopic = static_cast<casemodel::Int>(helpId);
  try {
    const bool started = listing(program);
    if (!started) {
      if (!needsTributaries) return;
      // Without tributaries there is no balance to list; the sheet says so instead of
      // showing what an earlier case left on it.
      auto kit = listings::Listing::Start(program, sheet, "A4");
      if (!kit) return;
      kit->PutText(0, "No tributaries: no balances to list");
    }
  } catch (const std::exception& e) {
    // A template whose sheet or heading block does not hold what the listing needs.
    program.host->MessageBox(std::string("Listing Not Completed: ") + e.what(), casemodel::MessageIcon::Exclamation,
                             "");
    program.host->ShowStatus("Ready");
    return;
  }
  workbook::DeliverListing(program, sheet, helpId);
}

void RunListAll(Program& program) { listings::ListAll(program, studies::ListCalibrations); }

void RunSensitivityListing(Program& program, int helpId) {
  program.run.helpTopic = static_cast<casemodel::Int>(helpId);
  // A study whose reruns failed delivers nothing.
  if (studies::RunSensitivity(program) && !program.log.ErrorRaised() && program.HasValidResults()) {
    workbook::DeliverListing(program, "Sensitivity", helpId);
  }
}

}  // namespace app
