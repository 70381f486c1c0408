/*
 * Tests the main window's logic without its windows: the case summary text, the menu tree's
 * enabling rules, guards and handlers, and StatList's refusal without a valid run. Each test fills
 * a TestProgram by hand and compares the results with fixed strings, captions or names.
 */
#include "app/main_window_logic.h"
#include "app/menu_registry.h"

#include <gtest/gtest.h>

#include <set>

#include "test_program.h"
#include "workbook/link.h"

using namespace app;
using testsupport::TestProgram;

TEST(CaseSummary, ListsTheCaseAndThePredictionsOfTheModelsThatAreOn) {
  struct Case {
    const char* what;
    int resultsValid, messages;
    std::array<int, 4> options;  // phosphorus, nitrogen, chlorophyll-a, transparency
    std::string tail;
  };
  // Every summary starts with these three CRLF-ended lines; the table rows give only what follows
  // them.
  const std::string head = "File: north.lvc\r\nTitle: North Basin\r\nSegments: 2  Tributaries: 3\r\n";
  // "Error Messages" appears whenever the count is nonzero, even without a valid run. Predictions
  // appear only with resultsValid 1, and only for models whose option is nonzero, so 4 counts as
  // on. Without the Secchi line the tail ends with a line break, and the Secchi line has none.
  const std::vector<Case> cases = {
      {"no valid run", 0, 0, {1, 1, 1, 1}, ""},
      {"messages, no valid run", 0, 4, {1, 1, 1, 1}, "Error Messages: 4\r\n"},
      {"all four models",
       1,
       0,
       {1, 1, 1, 1},
       "Predicted Area-Weighted Means:\r\n---Total P(ppb) = 13\r\n---Total N(ppb) = 1235\r\n"
       "---Chl-a(ppb)   = 8\r\n---Secchi(m)    = 1.3"},
      {"P and N only",
       1,
       0,
       {1, 1, 0, 0},
       "Predicted Area-Weighted Means:\r\n---Total P(ppb) = 13\r\n---Total N(ppb) = 1235\r\n"},
      {"Secchi only",
       1,
       2,
       {0, 0, 0, 4},
       "Error Messages: 2\r\nPredicted Area-Weighted Means:\r\n---Secchi(m)    = 1.3"},
  };
  for (const Case& c : cases) {
    TestProgram tp;
    auto& data = tp->caseData;
    tp->run.caseFile = "/home/ann/lakes/north.lvc";
    data.title = "North Basin";
    data.Nseg = 2;
    data.Ntrib = 3;
    tp->resultsValid = static_cast<casemodel::Int>(c.resultsValid);
    tp->log.messageCount = static_cast<casemodel::Int>(c.messages);
    for (int i = 0; i < 4; ++i) {
      data.modelOptions[casemodel::PhosphorusOption + i] = static_cast<casemodel::Int>(c.options[i]);
    }
    // The summary reads predicted[3] at indices 2 to 5 and rounds them: 12.6 to 13, 1234.5 to
    // 1235, 7.5 to 8, and 1.26 to 1.3 at one decimal.
    auto& whole = tp->results.predicted[3];
    whole[2] = 12.6f;
    whole[3] = 1234.5f;
    whole[4] = 7.5f;
    whole[5] = 1.26f;
    EXPECT_EQ(CaseSummary(*tp), head + c.tail) << c.what;
  }
  TestProgram bare;
  bare->run.caseFile = "north.lvc";  // no folder: no file name either
  EXPECT_EQ(CaseSummary(*bare).substr(0, 8), "File: \r\n");
}

TEST(MenuTree, StandardModeDisablesTheTenAdvancedItems) {
  const std::set<std::string> advanced = {
      "&Channels", "Model &Coefficients", "&Worksheet", "&Sensitivity Analysis",  "&Load Response", "&Calibration",
      "S&ummary",  "Pro&files",           "&T-Tests",   "&Calibration Statistics"};
  // An item counts as advanced when it is enabled with the first flag false and disabled with it
  // true; the second flag, a pending edit, stays false here.
  std::set<std::string> disabled;
  for (const MenuEntry& entry : MenuTree()) {
    const bool standard = MenuItemEnabled(entry, true, false);
    const bool advancedMode = MenuItemEnabled(entry, false, false);
    if (advancedMode && !standard) disabled.insert(entry.caption);
  }
  EXPECT_EQ(disabled, advanced);
  // mnuVerify is hidden and disabled even in advanced mode, and mnuDebug is disabled and has no
  // handler.
  const MenuEntry* errors = FindMenuEntry("mnuVerify");
  ASSERT_TRUE(errors);
  EXPECT_TRUE(errors->hidden);
  EXPECT_FALSE(MenuItemEnabled(*errors, false, false));
  EXPECT_FALSE(MenuItemEnabled(*FindMenuEntry("mnuDebug"), false, false));
  EXPECT_FALSE(FindMenuEntry("mnuDebug")->handler);
  EXPECT_EQ(FindMenuEntry("mnuReadSheet")->caption, "Spreadsheet (.xlsx)");
  EXPECT_EQ(FindMenuEntry("mnuLoadResponse")->helpId, 1009);
}

// A pending worksheet edit disables what would change the case or the output workbook,
// and nothing else; the menus themselves stay open, so that what is left can be reached.
TEST(MenuTree, APendingWorksheetEditDisablesWhatChangesTheCaseOrTheOutput) {
  const std::set<std::string> open = {"mnuErrorMessages", "mnuwarnings0",    "mnuwarnings1", "mnuUser0",
                                      "mnuUser1",         "mnuHelpContents", "mnuAbout",     "mnuQuit"};
  for (const MenuEntry& entry : MenuTree()) {
    SCOPED_TRACE(entry.name);
    const bool before = MenuItemEnabled(entry, false, false);
    const bool pending = MenuItemEnabled(entry, false, true);
    // Submenus stay enabled and hidden or always-disabled items stay off. Every other leaf is
    // enabled without a pending edit and, with one, only when it is among the names above.
    if (IsSubmenu(entry)) {
      EXPECT_TRUE(pending);
    } else if (entry.hidden || entry.alwaysDisabled) {
      EXPECT_FALSE(pending);
    } else {
      EXPECT_TRUE(before);
      EXPECT_EQ(pending, open.count(entry.name) > 0);
    }
  }
}

// Every leaf item has a command, the guard the menu promises and, for the result
// listings, the plot and the studies, a valid run first.
TEST(MenuTree, GuardsAndCommands) {
  const std::set<std::string> validRun = {
      "mnuSensitivity", "mnuLoadResponse", "mnuCalibration",      "mnuListHydraulics", "mnuOverall",
      "mnuBySegment",   "mnuSummary",      "mnuVerify",           "mnuDiagnostics0",   "mnuDiagnostics1",
      "mnuProfiles",    "mnuTTests",       "mnuCalibrationStats", "mnuListAll",        "mnuPlot"};
  for (const MenuEntry& entry : MenuTree()) {
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(entry.name.rfind("mnu", 0), 0u);
    if (IsSubmenu(entry)) {
      EXPECT_FALSE(entry.handler);
      continue;
    }
    EXPECT_EQ(entry.handler != nullptr, entry.name != "mnuDebug");
    // Fifteen items need a valid run, mnuListInputs alone needs the rebuilt output, and every
    // other leaf has no guard.
    const RunGuard expected = validRun.count(entry.name)      ? RunGuard::ValidRun
                              : entry.name == "mnuListInputs" ? RunGuard::RebuiltOutput
                                                              : RunGuard::None;
    EXPECT_EQ(entry.guard, expected);
  }
}

TEST(StatList, WithoutAValidRunRefusesAndLeavesTheOutputAlone) {
  TestProgram tp;
  tp->run.rootDirectory = std::string(LIMNOVA_PROGRAM_DIR) + "/";
  // Each form update the host receives reloads the workbooks, so a command that asks for one works
  // on a loaded link.
  tp.host.onFormUpdate = [&] { workbook::LoadExcel(*tp); };
  workbook::CreateExcel(*tp);
  workbook::LoadExcel(*tp);
  auto output = workbook::Link(*tp).WKO();
  output->Sheet(1)->Range("A1").SetValue("listing");
  tp.host.Clear();
  // Without a valid run StatList shows one message, returns false and keeps the same output
  // workbook with screen updating on.
  EXPECT_FALSE(StatList(*tp));
  EXPECT_EQ(tp.host.boxes, std::vector<std::string>{"You Must Run the Model First"});
  EXPECT_EQ(workbook::Link(*tp).WKO(), output);
  EXPECT_TRUE(workbook::Link(*tp).EXCEL()->screenUpdating);

  tp->resultsValid = 1;
  tp.host.Clear();
  // With resultsValid 1 it closes the old output workbook, leaves a new one in place and turns
  // screen updating off.
  EXPECT_TRUE(StatList(*tp));
  EXPECT_TRUE(tp.host.boxes.empty());
  EXPECT_FALSE(output->IsOpen());
  EXPECT_TRUE(workbook::OutputWorkbook(*tp));
  EXPECT_FALSE(workbook::Link(*tp).EXCEL()->screenUpdating);
}
