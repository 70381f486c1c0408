/*
 * Puts a program into a linked state for listing tests and reads back what the listings wrote. A
 * template is either built by hand, as a "headers" sheet of the marker blocks from MarkerBlocks
 * plus empty listing sheets, or loaded from the installed program folder; a case is then read and
 * usually run. ListingSheet reads cells of the link's current sheet as offsets from an anchor, and
 * Dump, Recorded and ExpectGolden turn that sheet and the host's events into text to compare.
 * Linking comes before a listing runs, and the readers are called after it.
 */
#include "listing_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "case/case_file.h"
#include "engine/run_driver.h"
#include "workbook/key_sheet.h"
#include "workbook/link.h"

namespace listingtest {

void LinkTestTemplate(casemodel::Program& program, const std::vector<std::string>& sheetNames,
                      const std::vector<Block>& blocks) {
  workbook::CreateExcel(program);
  workbook::ExcelLink& link = workbook::Link(program);
  auto book = link.EXCEL()->AddWorkbook();
  book->Rename("Limn.xlsx");
  auto headers = book->Sheet(1);
  headers->SetName("headers");
  int row = 1;
  // Blocks are stacked down column A with one empty row between: for the Hydraulics blocks (4 by
  // 10, then 3 by 9) the first spans A1:J4 and the second starts at row 6 with its end marker at
  // I8.
  for (const Block& block : blocks) {
    sheets::Range top = headers->Cells(row, 1);
    top.SetValue("<" + block.name + ">");
    // A one-cell block would have its end marker overwrite its start marker, so only the start is
    // written.
    if (block.rows > 1 || block.columns > 1)
      top.Offset(block.rows - 1, block.columns - 1).SetValue("</" + block.name + ">");
    // The workbook name covers the whole block; it is this name a listing pastes by.
    book->AddName(block.name, sheets::Range(headers, {{row, 1}, {row + block.rows - 1, block.columns}}));
    row += block.rows + 1;
  }
  for (const std::string& name : sheetNames) book->AddSheetAt(book->SheetCount() + 1, name);
  workbook::UseTemplate(program, book);
  workbook::LoadExcel(program);
  ASSERT_EQ(program.log.errorFlag, 0);
}

const std::vector<Block>& MarkerBlocks(const std::string& sheetName) {
  // Built once on first call; at() throws std::out_of_range for a sheet name not in the map. Sizes
  // match what each listing pastes: Header_Hydrau's 4 by 10 block pasted at A4 ends at J7.
  static const std::map<std::string, std::vector<Block>> blocks = {
      // The case data blocks: the top block ends on the segment headings, the record blocks
      // are three rows, the last names 17 coefficients.
      {"Case Data",
       {{"header_in_top", 29, 20},
        {"header_in_obswq", 3, 19},
        {"header_in_calibfactors", 3, 19},
        {"header_in_tribs", 3, 18},
        {"header_in_areas", 3, 11},
        {"header_in_transport", 3, 9},
        {"header_in_export", 3, 15},
        {"header_in_last", 18, 5}}},
      {"Diagnostics", {{"Header_diag", 3, 7}, {"header_diag_0", 3, 4}}},
      {"Hydraulics", {{"Header_Hydrau", 4, 10}, {"Header_Morpho", 3, 9}}},
      {"Overall Balances", {{"Header_gwbal", 5, 9}, {"Header_Gross", 4, 11}}},
      {"Profiles", {}},
      {"Segment Balances", {{"Header_segbal", 3, 8}}},
      {"Segment Network", {}},
      {"Summary Balances", {{"Header_Wbal", 3, 10}, {"Header_Mbal", 3, 10}}},
      {"T tests", {{"Header_ttest1", 3, 9}, {"Header_ttest2", 3, 9}}},
      {"verify", {{"header_verify", 3, 9}}},
  };
  return blocks.at(sheetName);
}

void LinkMarkerTemplate(casemodel::Program& program, const std::string& sheetName) {
  LinkTestTemplate(program, {sheetName}, MarkerBlocks(sheetName));
}

void ListingSheet::LinkMarkers(casemodel::Program& program) const { LinkMarkerTemplate(program, name); }

sheets::Worksheet& ListingSheet::Sheet(casemodel::Program& program) const {
  // The sheet named by this ListingSheet is not looked up; whatever sheet the link last made
  // current is read.
  return *workbook::Link(program).currentSheet;
}

sheets::Range ListingSheet::At(casemodel::Program& program, int row, int column) const {
  // Offsets count from the anchor, zero based: with anchor "A4", At(4, 1) is B8, the first
  // segment's name in the hydraulics listing.
  return Sheet(program).Range(anchor).Offset(row, column);
}

double ListingSheet::Number(casemodel::Program& program, int row, int column) const {
  return At(program, row, column).AsReal();
}

std::string ListingSheet::Shown(casemodel::Program& program, int row, int column) const {
  return At(program, row, column).Text();
}

std::vector<int> ListingSheet::Rows(casemodel::Program& program, const std::string& text) const {
  std::vector<int> rows;
  // Each search starts one row past the last hit, so every matching row is taken once, and the
  // loop stops when FindRow returns -1.
  for (int row = FindRow(program, text); row >= 0; row = FindRow(program, text, row + 1)) rows.push_back(row);
  return rows;
}

int ListingSheet::FindRow(casemodel::Program& program, const std::string& text, int from) const {
  sheets::Worksheet& sheet = Sheet(program);
  const sheets::Range used = sheet.UsedRange();
  // The sheet's last used row as an offset from the anchor: a used range of rows 1 to 18 with
  // anchor A4 gives 1 + 18 - 1 - 4 = 14.
  const int lastRow = used.Row() + used.RowCount() - 1 - sheet.Range(anchor).Row();
  for (int row = from; row <= lastRow; ++row) {
    if (At(program, row, 0).AsText() == text) return row;
  }
  return -1;
}

void LinkInstalledTemplate(casemodel::Program& program) {
  // Points the program at the build's program folder, the folder Default.lvc is also read from.
  program.run.rootDirectory = std::string(LIMNOVA_PROGRAM_DIR) + "/";
  workbook::CreateExcel(program);
  workbook::LoadExcel(program);
  ASSERT_EQ(program.log.errorFlag, 0);
}

std::string Dump(sheets::Worksheet& sheet) {
  std::string out;
  auto self = sheet.shared_from_this();
  for (const auto& [at, cell] : sheet.CellMap()) {
    out += sheets::CellAddress(at) + " | " + sheets::Range(self, {at, at}).Text();
    // Only formats that differ from the defaults are written, so a plain number cell reads like
    // "A9 | 2 | center".
    if (cell.format.numberFormat != "General") out += " | " + cell.format.numberFormat;
    if (cell.format.alignment == sheets::HorizontalAlignment::Center) out += " | center";
    if (cell.format.alignment == sheets::HorizontalAlignment::Right) out += " | right";
    if (cell.format.alignment == sheets::HorizontalAlignment::Left) out += " | left";
    if (cell.format.bold) out += " | bold";
    if (cell.format.underline) out += " | underline";
    out += "\n";
  }
  return out;
}

void ReadFixtureCase(casemodel::Program& program, const std::string& name) {
  casemodel::readlvc(program, std::string(LIMNOVA_TEST_DATA) + "/listings/" + name);
  ASSERT_EQ(program.log.errorFlag, 0) << name;
}

void RunFixtureCase(testsupport::TestProgram& tp, const std::string& name) {
  ReadFixtureCase(*tp, name);
  tp->run.caseFile = name;
  engine::RunModel(*tp);
  ASSERT_EQ(tp->resultsValid, 1) << tp->log.messageText;
  // Cleared so the recorded events start with what the test does next, not with what the read and
  // run posted.
  tp.host.Clear();
}

void ReadDefaultCase(casemodel::Program& program) {
  casemodel::readlvc(program, std::string(LIMNOVA_PROGRAM_DIR) + "/Default.lvc");
  ASSERT_EQ(program.log.errorFlag, 0);
  program.run.caseFile = "Default.lvc";
}

void RunDefaultOverInstalledTemplate(casemodel::Program& program) {
  LinkInstalledTemplate(program);
  workbook::ReadKeySheet(program);
  // The key sheet is read from the linked template before the case is read and run.
  casemodel::readlvc(program, std::string(LIMNOVA_PROGRAM_DIR) + "/Default.lvc");
  engine::RunModel(program);
}

void HandBuiltSegments(casemodel::Program& program, const std::vector<std::string>& names) {
  casemodel::CaseData& data = program.caseData;
  data.title = "Hand built";
  program.run.caseFile = "hand.lvc";
  data.Nseg = static_cast<casemodel::Int>(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) data.segments[i + 1].name = names[i];
  // Segments count from 1 and the slot after the last holds the whole water body: names {"A", "B"}
  // give Nseg 2 and segments[3] named "Area-Wtd Mean".
  data.segments[names.size() + 1].name = "Area-Wtd Mean";
}

void SetReferenceStats(casemodel::Program& program) {
  const auto set = [&](int v, casemodel::Real geometricMean, casemodel::Real logSd) {
    program.dictionary.variableStats[v].geometricMean = geometricMean;
    program.dictionary.variableStats[v].logSd = logSd;
  };
  set(casemodel::TotalPConc, 40, 0.8f);
  set(casemodel::ChlorophyllA, 10, 0.5f);
  set(casemodel::SecchiDepth, 1.5f, 0.6f);
}

std::string Recorded(testsupport::TestProgram& tp) {
  std::string out;
  // Each host event on its own line, a blank line, then the cells of the current sheet, so one
  // golden file holds both.
  for (const std::string& event : tp.host.events) out += event + "\n";
  return out + "\n" + Dump(*workbook::Link(*tp).currentSheet);
}

void ExpectGolden(const std::string& text, const std::string& name) {
  const std::string path = std::string(LIMNOVA_TEST_DATA) + "/listings/" + name;
  const char* update = std::getenv("LIMNOVA_UPDATE_GOLDEN");
  // Only the exact value "1" writes the file and skips the comparison; any other value, or none,
  // compares.
  if (update && std::string(update) == "1") {
    std::ofstream out(path, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good()) << "cannot write " << path;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "no golden file " << path << " (LIMNOVA_UPDATE_GOLDEN=1 writes it)";
  std::ostringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(text, expected.str()) << "differs from " << path;
}

}  // namespace listingtest
