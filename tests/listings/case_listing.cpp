// case_listing: reads a case file with the tests' model dictionary, links the installed
// template of the program folder, runs the model for the listings of results, builds
// the listing named by its sheet ("Case Data", "Segment Network", "Hydraulics", ...; any
// letter case) and prints the filled sheet as formatted text on standard output.
// Exit status: 0 after the listing was printed, 1 after a failed run, 2 when the file
// cannot be read, 3 for a sheet name that names no listing, 4 when the listing could not
// be built (template not linked, its sheet missing, or no sheet started).

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "case/case_file.h"
#include "case/helpers.h"
#include "case/labels.h"
#include "case/program.h"
#include "case/reset.h"
#include "engine/run_driver.h"
#include "listings/case_data.h"
#include "listings/diagnostics.h"
#include "listings/hydraulics.h"
#include "listings/overall_balances.h"
#include "listings/profiles.h"
#include "listings/segment_balances.h"
#include "listings/segment_network.h"
#include "listings/summary_balances.h"
#include "listings/t_tests.h"
#include "listings/verify.h"
#include "sheets/text_export.h"
#include "test_dictionary.h"
#include "workbook/link.h"

using namespace casemodel;

namespace {

struct ListingEntry {
  const char* sheet;
  bool (*build)(Program&);
  bool needsRun;
};

const ListingEntry kListings[] = {
    {"Case Data", listings::ListCaseData, false},
    {"Segment Network", listings::ListSegmentNetwork, false},
    {"Hydraulics", listings::ListHydraulics, true},
    {"Overall Balances", listings::ListOverallBalances, true},
    {"Summary Balances", listings::ListSummaryBalances, true},
    {"Segment Balances", listings::ListSegmentBalances, true},
    {"Verify", listings::ListVerify, true},
    // Both diagnostics items deliver "Diagnostics": the name alone lists predicted and observed.
    {"Diagnostics", [](Program& program) { return listings::ListDiagnostics(program, 1); }, true},
    {"Predicted Concentrations", [](Program& program) { return listings::ListDiagnostics(program, 0); }, true},
    {"Profiles", listings::ListProfiles, true},
    {"T tests", listings::ListTTests, true},
};

const ListingEntry* FindListing(const std::string& sheet) {
  for (const ListingEntry& entry : kListings) {
    if (EqualsNoCase(sheet, entry.sheet)) return &entry;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: case_listing CASE.lvc SHEET\n");
    return 2;
  }
  const ListingEntry* listing = FindListing(argv[2]);
  if (listing == nullptr) {
    std::fprintf(stderr, "case_listing: no listing on a sheet named %s\n", argv[2]);
    return 3;
  }

  auto program = std::make_unique<Program>();
  Output_Init(program->labels, program->log);
  testsupport::LoadTestDictionary(program->dictionary);
  ResetCase(*program);

  readlvc(*program, argv[1]);
  if (program->log.errorFlag > 0) {
    std::fprintf(stderr, "case_listing: cannot read %s\n", argv[1]);
    return 2;
  }

  program->run.rootDirectory = std::string(LIMNOVA_PROGRAM_DIR) + "/";
  workbook::CreateExcel(*program);
  workbook::LoadExcel(*program);
  if (program->log.errorFlag > 0) {
    std::fprintf(stderr, "case_listing: cannot link the template of %s\n", program->run.rootDirectory.c_str());
    return 4;
  }

  if (listing->needsRun) {
    engine::RunModel(*program);
    if (program->log.errorFlag > 0 || program->resultsValid != 1) {
      std::fprintf(stderr, "case_listing: the run failed\n");
      std::fputs(program->log.messageText.c_str(), stderr);
      return 1;
    }
  }

  try {
    if (!listing->build(*program)) {
      std::fprintf(stderr, "case_listing: %s started no sheet\n", listing->sheet);
      return 4;
    }
    std::fputs(sheets::FormattedText(*workbook::Link(*program).currentSheet).c_str(), stdout);
  } catch (const std::exception& error) {
    // As the program's box says it; a value that cannot be listed names its sheet itself.
    std::fprintf(stderr, "case_listing: Listing Not Completed: %s\n", error.what());
    return 4;
  }
  return 0;
}
