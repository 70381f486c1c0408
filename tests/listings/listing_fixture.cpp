#include "listing_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "case/case_file.h"
#include "workbook/link.h"

namespace listingtest {

void LinkTestTemplate(casemodel::Program& program, const std::vector<std::string>& sheetNames,
                      const std::vector<Block>& blocks) {
  workbook::CreateExcel(program);
  workbook::ExcelLink& link = workbook::Link(program);
  auto book = link.EXCEL->AddWorkbook();
  book->Rename("Limn.xlsx");
  auto headers = book->Sheet(1);
  headers->SetName("headers");
  int row = 1;
  for (const Block& block : blocks) {
    sheets::Range top = headers->Cells(row, 1);
    top.SetValue("<" + block.name + ">");
    if (block.rows > 1 || block.columns > 1) top.Offset(block.rows - 1, block.columns - 1).SetValue("</" + block.name + ">");
    book->AddName(block.name, sheets::Range(headers, {{row, 1}, {row + block.rows - 1, block.columns}}));
    row += block.rows + 1;
  }
  for (const std::string& name : sheetNames) book->AddSheetAt(book->SheetCount() + 1, name);
  link.wkB = book;
  link.Hdr = headers;
  link.templateOpen = true;
  workbook::LoadExcel(program);
  ASSERT_EQ(program.log.errorFlag, 0);
}

void LinkInstalledTemplate(casemodel::Program& program) {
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

void ExpectGolden(const std::string& text, const std::string& name) {
  const std::string path = std::string(LIMNOVA_TEST_DATA) + "/listings/" + name;
  const char* update = std::getenv("LIMNOVA_UPDATE_GOLDEN");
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
