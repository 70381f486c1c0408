// Feeds arbitrary bytes through the .xlsx reader and then the input-worksheet reader on
// the "Inputs" sheet. Beyond not crashing: a refused sheet leaves the user's case as it
// was, and a case that was read stays within the data model.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "case/labels.h"
#include "case/program.h"
#include "case/reset.h"
#include "same_case.h"
#include "sheets/errors.h"
#include "sheets/model.h"
#include "test_dictionary.h"
#include "workbook/input_worksheet.h"
#include "workbook/link.h"

using namespace casemodel;

namespace {

// A program as start-up leaves it, with its spreadsheet application, kept from one
// input to the next.
struct Started {
  std::unique_ptr<Program> program = std::make_unique<Program>();
  CaseData userCase;

  Started() {
    Output_Init(program->labels, program->log);
    testsupport::LoadTestDictionary(program->dictionary);
    ResetCase(*program);
    program->caseData.title = "the user's case";
    userCase = program->caseData;
    workbook::CreateExcel(*program);
  }
};

Started& started() {
  static Started instance;
  return instance;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Started& s = started();
  Program& program = *s.program;
  workbook::ExcelLink& link = workbook::Link(program);
  std::shared_ptr<sheets::Workbook> book;
  try {
    book = sheets::ReadXlsx(*link.EXCEL(), std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.xlsx");
  } catch (const sheets::FileError&) {
    return 0;
  }

  program.caseData = s.userCase;
  link.inputWorkbook = book;
  workbook::ReadWorksheet(program, "Inputs");
  const CaseData& read = program.caseData;
  if (program.log.errorFlag == 0) {
    Check(read.Nseg >= 0 && read.Nseg <= MaxSegments && read.Ntrib >= 0 && read.Ntrib <= MaxTributaries &&
          read.Npipe >= 0 && read.Npipe <= MaxChannels);
    Check(read.segments[read.Nseg + 1].name == "AREA-WTD MEAN");
  } else {
    Check(fuzzcheck::SameCase(read, s.userCase));
  }
  link.inputWorkbook.reset();
  book->Close();
  return 0;
}
