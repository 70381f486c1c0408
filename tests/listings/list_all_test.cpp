/*
 * Runs the list-everything command over the fixture case and checks which listing sheets it
 * leaves, the status lines it posts and how it finishes. AllProgram reads and runs "chain.lvc",
 * can drop the tributaries after the run, links the installed template, clears the host's record
 * and then lists, so Sheets and Statuses see only what ListAll did. One test walks the four mode
 * and tributary combinations; the other removes a heading name from the template and checks how
 * the failure is reported.
 */
#include "listings/list_all.h"

#include <gtest/gtest.h>

#include "engine/run_driver.h"
#include "listing_fixture.h"
#include "workbook/link.h"

namespace {

struct AllProgram {
  testsupport::TestProgram tp;
  explicit AllProgram(bool standard, bool tributaries = true) {
    listingtest::ReadFixtureCase(*tp, "chain.lvc");
    engine::RunModel(*tp);
    EXPECT_EQ(tp->resultsValid, 1);
    // The balance listings look for tributaries as they list.
    if (!tributaries) tp->caseData.Ntrib = 0;
    listingtest::LinkInstalledTemplate(*tp);
    tp->run.standardMode = standard;
    // Cleared after the run and the link, so the recorded events start with the listing.
    tp.host.Clear();
    listings::ListAll(*tp, nullptr);
  }
  std::vector<std::string> Sheets() {
    std::vector<std::string> names;
    for (const auto& sheet : workbook::Link(*tp).WKO()->Sheets()) names.push_back(sheet->Name());
    return names;
  }
  std::vector<std::string> Statuses() {
    std::vector<std::string> statuses;
    for (const auto& event : tp.host.events) {
      // A match at position 0 is a prefix test; 17 is the length of "status: Listing: ", so only
      // the sheet name is kept.
      if (event.rfind("status: Listing: ", 0) == 0) statuses.push_back(event.substr(17));
    }
    return statuses;
  }
};

}  // namespace

TEST(ListAll, CopiesTheListingsInTheOrderOfTheListMenu) {
  struct Case {
    const char* what;
    bool standard, tributaries;
    std::vector<std::string> sheets;
  };
  const std::vector<Case> cases = {
      {"advanced",
       false,
       true,
       {"Case Data", "Segment Network", "Hydraulics", "Overall Balances", "Segment Balances", "Summary Balances",
        "Diagnostics", "Profiles", "T tests"}},
      {"standard", true, true, {"Case Data", "Segment Network", "Hydraulics", "Overall Balances", "Diagnostics"}},
      {"advanced without tributaries",
       false,
       false,
       {"Case Data", "Segment Network", "Hydraulics", "Diagnostics", "Profiles", "T tests"}},
      {"standard without tributaries", true, false, {"Case Data", "Segment Network", "Hydraulics", "Diagnostics"}},
  };
  for (const Case& c : cases) {
    AllProgram p(c.standard, c.tributaries);
    EXPECT_EQ(p.Sheets(), c.sheets) << c.what;
    // Status lines come in the reverse of the workbook's sheet order: for the standard case
    // "Diagnostics" is posted first and "Case Data" last.
    std::vector<std::string> statuses(c.sheets.rbegin(), c.sheets.rend());
    EXPECT_EQ(p.Statuses(), statuses) << c.what;
    // The command ends by posting "status: Ready" and then showing the workbook window.
    EXPECT_EQ(p.tp.host.events[p.tp.host.events.size() - 2], "status: Ready") << c.what;
    EXPECT_EQ(p.tp.host.events.back(), "workbook window") << c.what;
    EXPECT_EQ(workbook::Link(*p.tp).EXCEL()->windowState, sheets::kWindowNormal);
    EXPECT_TRUE(p.tp.host.texts.empty()) << c.what;  // nothing goes to the text window
  }
}

TEST(ListAll, AFailingListingIsReportedAndTheCopiedSheetsStay) {
  testsupport::TestProgram tp;
  listingtest::ReadFixtureCase(*tp, "chain.lvc");
  engine::RunModel(*tp);
  listingtest::LinkInstalledTemplate(*tp);
  // A template that lost a heading block the profiles do not need but the diagnostics do.
  workbook::Link(*tp).wkB()->DeleteName("Header_diag");
  tp.host.Clear();
  listings::ListAll(*tp, nullptr);
  ASSERT_EQ(tp.host.boxes.size(), 1u);
  EXPECT_EQ(tp.host.boxes[0].rfind("Listing Not Completed: ", 0), 0u);
  std::vector<std::string> names;
  for (const auto& sheet : workbook::Link(*tp).WKO()->Sheets()) names.push_back(sheet->Name());
  // With statuses running from the last sheet back, "T tests" and "Profiles" are listed before the
  // diagnostics fail on the deleted name; those two stay, and none of the sheets ahead of them in
  // the list is made.
  EXPECT_EQ(names, (std::vector<std::string>{"Profiles", "T tests"}));
  EXPECT_EQ(tp.host.events[tp.host.events.size() - 2], "status: Ready");
}
