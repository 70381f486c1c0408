// Every listing over the fixture cases and the installed Default case, compared with its
// golden file of tests/data/listings (LIMNOVA_UPDATE_GOLDEN=1 writes the files instead).

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/run_driver.h"
#include "listing_fixture.h"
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
#include "workbook/link.h"

namespace {

using casemodel::Program;

// Markers makes MatchesItsFile call LinkMarkerTemplate with the listing's own sheet name;
// Installed makes it call LinkInstalledTemplate, which takes no sheet.
enum class Over { Markers, Installed };  // the listing's marker template, or the shipped one

// Picks the text that ExpectGolden compares, so each golden file holds only the form its fixture
// names.
enum class Shown {
  Cells,           // the cell dump
  StatusAndCells,  // what went to the status line, then the cell dump
  Text,            // the sheet as formatted text
};

// ReadCase tests a case name for exact equality with this one and sends only that name to
// ReadDefaultCase; every other name is read from the fixture folder.
constexpr const char* DefaultCase = "Default.lvc";  // the program folder's

// One golden comparison: a case, the template it is listed over, the form that is compared, and
// the file it is compared with.
struct Fixture {
  const char* caseName;  // of tests/data/listings, or DefaultCase
  Over over;
  Shown shown;
  const char* golden;
  void (*prepare)(Program&) = nullptr;  // after the run, before the listing
};

// Each entry's fixtures become separate parameterized tests; the sheet is compared with the
// current sheet's Name() by exact string equality.
struct ListingGoldens {
  const char* sheet;  // the listing's sheet, and the sheet of its marker template
  bool (*list)(Program&);
  bool run;  // listings of results list the case run; the others the case as read
  std::vector<Fixture> fixtures;
};

// Used as the prepare step of the T tests marker fixture: after the run and before ListTTests,
// variables 1 through 13 get a model error CV of 0.3.
void ModelErrorCvs(Program& program) {
  for (int v = 1; v <= 13; ++v) program.dictionary.variableStats[v].modelErrorCv = 0.3f;
}

// A function-local static: GoldenRun keeps pointers into this vector and into each entry's
// fixtures, and they stay valid only because nothing changes it after it is built.
const std::vector<ListingGoldens>& Listings() {
  static const std::vector<ListingGoldens> listings = {
      {"Case Data",
       listings::ListCaseData,
       false,
       {{"chain.lvc", Over::Markers, Shown::Cells, "case_data_chain_markers.txt"},
        {"chain_one.lvc", Over::Installed, Shown::Cells, "case_data_chain_one.txt"},
        {DefaultCase, Over::Installed, Shown::Text, "case_data_default.txt"}}},
      {"Segment Network",
       listings::ListSegmentNetwork,
       false,
       {{"chain.lvc", Over::Markers, Shown::Cells, "segment_network_chain.txt"},
        {DefaultCase, Over::Installed, Shown::Text, "segment_network_default.txt"}}},
      {"Hydraulics",
       listings::ListHydraulics,
       true,
       {{"chain.lvc", Over::Markers, Shown::Cells, "hydraulics_chain_markers.txt"},
        {"chain.lvc", Over::Installed, Shown::Cells, "hydraulics_chain.txt"},
        {"chain_one.lvc", Over::Installed, Shown::Cells, "hydraulics_chain_one.txt"},
        {DefaultCase, Over::Installed, Shown::Text, "hydraulics_default.txt"}}},
      {"Overall Balances",
       listings::ListOverallBalances,
       true,
       {{"chain.lvc", Over::Markers, Shown::Cells, "overall_balances_chain_markers.txt"},
        {"chain_one.lvc", Over::Markers, Shown::Cells, "overall_balances_chain_one_markers.txt"},
        {"chain.lvc", Over::Installed, Shown::Cells, "overall_balances_chain.txt"},
        {"chain_one.lvc", Over::Installed, Shown::Cells, "overall_balances_chain_one.txt"},
        {DefaultCase, Over::Installed, Shown::Text, "overall_balances_default.txt"}}},
      {"Summary Balances",
       listings::ListSummaryBalances,
       true,
       {{"chain.lvc", Over::Markers, Shown::Cells, "summary_balances_chain_markers.txt"},
        {"chain_one.lvc", Over::Markers, Shown::Cells, "summary_balances_chain_one_markers.txt"},
        {"chain.lvc", Over::Installed, Shown::Cells, "summary_balances_chain.txt"},
        {"chain_one.lvc", Over::Installed, Shown::Cells, "summary_balances_chain_one.txt"},
        {DefaultCase, Over::Installed, Shown::Text, "summary_balances_default.txt"}}},
      {"Segment Balances",
       listings::ListSegmentBalances,
       true,
       {{"chain.lvc", Over::Markers, Shown::Cells, "segment_balances_chain_markers.txt"},
        {"chain.lvc", Over::Installed, Shown::Cells, "segment_balances_chain.txt"},
        {"chain_one.lvc", Over::Installed, Shown::Cells, "segment_balances_chain_one.txt"},
        {DefaultCase, Over::Installed, Shown::Text, "segment_balances_default.txt"}}},
      {"verify",
       listings::ListVerify,
       true,
       {{"chain.lvc", Over::Markers, Shown::Cells, "verify_chain_markers.txt"},
        {"chain.lvc", Over::Installed, Shown::Cells, "verify_chain.txt"},
        {"chain_one.lvc", Over::Installed, Shown::Cells, "verify_chain_one.txt"},
        {DefaultCase, Over::Installed, Shown::Text, "verify_default.txt"}}},
      {"Diagnostics",
       [](Program& program) { return listings::ListDiagnostics(program, 1); },
       true,
       {{"chain.lvc", Over::Markers, Shown::StatusAndCells, "diagnostics_chain_markers.txt",
         listingtest::SetReferenceStats},
        {DefaultCase, Over::Installed, Shown::Text, "diagnostics_default.txt"}}},
      {"T tests",
       listings::ListTTests,
       true,
       {{"chain.lvc", Over::Markers, Shown::StatusAndCells, "t_tests_chain_markers.txt", ModelErrorCvs},
        {DefaultCase, Over::Installed, Shown::Text, "t_tests_default.txt"}}},
      {"Profiles",
       listings::ListProfiles,
       true,
       {{"chain.lvc", Over::Markers, Shown::StatusAndCells, "profiles_chain.txt"},
        {"chain_one.lvc", Over::Markers, Shown::StatusAndCells, "profiles_chain_one.txt"},
        {DefaultCase, Over::Installed, Shown::Text, "profiles_default.txt"}}},
  };
  return listings;
}

// Three paths. The Default case is read from the program folder and run only for listings of
// results. Other cases are either run through RunFixtureCase or only read.
void ReadCase(testsupport::TestProgram& tp, const std::string& caseName, bool run) {
  if (caseName == DefaultCase) {
    listingtest::ReadDefaultCase(*tp);
    if (!run) return;
    engine::RunModel(*tp);
    // An ASSERT in a void helper leaves only this function; the caller wraps the call in
    // ASSERT_NO_FATAL_FAILURE so that the test stops too.
    ASSERT_EQ(tp->resultsValid, 1) << tp->log.messageText;
    // Drops the events recorded during the run, so a StatusAndCells golden holds only what the
    // listing itself sent.
    tp.host.Clear();
  } else if (run) {
    listingtest::RunFixtureCase(tp, caseName);
  } else {
    listingtest::ReadFixtureCase(*tp, caseName);
    // On the read-only path the case file name is set here by hand.
    tp->run.caseFile = caseName;
  }
}

// Both pointers point into the static vector of Listings().
struct GoldenRun {
  const ListingGoldens* listing;
  const Fixture* fixture;
};

// Found by googletest through argument-dependent lookup, so a failing test names its parameter
// readably, for example "Hydraulics into hydraulics_chain.txt", instead of dumping raw bytes.
void PrintTo(const GoldenRun& run, std::ostream* out) { *out << run.listing->sheet << " into " << run.fixture->golden; }

// Flattens the table into one run per fixture, in table order: Case Data adds three runs and
// Segment Network two.
std::vector<GoldenRun> Runs() {
  std::vector<GoldenRun> runs;
  for (const ListingGoldens& listing : Listings()) {
    for (const Fixture& fixture : listing.fixtures) runs.push_back({&listing, &fixture});
  }
  return runs;
}

// The golden file's stem: one test per golden file.
std::string RunName(const testing::TestParamInfo<GoldenRun>& info) {
  // Drops the extension: "hydraulics_chain.txt" gives the test name "hydraulics_chain". googletest
  // needs these names to be unique and made only of letters, digits and underscores, so every
  // golden file name must meet that rule.
  const std::string golden = info.param.fixture->golden;
  return golden.substr(0, golden.rfind('.'));
}

class ListingGolden : public testing::TestWithParam<GoldenRun> {};

}  // namespace

TEST_P(ListingGolden, MatchesItsFile) {
  const ListingGoldens& listing = *GetParam().listing;
  const Fixture& fixture = *GetParam().fixture;
  testsupport::TestProgram tp;
  // The template is linked before the case is read, and any fatal failure while linking ends the
  // test.
  if (fixture.over == Over::Markers) {
    ASSERT_NO_FATAL_FAILURE(listingtest::LinkMarkerTemplate(*tp, listing.sheet));
  } else {
    ASSERT_NO_FATAL_FAILURE(listingtest::LinkInstalledTemplate(*tp));
  }
  ASSERT_NO_FATAL_FAILURE(ReadCase(tp, fixture.caseName, listing.run));
  if (fixture.prepare) fixture.prepare(*tp);
  // The listing must report that it started a sheet; only then is currentSheet the sheet it
  // filled.
  ASSERT_TRUE(listing.list(*tp));
  sheets::Worksheet& sheet = *workbook::Link(*tp).currentSheet;
  EXPECT_EQ(sheet.Name(), listing.sheet);
  // Each Shown value compares a different text with the same golden file name, so changing a
  // fixture's form means writing its golden file again.
  switch (fixture.shown) {
    case Shown::Cells: listingtest::ExpectGolden(listingtest::Dump(sheet), fixture.golden); break;
    case Shown::StatusAndCells: listingtest::ExpectGolden(listingtest::Recorded(tp), fixture.golden); break;
    case Shown::Text: listingtest::ExpectGolden(sheets::FormattedText(sheet), fixture.golden); break;
  }
}

// Runs() is evaluated once, when the tests are registered, giving one test per golden file.
INSTANTIATE_TEST_SUITE_P(Listings, ListingGolden, testing::ValuesIn(Runs()), RunName);
