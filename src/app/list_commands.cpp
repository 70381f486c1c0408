#include "app/list_commands.h"

#include <exception>
#include <vector>

#include "app/edit_guard.h"
#include "app/main_window_logic.h"
#include "listings/case_data.h"
#include "listings/diagnostics.h"
#include "listings/hydraulics.h"
#include "listings/list_all.h"
#include "listings/listing_kit.h"
#include "listings/overall_balances.h"
#include "listings/profiles.h"
#include "listings/segment_balances.h"
#include "listings/segment_network.h"
#include "listings/summary_balances.h"
#include "listings/t_tests.h"
#include "listings/verify.h"
#include "studies/calibration_listing.h"
#include "studies/sensitivity.h"
#include "workbook/delivery.h"
#include "workbook/link.h"

namespace app {

using casemodel::Program;

namespace {

enum class Guard { Inputs, Network, Result };

struct ListCommand {
  const char* item;
  int helpId;
  Guard guard;
  bool (*listing)(Program&);
  const char* sheet;
  bool needsTributaries;  // a balance listing, which lists nothing without tributaries
};

const std::vector<ListCommand>& Commands() {
  static const std::vector<ListCommand> commands = {
      {"mnuListInputs", 18, Guard::Inputs, listings::ListCaseData, "Case Data", false},
      {"mnuListNetwork", 315, Guard::Network, listings::ListSegmentNetwork, "Segment Network", false},
      {"mnuListHydraulics", 23, Guard::Result, listings::ListHydraulics, "Hydraulics", false},
      {"mnuOverall", 24, Guard::Result, listings::ListOverallBalances, "Overall Balances", true},
      {"mnuBySegment", 24, Guard::Result, listings::ListSegmentBalances, "Segment Balances", true},
      {"mnuSummary", 24, Guard::Result, listings::ListSummaryBalances, "Summary Balances", true},
      {"mnuVerify", 310, Guard::Result, listings::ListVerify, "Verify", false},
      {"mnuDiagnostics0", 26, Guard::Result, [](Program& p) { return listings::ListDiagnostics(p, 0); },
       "Diagnostics", false},
      {"mnuDiagnostics1", 26, Guard::Result, [](Program& p) { return listings::ListDiagnostics(p, 1); },
       "Diagnostics", false},
      {"mnuProfiles", 27, Guard::Result, listings::ListProfiles, "Profiles", false},
      {"mnuTTests", 25, Guard::Result, listings::ListTTests, "T tests", false},
      {"mnuCalibrationStats", 43, Guard::Result, studies::ListCalibrations, "Calibrations", false},
  };
  return commands;
}

const ListCommand* Find(const std::string& item) {
  for (const ListCommand& command : Commands()) {
    if (item == command.item) return &command;
  }
  return nullptr;
}

}  // namespace

bool IsListCommand(const std::string& itemName) {
  return Find(itemName) != nullptr || itemName == "mnuListAll" || itemName == "mnuSensitivity";
}

void RunListCommand(Program& program, const std::string& itemName) {
  if (RefusedWhileEditPending(program)) return;
  if (itemName == "mnuListAll") {
    if (StatList(program)) listings::ListAll(program, studies::ListCalibrations);
    return;
  }
  if (itemName == "mnuSensitivity") {
    if (!StatList(program)) return;
    program.run.helpTopic = 21;
    // A study whose reruns failed delivers nothing.
    if (studies::RunSensitivity(program) && program.log.errorFlag <= 0 && program.resultsValid > 0) {
      workbook::DeliverListing(program, "Sensitivity");
    }
    return;
  }
  const ListCommand* command = Find(itemName);
  if (!command) return;
  switch (command->guard) {
    case Guard::Inputs:
      program.DebugBox("Loading Excel from MnuListInputs");
      workbook::ClearOutput(program);
      if (program.log.errorFlag > 0) return;
      break;
    case Guard::Network:
      break;
    case Guard::Result:
      if (!StatList(program)) return;
      break;
  }
  program.run.helpTopic = static_cast<casemodel::Int>(command->helpId);
  try {
    const bool started = command->listing(program);
    if (!started) {
      if (!command->needsTributaries) return;
      // Without tributaries there is no balance to list; the sheet says so instead of
      // showing what an earlier case left on it.
      auto listing = listings::Listing::Start(program, command->sheet, "A4");
      if (!listing) return;
      listing->PutText(0, "No tributaries: no balances to list");
    }
  } catch (const std::exception& e) {
    // A template whose sheet or heading block does not hold what the listing needs.
    program.host->MessageBox(std::string("Listing Not Completed: ") + e.what(), casemodel::MessageIcon::Exclamation, "");
    program.host->ShowStatus("Ready");
    return;
  }
  workbook::DeliverListing(program, command->sheet);
}

}  // namespace app
