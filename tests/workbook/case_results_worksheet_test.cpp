// case_results on input worksheets: a case written into the template's "Inputs" sheet and
// saved as .xlsx runs as its case file does, to the last digit and the exit status; a
// workbook that Read > Spreadsheet refuses ends with exit 2 and prints nothing, and a
// refused case file or workbook says why.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "case/case_file.h"
#include "damaged_zip.h"
#include "run_command.h"
#include "sheets/model.h"
#include "sheets/xlsx.h"
#include "temporary_folder.h"
#include "test_program.h"
#include "workbook/input_worksheet.h"
#include "workbook/link.h"

using testsupport::TemporaryFolder;
using testsupport::TestProgram;

namespace {

struct Output {
  int status = -1;
  std::string text;
};

Output RunCaseResults(const std::string& path) {
  Output out;
  const std::string command = std::string(LIMNOVA_CASE_RESULTS) + " '" + path + "' 2>/dev/null";
  const testsupport::CommandOutput result = testsupport::RunCommand(command);
  out.text = result.text;
  out.status = result.status;
  return out;
}

std::string CaseFile(const std::string& name) { return std::string(LIMNOVA_TEST_DATA) + "/" + name; }

// The case of caseFile written into the installed template's "Inputs" sheet, the sheet
// then changed by edit, and the whole template saved at path.
void WriteWorksheet(const std::string& caseFile, const std::string& path,
                    const std::function<void(sheets::Worksheet&)>& edit = {}) {
  TestProgram tp;
  casemodel::readlvc(*tp, caseFile);
  ASSERT_EQ(tp->log.errorFlag, 0) << caseFile;
  tp->run.rootDirectory = std::string(LIMNOVA_PROGRAM_DIR) + "/";
  workbook::CreateExcel(*tp);
  workbook::LoadExcel(*tp);
  const auto book = workbook::TemplateWorkbook(*tp);
  ASSERT_TRUE(tp->log.errorFlag == 0 && book) << testing::PrintToString(tp.host.boxes);
  const auto inputs = book->Sheet("Inputs");
  workbook::Link(*tp).currentSheet = inputs;
  workbook::SaveWorksheet(*tp);
  ASSERT_EQ(tp->log.errorFlag, 0);
  if (edit) edit(*inputs);
  sheets::WriteXlsx(*book, path);
}

}  // namespace

TEST(CaseResultsOnWorksheets, AWorksheetRunsAsItsCaseFile) {
  TemporaryFolder folder;
  // A chain with channels and non-point tributaries, a single basin, and a case whose run fails.
  for (const std::string name : {"listings/chain.lvc", "engine/one_segment.lvc", "engine/no_period.lvc"}) {
    const std::string sheet = folder.File("case.xlsx");
    WriteWorksheet(CaseFile(name), sheet);
    const Output fromFile = RunCaseResults(CaseFile(name));
    const Output fromSheet = RunCaseResults(sheet);
    ASSERT_NE(fromFile.status, 2) << name;
    EXPECT_EQ(fromSheet.status, fromFile.status) << name;
    EXPECT_EQ(fromSheet.text, fromFile.text) << name;
  }
  EXPECT_EQ(RunCaseResults(CaseFile("engine/no_period.lvc")).status, 1);
}

TEST(CaseResultsOnWorksheets, AWorkbookReadSpreadsheetRefusesExitsWithTwo) {
  TemporaryFolder folder;
  struct Refused {
    const char* what;
    std::function<void(const std::string& path)> write;
  };
  const auto edited = [](std::function<void(sheets::Worksheet&)> edit) {
    return [edit](const std::string& path) { WriteWorksheet(CaseFile("listings/chain.lvc"), path, edit); };
  };
  const std::vector<Refused> refused = {
      {"51 segments", edited([](sheets::Worksheet& s) { s.Range("Nseg").SetValue(51); })},
      // Numbers given as text are read; these are not numbers.
      {"a surface area given as the text inf",
       edited([](sheets::Worksheet& s) { s.Range("segment_data").Offset(6, 2).SetValue("inf"); })},
      {"a flow given as the text nan",
       edited([](sheets::Worksheet& s) { s.Range("Tributary_data").Offset(6, 2).SetValue("nan"); })},
      {"no sheet named Inputs", edited([](sheets::Worksheet& s) { s.SetName("Input data"); })},
      {"bytes that are no workbook", [](const std::string& path) { testsupport::WriteBytes(path, "PK not a zip"); }},
      {"no file", [](const std::string&) {}},
  };
  // The same cells holding numbers as text read.
  WriteWorksheet(CaseFile("listings/chain.lvc"), folder.File("text.xlsx"), [](sheets::Worksheet& s) {
    s.Range("segment_data").Offset(6, 2).SetValue("2.5");
    s.Range("Tributary_data").Offset(6, 2).SetValue("60");
  });
  EXPECT_EQ(RunCaseResults(folder.File("text.xlsx")).status, 0);

  for (const Refused& r : refused) {
    const std::string path = folder.File(std::string(r.what) + ".xlsx");
    r.write(path);
    const Output out = RunCaseResults(path);
    EXPECT_EQ(out.status, 2) << r.what;
    EXPECT_EQ(out.text, "") << r.what;
  }
}

// Standard error says "cannot read PATH" as ever and then, on a line of its own, the cause
// that the program's box shows; the status stays 2.
TEST(CaseResultsOnWorksheets, EveryRefusedFileSaysWhy) {
  TemporaryFolder folder;
  const std::string damaged = CaseFile("case/damaged/");
  std::filesystem::create_directory(folder.File("folder.lvc"));
  std::filesystem::create_directory(folder.File("folder.xlsx"));
  testsupport::WriteBytes(folder.File("no zip.xlsx"), "PK not a zip");
  sheets::Application excel;
  const auto book = excel.AddWorkbook();
  sheets::WriteXlsx(*book, folder.File("part.xlsx"));
  const std::string damagedPart =
      testsupport::DamagedZipPart(testsupport::ReadBytes(folder.File("part.xlsx")), "xl/workbook.xml");
  ASSERT_FALSE(damagedPart.empty());
  testsupport::WriteBytes(folder.File("part.xlsx"), damagedPart);
  const auto sheet = book->Sheets().front();
  for (std::size_t n = 0; n <= sheets::kMaxDefinedNames; ++n) {
    book->AddName("name_" + std::to_string(n), sheet->Range("A" + std::to_string(n + 1)));
  }
  sheets::WriteXlsx(*book, folder.File("names.xlsx"));
  testsupport::WriteBytes(folder.File("empty.xlsx"), "");
  // A copy that stopped: the parts' headers are there, the archive directory at the end is not.
  const std::string chain = CaseFile("listings/chain.lvc");
  WriteWorksheet(chain, folder.File("whole.xlsx"));
  const std::string whole = testsupport::ReadBytes(folder.File("whole.xlsx"));
  testsupport::WriteBytes(folder.File("cut.xlsx"), whole.substr(0, whole.size() / 2));
  WriteWorksheet(chain, folder.File("no name.xlsx"), [](sheets::Worksheet& s) { s.Parent()->DeleteName("Nseg"); });
  WriteWorksheet(chain, folder.File("renamed.xlsx"), [](sheets::Worksheet& s) { s.SetName("Input data"); });
  // Names whose cells were deleted, or whose sheet is gone, point at no cell.
  WriteWorksheet(chain, folder.File("ref.xlsx"));
  ASSERT_TRUE(testsupport::EditZipPart(folder.File("ref.xlsx"), "xl/workbook.xml", "Inputs!$A$57", "#REF!"));
  WriteWorksheet(chain, folder.File("lost sheet.xlsx"));
  ASSERT_TRUE(
      testsupport::EditZipPart(folder.File("lost sheet.xlsx"), "xl/workbook.xml", "Inputs!$A$147", "Gone!$A$147"));
  // Tributary 1's flow, C125, addressed as CX25: read there, the flow would be 0. The
  // template's "Inputs" is its third sheet.
  WriteWorksheet(chain, folder.File("address.xlsx"));
  ASSERT_TRUE(
      testsupport::EditZipPart(folder.File("address.xlsx"), "xl/worksheets/sheet3.xml", "r=\"C125\"", "r=\"Cx25\""));

  struct Row {
    std::string path;
    std::string cause;
  };
  const std::vector<Row> rows = {
      {damaged + "real_not_a_number.lvc", "Line 51, field 3: \"2x1\" is not a number"},
      {damaged + "integer_too_large.lvc",
       "Line 72, field 14: 32768 is beyond the range of an integer (-32768 to 32767)"},
      {damaged + "segment_count_51.lvc", "Line 45, field 1: a case holds at most 50 segments, not 51"},
      {damaged + "missing_note_line.lvc", "Line 191: the file ends where a note line was expected"},
      {folder.File("gone.lvc"), "No such file"},
      {folder.File("folder.lvc"), "Not a regular file (a folder, a pipe or a device)"},
      {folder.File("gone.xlsx"), "No such file"},
      {folder.File("folder.xlsx"), "Not a regular file (a folder, a pipe or a device)"},
      {folder.File("no zip.xlsx"), "Not a workbook file (no zip archive)"},
      {folder.File("part.xlsx"), "Damaged workbook part: xl/workbook.xml"},
      {folder.File("names.xlsx"), "Too many defined names in workbook"},
      {folder.File("empty.xlsx"), "Empty file"},
      {folder.File("cut.xlsx"), "Damaged workbook file (its archive directory is missing: the file may be cut short)"},
      {folder.File("no name.xlsx"), "No cell or name Nseg on sheet Inputs"},
      {folder.File("renamed.xlsx"), "Workbook renamed.xlsx has no sheet Inputs"},
      {folder.File("ref.xlsx"), "No cell or name segment_data on sheet Inputs"},
      {folder.File("lost sheet.xlsx"), "No cell or name transport_channels on sheet Inputs"},
      {folder.File("address.xlsx"), "Damaged cell address in sheet Inputs: Cx25, a cell of row 25, in row 125"},
  };
  for (const Row& row : rows) {
    const testsupport::CommandOutput out =
        testsupport::RunCommand(std::string(LIMNOVA_CASE_RESULTS) + " '" + row.path + "' 2>&1");
    EXPECT_EQ(out.status, 2) << row.path;
    EXPECT_EQ(out.text, "case_results: cannot read " + row.path + "\n" + row.cause + "\n");
  }
}
