/*
 * Keeps the program's single ExcelLink: the spreadsheet application, the template workbook with
 * its "headers" sheet, and the in-memory output workbook. CreateExcel makes the application, and
 * LoadExcel then opens the template and a named output workbook. LoadExcel can be called again,
 * because it skips each part that still answers. ClearOutput and EmptyOutputWorkbook discard or
 * blank the output between runs, and CloseExcel releases everything. Failures of minor steps are
 * swallowed through Answers, while fatal ones show E101 or E102 and set errorFlag.
 */
#include "workbook/link.h"

#include <cstdlib>
#include <exception>
#include <utility>

#include "case/file_replace.h"
#include "case/helpers.h"
#include "sheets/errors.h"
#include "workbook/template_source.h"

namespace workbook {

using casemodel::Program;

namespace {

// A workbook step whose failure is not fatal: an exception counts as the answer
// "no" (false), and the caller goes on with what it has.
template <typename Call>
bool Answers(Call call) {
  try {
    return call();
  } catch (const std::exception&) {
    return false;
  }
}

// Shows the message with no icon and sets errorFlag; returning is left to the caller.
void Fail(Program& program, const char* message) {
  program.host->MessageBox(message, casemodel::MessageIcon::None, "");
  program.log.errorFlag = 1;
}

// Opens the template from the program folder, its name matched without regard to
// letter case, and attaches the charts its text source describes.
std::shared_ptr<sheets::Workbook> OpenTemplate(Program& program, ExcelLink& link) {
  const std::string& folder = program.run.rootDirectory;
  // Both files must be found. The charts text is parsed before the workbook opens, so a bad charts
  // file leaves nothing open in the application.
  std::string path = casemodel::FindFileNoCase(folder, TemplateFileName);
  std::string chartsPath = casemodel::FindFileNoCase(folder, TemplateChartsFileName);
  if (path.empty() || chartsPath.empty()) throw sheets::FileError("template missing");
  std::string chartsText;
  if (!casemodel::ReadFileBytes(chartsPath, chartsText)) throw sheets::FileError("cannot read " + chartsPath);
  std::vector<TemplateChart> charts = ReadCharts(chartsText, chartsPath);
  auto book = link.EXCEL()->Open(path);
  try {
    AttachCharts(*book, charts);
  } catch (...) {
    // Closes the just-opened template before rethrowing, so a template without its charts never
    // stays behind.
    book->Close();
    throw;
  }
  return book;
}

}  // namespace

ExcelLink& Link(Program& program) {
  if (!program.link) program.link = std::make_shared<ExcelLink>();
  return *program.link;
}

void CreateExcel(Program& program) {
  ExcelLink& link = Link(program);
  link.EXCEL_ = std::make_unique<sheets::Application>();
  link.EXCEL()->displayAlerts = false;
  link.templateOpen = false;
}

double ExcelVersion(const Program& program) {
  if (!program.link || !program.link->EXCEL()) return 0;
  // strtod reads the leading number, so "16.0" gives 16; a version text that does not start with a
  // number gives 0.
  return std::strtod(program.link->EXCEL()->Version().c_str(), nullptr);
}

void MinimiseExcel(Program& program) {
  ExcelLink& link = Link(program);
  if (link.EXCEL() && ExcelVersion(program) < 15) link.EXCEL()->windowState = sheets::kWindowMinimized;
}

void LoadExcel(Program& program) {
  ExcelLink& link = Link(program);
  program.log.errorFlag = 0;
  // The debug trace numbers its points: nothing at the first, then 1, 2, ...
  std::string n;
  int passed = 0;
  // The first trace carries no number and the next one carries 1, because n is only updated after
  // it has been appended.
  auto trace = [&](const std::string& text) {
    program.DebugBox(text + n);
    n = std::to_string(++passed);
  };

  int templateSheets = 0;
  bool templateAnswers = Answers([&] {
    if (!link.wkB()) return false;
    templateSheets = link.wkB()->SheetCount();
    return true;
  });
  program.DebugBox("Wkb worksheets.count=" + std::to_string(templateSheets));

  // Setup is skipped while the template answers with at least one sheet. An exception, a missing
  // template or zero sheets all count as not answering.
  if (!templateAnswers || templateSheets <= 0) {
    try {
      if (!link.EXCEL()) throw sheets::Error("no spreadsheet application");
      const std::string version = link.EXCEL()->Version();
      program.host->ShowVersion(version);
      trace("DEBUG 07 Excel Version: " + version + " ");
      // With the template already open, only an output workbook of the same name is closed, and
      // the template is fetched again from the application by its name.
      if (link.templateOpen) {
        if (link.EXCEL()->WorkbookCount() > 0) {
          if (auto output = link.EXCEL()->FindWorkbook(OutputWorkbookName)) output->Close();
        }
        link.wkB_ = link.EXCEL()->GetWorkbook(link.wkB() ? link.wkB()->Name() : TemplateFileName);
      } else {
        trace(std::string("DEBUG 08 Open Wka workbook ") + TemplateFileName + " ");
        link.wkB_ = OpenTemplate(program, link);
      }
      trace("DEBUG 09 set wkB to Workbooks OK");
      link.templateOpen = true;
      link.Hdr_ = link.wkB()->Sheet("headers");
      trace("DEBUG 10 set Excel Sheet Hdr OK");
      link.EXCEL()->enableEvents = true;
      trace("DEBUG 10B Excel.EnableEvents OK");
      MinimiseExcel(program);
      trace("DEBUG 11 EXCEL.WindowState xlMinimized OK");
      link.EXCEL()->visible = true;
      trace("DEBUG 12 Excel Setup Done");
    } catch (const std::exception&) {
      // Returning here skips the output step, so E101 never comes together with E102 or
      // OutputWorkbookChanged.
      Fail(program, E101);
      return;
    }
  }

  trace("DEBUG 13 Talking to Excel OK");
  // An output workbook that still answers with sheets is kept; this early return also skips
  // OutputWorkbookChanged.
  if (Answers([&] { return link.WKO() && link.WKO()->SheetCount() > 0; })) return;

  try {
    program.DebugBox("DEBUG 13a Ready to Add Workbooks to Wka");
    // The output workbook lives in memory: there is no old file to remove.
    program.DebugBox("DEBUG 13b Removed any exising output files");
    auto output = link.EXCEL()->AddWorkbook();
    program.DebugBox(std::string("DEBUG 13c WKA.Workbooks added, About to SaveAS: ") + OutputWorkbookName);
    try {
      output->Rename(OutputWorkbookName);
    } catch (...) {
      output->Close();
      throw;
    }
    program.DebugBox("DEBUG 13d SaveAS was Completed OK");
    // WKO is taken as the application's active workbook, not from output.
    link.WKO_ = link.EXCEL()->ActiveWorkbook();
    link.EXCEL()->calculation = sheets::kCalculationManual;
    trace("DEBUG 14 Output Workbook (WKO) Set @dbg ");
  } catch (const std::exception&) {
    Fail(program, E102);
  }
  // Reached both on success and after E102.
  program.host->OutputWorkbookChanged();
}

void UseTemplate(Program& program, std::shared_ptr<sheets::Workbook> book) {
  ExcelLink& link = Link(program);
  // Hdr is read before book is moved into wkB. It stays null when the workbook has no "headers"
  // sheet.
  link.Hdr_ = book->FindSheet("headers");
  link.wkB_ = std::move(book);
  link.templateOpen = true;
}

void ClearOutput(Program& program) {
  ExcelLink& link = Link(program);
  if (!link.EXCEL()) {
    program.DebugBox("Module1 N33: Loading Excel");
    LoadExcel(program);
    if (program.log.ErrorRaised()) return;
  }
  if (link.WKO()) {
    Answers([&] {
      link.WKO()->Close();
      return true;
    });
  }
  // Dropped even when Close threw, so the next refresh builds a fresh output workbook.
  link.WKO_.reset();
  link.outputSheet.reset();
  program.host->OutputWorkbookChanged();
  program.host->FormUpdate();
  MinimiseExcel(program);
}

void EmptyOutputWorkbook(Program& program) {
  ExcelLink& link = Link(program);
  auto output = OutputWorkbook(program);
  if (!output) return;
  int count = output->SheetCount();
  if (count <= 0) return;
  // Emptied at every refresh while no run is valid: most of the time it already is.
  bool changed = false;
  link.EXCEL()->displayAlerts = false;
  Answers([&] {
    // Deletes the first sheet count - 1 times, so the sheet that was last remains: with 3 sheets,
    // two deletions leave the third as Sheet(1).
    for (int i = 1; i < count; ++i) output->Sheet(1)->Delete();
    auto last = output->Sheet(1);
    // Judged before clearing, so the host hears of a change only when there was something to
    // remove or rename.
    changed =
        count > 1 || !last->CellMap().empty() || !last->Pictures().empty() || !sheets::SameName(last->Name(), "Sheet1");
    last->ClearAllCells();
    // A pasted chart picture is part of the stale listing too.
    last->DeletePictures();
    if (!sheets::SameName(last->Name(), "Sheet1")) last->SetName("Sheet1");
    return true;
  });
  // Alerts are switched back on whether or not the steps above threw.
  link.EXCEL()->displayAlerts = true;
  if (changed) program.host->OutputWorkbookChanged();
}

void SuspendScreenUpdating(Program& program) {
  ExcelLink& link = Link(program);
  if (link.EXCEL()) link.EXCEL()->screenUpdating = false;
}

void ResumeScreenUpdating(Program& program) {
  ExcelLink& link = Link(program);
  if (link.EXCEL()) link.EXCEL()->screenUpdating = true;
}

std::shared_ptr<sheets::Workbook> TemplateWorkbook(Program& program) {
  ExcelLink& link = Link(program);
  return link.wkB() && link.wkB()->IsOpen() ? link.wkB() : nullptr;
}

std::shared_ptr<sheets::Workbook> OutputWorkbook(Program& program) {
  ExcelLink& link = Link(program);
  return link.WKO() && link.WKO()->IsOpen() ? link.WKO() : nullptr;
}

void CloseExcel(Program& program) {
  ExcelLink& link = Link(program);
  for (auto* book : {&link.WKO_, &link.inputWorkbook}) {
    if (!*book) continue;
    // Each workbook is marked saved and then closed. A failure on one stops neither the other nor
    // the releases below.
    Answers([&] {
      (*book)->saved = true;
      (*book)->Close();
      return true;
    });
  }
  if (link.EXCEL()) link.EXCEL()->enableEvents = false;
  link.outputSheet.reset();
  link.currentSheet.reset();
  link.Hdr_.reset();
  link.wkB_.reset();
  link.inputWorkbook.reset();
  link.CurrentWkChart = nullptr;
  // Released last, after the sheets and workbooks that point back to it.
  link.EXCEL_.reset();
  link.templateOpen = false;
  if (program.host) program.host->OutputWorkbookChanged();
}

}  // namespace workbook
