/*
 * Tests how LoadExcel, ClearOutput and EmptyOutputWorkbook build and keep the link to Excel. The
 * tests treat wkB() as the template workbook, Hdr() as the sheet named headers and WKO() as the
 * output workbook named OutputWorkbookName. LinkedProgram points the program at a folder and
 * creates Excel, and its host answers a form refresh by calling LoadExcel again. Results are read
 * from link(), the error flag, and the boxes and events the recording host collects. Each failure
 * shows as errorFlag 1 with an E101 box.
 */
#include "workbook/link.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "sheets/xlsx.h"
#include "temporary_folder.h"
#include "test_program.h"

using namespace workbook;
using testsupport::TemporaryFolder;
using testsupport::TestProgram;

namespace {

// The main window's refresh re-establishes the link.
struct LinkedProgram {
  TestProgram tp;
  testsupport::RecordingHost& host = tp.host;
  explicit LinkedProgram(const std::string& folder) {
    // The lambda captures this, so a LinkedProgram must not be copied or moved while the host may
    // still call it.
    host.onFormUpdate = [this] { LoadExcel(*tp); };
    tp->run.rootDirectory = folder;
    CreateExcel(*tp);
  }
  ExcelLink& link() { return Link(*tp); }
};

// Folders end in a slash because file names are appended to them directly, as WriteTemplate does.
const std::string ProgramFolder = std::string(LIMNOVA_PROGRAM_DIR) + "/";

// A template of the given sheets written into folder under a name in another letter case.
void WriteTemplate(const std::string& folder, std::initializer_list<const char*> sheetNames) {
  // Appends the named sheets after the book's first sheet and then deletes sheet 1, leaving only
  // the given names.
  sheets::Application app;
  auto book = app.AddWorkbook();
  for (const char* name : sheetNames) book->AddSheetAt(book->SheetCount() + 1, name);
  book->Sheet(1)->Delete();
  // The file is written as lower-case limn.XLSX with an empty upper-case LIMN.charts beside it,
  // while the debug trace opens Limn.xlsx. Together they make the two files a folder holds
  // afterwards.
  sheets::WriteXlsx(*book, folder + "limn.XLSX");
  testsupport::WriteBytes(folder + "LIMN.charts", "");
}

}  // namespace

TEST(LoadExcel, OpensTheTemplateAndAnOutputWorkbookInMemoryOnce) {
  LinkedProgram p(ProgramFolder);
  LoadExcel(*p.tp);
  ASSERT_EQ(p.tp->log.errorFlag, 0) << testing::PrintToString(p.host.events);
  ExcelLink& link = p.link();
  ASSERT_TRUE(link.wkB() && link.Hdr() && link.WKO());
  EXPECT_TRUE(link.templateOpen);
  EXPECT_EQ(link.Hdr()->Name(), "headers");
  EXPECT_EQ(link.WKO()->Name(), OutputWorkbookName);
  // An empty path means the output workbook has no file on disk.
  EXPECT_TRUE(link.WKO()->Path().empty());
  EXPECT_EQ(link.WKO()->SheetCount(), 1);
  EXPECT_EQ(link.EXCEL()->calculation, sheets::kCalculationManual);
  EXPECT_TRUE(link.EXCEL()->visible);
  // Version 16: the window state is left alone.
  EXPECT_EQ(link.EXCEL()->windowState, sheets::kWindowNormal);
  EXPECT_EQ(p.host.events.front(), "version: 16.0");

  // A second call with a live link changes nothing.
  auto templateBook = link.wkB();
  auto output = link.WKO();
  output->AddSheet()->SetName("Hydraulics");
  p.host.Clear();
  LoadExcel(*p.tp);
  EXPECT_EQ(link.wkB(), templateBook);
  EXPECT_EQ(link.WKO(), output);
  EXPECT_EQ(output->SheetCount(), 2);
  EXPECT_TRUE(p.host.events.empty());
  EXPECT_EQ(link.EXCEL()->WorkbookCount(), 2);
}

TEST(LoadExcel, ClearOutputBuildsAFreshWorkbookWithoutOpeningTheTemplateAgain) {
  LinkedProgram p(ProgramFolder);
  LoadExcel(*p.tp);
  auto templateBook = p.link().wkB();
  auto old = p.link().WKO();
  old->AddSheet()->SetName("Case Data");
  // ClearOutput closes the old output and builds a new one-sheet workbook while keeping the same
  // template object, so the count stays at two.
  ClearOutput(*p.tp);
  EXPECT_FALSE(old->IsOpen());
  ASSERT_TRUE(p.link().WKO());
  EXPECT_NE(p.link().WKO(), old);
  EXPECT_EQ(p.link().WKO()->SheetCount(), 1);
  EXPECT_EQ(p.link().WKO()->Name(), OutputWorkbookName);
  EXPECT_EQ(p.link().wkB(), templateBook);
  EXPECT_EQ(p.link().EXCEL()->WorkbookCount(), 2);
  EXPECT_EQ(p.tp->log.errorFlag, 0);
}

TEST(LoadExcel, ADeadTemplateIsFoundAgainOrFailsWithE101) {
  LinkedProgram p(ProgramFolder);
  LoadExcel(*p.tp);
  // Closing the template outside the link makes the next LoadExcel meet a dead template. Here that
  // reload ends with errorFlag 1 and an E101 box.
  p.link().wkB()->Close();
  LoadExcel(*p.tp);
  EXPECT_EQ(p.tp->log.errorFlag, 1);
  EXPECT_EQ(p.host.boxes.back(), E101);
}

TEST(LoadExcel, FailuresGiveTheirMessageAndSetTheFlag) {
  struct Case {
    const char* what;
    std::initializer_list<const char*> sheets;  // empty: no template at all
  };
  // A template without a headers sheet and a folder with no template end the same way: the flag is
  // set, E101 is shown and there is no output workbook.
  for (const Case& c : {Case{"no headers sheet", {"key", "Inputs"}}, Case{"no template", {}}}) {
    TemporaryFolder folder;
    const std::string root = folder.path() + "/";
    if (c.sheets.size() > 0) WriteTemplate(root, c.sheets);
    LinkedProgram p(root);
    LoadExcel(*p.tp);
    EXPECT_EQ(p.tp->log.errorFlag, 1) << c.what;
    ASSERT_FALSE(p.host.boxes.empty()) << c.what;
    EXPECT_EQ(p.host.boxes.back(), E101) << c.what;
    EXPECT_FALSE(p.link().WKO()) << c.what;
  }
}

TEST(LoadExcel, FindsTheTemplateInAnyLetterCaseAndWritesNothingIntoAReadOnlyFolder) {
  TemporaryFolder folder;
  const std::string root = folder.path() + "/";
  WriteTemplate(root, {"key", "headers"});
  // 0555 makes the folder read-only. Afterwards it must still hold only the two files
  // WriteTemplate wrote, so neither LoadExcel nor ClearOutput saved anything there.
  ASSERT_EQ(chmod(folder.path().c_str(), 0555), 0);
  LinkedProgram p(root);
  LoadExcel(*p.tp);
  ClearOutput(*p.tp);
  EXPECT_EQ(p.tp->log.errorFlag, 0);
  EXPECT_TRUE(p.link().WKO());
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 2);
  chmod(folder.path().c_str(), 0755);
}

// Debug mode shows one box per step. The whole list is compared, so adding, dropping or reordering
// a step, or changing its text, fails here.
TEST(LoadExcel, DebugModeTracesEachStepInOrder) {
  LinkedProgram p(ProgramFolder);
  p.tp->run.debugMode = 1;
  LoadExcel(*p.tp);
  const std::vector<std::string> expected = {
      "Wkb worksheets.count=0",
      "DEBUG 07 Excel Version: 16.0 ",
      "DEBUG 08 Open Wka workbook Limn.xlsx 1",
      "DEBUG 09 set wkB to Workbooks OK2",
      "DEBUG 10 set Excel Sheet Hdr OK3",
      "DEBUG 10B Excel.EnableEvents OK4",
      "DEBUG 11 EXCEL.WindowState xlMinimized OK5",
      "DEBUG 12 Excel Setup Done6",
      "DEBUG 13 Talking to Excel OK7",
      "DEBUG 13a Ready to Add Workbooks to Wka",
      "DEBUG 13b Removed any exising output files",
      "DEBUG 13c WKA.Workbooks added, About to SaveAS: limnova_output.xlsx",
      "DEBUG 13d SaveAS was Completed OK",
      "DEBUG 14 Output Workbook (WKO) Set @dbg 8",
  };
  EXPECT_EQ(p.host.boxes, expected);
}

TEST(EmptyOutputWorkbook, LeavesOneClearedSheetNamedSheet1) {
  // With one sheet and with three, only the last sheet survives, renamed Sheet1 with no cells, and
  // alerts are switched back on.
  for (int sheetsBefore : {1, 3}) {
    LinkedProgram p(ProgramFolder);
    LoadExcel(*p.tp);
    auto output = p.link().WKO();
    output->Sheet(1)->SetName("Diagnostics");
    output->Sheet(1)->Range("B4").SetValue(2.5);
    for (int i = 1; i < sheetsBefore; ++i) output->AddSheet()->Range("A1").SetValue("listing");
    auto last = output->Sheet(sheetsBefore);
    EmptyOutputWorkbook(*p.tp);
    ASSERT_EQ(output->SheetCount(), 1) << sheetsBefore;
    EXPECT_EQ(output->Sheet(1), last) << sheetsBefore;
    EXPECT_EQ(last->Name(), "Sheet1");
    EXPECT_TRUE(last->CellMap().empty());
    EXPECT_TRUE(p.link().EXCEL()->displayAlerts);
  }
}

// Called once before LoadExcel and again after the output is closed; neither call may set the
// error flag.
TEST(EmptyOutputWorkbook, DoesNothingWithoutAnAnsweringOutputWorkbook) {
  LinkedProgram p(ProgramFolder);
  EmptyOutputWorkbook(*p.tp);
  LoadExcel(*p.tp);
  p.link().WKO()->Close();
  EmptyOutputWorkbook(*p.tp);
  EXPECT_EQ(p.tp->log.errorFlag, 0);
}
