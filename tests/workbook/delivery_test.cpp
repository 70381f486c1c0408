/*
 * Tests how a listing built on a template sheet reaches the user. The DeliveringProgram fixture
 * links a program to the installed template and a private temporary folder, writes a one-value
 * listing on a template sheet with StartSheet and hands it to DeliverListing. The tests then read
 * what the host recorded: message boxes, window and status events, and texts with their help
 * topics. They also read the output workbook's sheets and any editor file left in the run's temp
 * folder.
 */
#include "workbook/delivery.h"

#include <gtest/gtest.h>

#include <string>

#include "sheets/text_export.h"
#include "temporary_folder.h"
#include "test_program.h"
#include "workbook/link.h"

using namespace workbook;
using casemodel::ExcelWorkbook;
using casemodel::Notepad;
using casemodel::TextWindow;
using testsupport::TemporaryFolder;
using testsupport::TestProgram;

namespace {

// Each fixture has its own temporary folder as the run's temp directory, so editor files written
// by one test never meet another's.
struct DeliveringProgram {
  TemporaryFolder temp;
  TestProgram tp;
  DeliveringProgram() {
    tp->run.rootDirectory = std::string(LIMNOVA_PROGRAM_DIR) + "/";
    tp->run.tempDirectory = temp.path() + "/";
    tp->caseData.title = "North Basin";
    tp->run.caseFile = "/lakes/north.lvc";
    // The template workbook must be created and loaded before any sheet can be started, and the
    // load must raise no error.
    CreateExcel(*tp);
    LoadExcel(*tp);
    EXPECT_EQ(tp->log.errorFlag, 0);
    // Clearing the host drops the set-up's boxes and events, so each test compares only what its
    // own calls produced.
    tp.host.Clear();
  }
  ExcelLink& link() { return Link(*tp); }
  // A small listing on its template sheet.
  void List(const std::string& sheetName, double value, int destination = ExcelWorkbook, int helpTopic = 0) {
    // DeliverListing takes its destination from this model option, so it is set before the sheet
    // is started; the default sends the listing to the workbook.
    tp->caseData.modelOptions[casemodel::OutputDestinationOption] = static_cast<casemodel::Int>(destination);
    ASSERT_TRUE(StartSheet(*tp, sheetName));
    link().currentSheet->Range("A4").SetValue("Segment");
    link().currentSheet->Range("B4").SetValue(value);
    link().currentSheet->Range("B4").SetNumberFormat("0.00");
    // The help topic goes with the listing; the destination test expects topic 46 to arrive
    // alongside the text-window text.
    DeliverListing(*tp, sheetName, helpTopic);
  }
  std::vector<std::string> OutputSheets() {
    std::vector<std::string> names;
    // Names come back in the output workbook's sheet order, so these lists also check where a
    // delivered sheet is placed.
    for (const auto& sheet : link().WKO()->Sheets()) names.push_back(sheet->Name());
    return names;
  }
};

}  // namespace

TEST(StartSheet, ClearsTheTemplateSheetAndWritesTheCaseAtItsTop) {
  DeliveringProgram p;
  auto sheet = p.link().wkB()->Sheet("Hydraulics");
  sheet->Range("D9").SetValue(1.5);
  // The lower-case name still finds "Hydraulics", and the status event echoes the name exactly as
  // it was passed.
  ASSERT_TRUE(StartSheet(*p.tp, "hydraulics"));
  EXPECT_EQ(p.link().currentSheet, sheet);
  EXPECT_TRUE(sheet->Range("D9").IsEmpty());
  EXPECT_EQ(sheet->Range("A1").AsText(), "North Basin");
  EXPECT_EQ(sheet->Range("A2").AsText(), "File:");
  EXPECT_EQ(sheet->Range("B2").AsText(), "/lakes/north.lvc");
  EXPECT_TRUE(sheet->Range("B2").Bold());
  EXPECT_EQ(p.tp.host.events, std::vector<std::string>{"status: hydraulics"});
}

TEST(DeliverListing, AMissingTemplateSheetStopsTheListingWithPgmErr22) {
  DeliveringProgram p;
  EXPECT_FALSE(StartSheet(*p.tp, "Nowhere"));
  EXPECT_FALSE(CopySheetToOutput(*p.tp, "Nowhere"));
  const std::string message = "PgmErr 22: Nowhere Is not in the Template?";
  // Each of the two calls raises its own box with the same text.
  EXPECT_EQ(p.tp.host.boxes, (std::vector<std::string>{message, message}));
  p.tp.host.Clear();
  DeliverListing(*p.tp, "Nowhere", 0);
  // A missing sheet stops DeliverListing after one box, before anything reaches the text window.
  EXPECT_EQ(p.tp.host.boxes, std::vector<std::string>{message});
  EXPECT_TRUE(p.tp.host.texts.empty());
}

TEST(DeliverListing, ARepeatDeliveryReplacesItsSheetAndKeepsTheOthersInOrder) {
  DeliveringProgram p;
  p.List("Hydraulics", 1);
  // The only default sheet cannot go: it stays behind the listing.
  EXPECT_EQ(p.OutputSheets(), (std::vector<std::string>{"Hydraulics", "Sheet1"}));
  p.List("Diagnostics", 2);
  // Now "Sheet1" is no longer the last sheet, and goes.
  EXPECT_EQ(p.OutputSheets(), (std::vector<std::string>{"Diagnostics", "Hydraulics"}));
  // Delivering "Hydraulics" a third time replaces the sheet in place: the order stays the same,
  // and the new value 3 shows as "3.00" through the template's format.
  p.List("Hydraulics", 3);
  EXPECT_EQ(p.OutputSheets(), (std::vector<std::string>{"Diagnostics", "Hydraulics"}));
  auto hydraulics = p.link().WKO()->Sheet("Hydraulics");
  EXPECT_EQ(p.link().outputSheet, hydraulics);
  EXPECT_EQ(hydraulics->Range("B4").AsReal(), 3);
  EXPECT_EQ(hydraulics->Range("B4").Text(), "3.00");
  EXPECT_EQ(p.link().WKO()->ActiveSheet(), hydraulics);
}

TEST(DeliverListing, TheCopyHasTheTemplateWidthsNoGridlinesAndA1Selected) {
  DeliveringProgram p;
  auto source = p.link().wkB()->Sheet("Overall Balances");
  source->SetColumnWidth(3, 17);
  p.List("Overall Balances", 1);
  auto copy = p.link().WKO()->Sheet("Overall Balances");
  for (int column = 1; column <= 2; ++column) EXPECT_EQ(copy->ColumnWidth(column), source->ColumnWidth(column));
  EXPECT_FALSE(copy->DisplayGridlines());
  EXPECT_EQ(copy->selectedCell, (sheets::CellRef{1, 1}));
  EXPECT_TRUE(p.link().EXCEL()->screenUpdating);
  // The text export follows the same widths.
  EXPECT_EQ(sheets::FormattedText(*copy), sheets::FormattedText(*source));
}

TEST(DeliverListing, EachDestinationReachesItsWindow) {
  struct Case {
    int destination;
    bool batch;
    std::string event;  // "" for none
  };
  // Code 3 falls back to the text window. In batch mode only the workbook destination shows
  // nothing.
  const std::vector<Case> cases = {
      {TextWindow, false, "text window: calibrations"},
      {3, false, "text window: calibrations"},  // a code the list does not offer
      {Notepad, false, "text editor: "},
      {ExcelWorkbook, false, "workbook window"},
      {TextWindow, true, "text window: calibrations"},
      {Notepad, true, "text editor: "},
      {ExcelWorkbook, true, ""},
  };
  for (const Case& c : cases) {
    DeliveringProgram p;
    p.tp->run.batchMode = c.batch;
    // The workbook window starts hidden so that the batch workbook case can check that delivery
    // leaves it hidden.
    p.link().EXCEL()->visible = false;
    p.List("Calibrations", 4.25, c.destination, 46);
    SCOPED_TRACE(std::to_string(c.destination) + (c.batch ? " batch" : ""));
    std::vector<std::string> shown;
    for (const auto& event : p.tp.host.events) {
      // Status events are set aside, so the remaining events must be exactly the one window the
      // destination opens.
      if (event.rfind("status", 0) != 0) shown.push_back(event);
    }
    if (c.event.empty()) {
      EXPECT_TRUE(shown.empty());
      EXPECT_FALSE(p.link().EXCEL()->visible);
    } else {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].substr(0, c.event.size()), c.event);
    }
    // Every delivery, whatever its destination, ends by setting the status to "Ready".
    EXPECT_EQ(p.tp.host.events.back(), "status: Ready");
    const std::string text = sheets::FormattedText(*p.link().WKO()->Sheet("Calibrations"));
    if (c.event.rfind("text window", 0) == 0) {
      ASSERT_EQ(p.tp.host.texts.size(), 1u);
      EXPECT_EQ(p.tp.host.texts[0], text);
      EXPECT_EQ(p.tp.host.textTopics, std::vector<int>{46});  // the command's topic, with the text
    }
    if (c.destination == Notepad) {
      // The editor file is named after the sheet with ".txt" and is written in the run's temp
      // directory.
      const std::string path = p.temp.path() + "/Calibrations.txt";
      EXPECT_EQ(shown[0], "text editor: " + path);
      EXPECT_EQ(testsupport::ReadBytes(path), text);
    }
  }
}

TEST(DeliverListing, AnEditorFileThatCannotBeWrittenIsReportedAndNoEditorStarts) {
  DeliveringProgram p;
  // The "gone" subfolder is never created, so writing the editor file fails and its full path is
  // named in the box.
  p.tp->run.tempDirectory = p.temp.path() + "/gone/";
  p.List("Profiles", 1, Notepad);
  EXPECT_EQ(p.tp.host.boxes, std::vector<std::string>{"File Not Saved: " + p.temp.path() + "/gone/Profiles.txt"});
  for (const auto& event : p.tp.host.events) EXPECT_EQ(event.find("text editor"), std::string::npos);
}

// Without a text editor the file stays in the run's folder, and the user is told where.
TEST(DeliverListing, WithoutATextEditorTheMessageNamesTheFileThatStays) {
  DeliveringProgram p;
  // The host is told that the editor fails to start, so delivery must report that the file stays
  // behind.
  p.tp.host.editorStarts = false;
  p.List("Hydraulics", 1, Notepad);
  const std::string path = p.temp.path() + "/Hydraulics.txt";
  EXPECT_EQ(p.tp.host.boxes, std::vector<std::string>{NoTextEditorMessage(path)});
  EXPECT_NE(NoTextEditorMessage(path).find(path), std::string::npos);
  EXPECT_NE(NoTextEditorMessage(path).find("stays there until the program ends"), std::string::npos);
  EXPECT_EQ(testsupport::ReadBytes(path), sheets::FormattedText(*p.link().WKO()->Sheet("Hydraulics")));

  // An editor that starts is no reason for a message.
  p.tp.host.Clear();
  p.tp.host.editorStarts = true;
  // The second delivery writes the same file again, and with a working editor it raises no box.
  p.List("Hydraulics", 2, Notepad);
  EXPECT_TRUE(p.tp.host.boxes.empty());
}
