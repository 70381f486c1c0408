/*
 * Listings reach the user in three steps. StartSheet clears a template sheet and writes the case
 * title and file at its top. DeliverListing copies that sheet into the output workbook through
 * CopyToOutput, then DeliverOutputSheet hands it to the destination chosen by the case's
 * output-destination option. The shared ExcelLink carries the state between the steps:
 * currentSheet points at the template sheet being written or copied, and outputSheet at its copy
 * in the output workbook.
 */
#include "workbook/delivery.h"

#include <exception>
#include <vector>

#include "case/helpers.h"
#include "sheets/errors.h"
#include "sheets/text_export.h"
#include "workbook/link.h"

namespace workbook {

using casemodel::Program;

namespace {

void Show(Program& program, const std::string& text) {
  program.host->MessageBox(text, casemodel::MessageIcon::None, "");
}

// A call the delivery lets fail: skipped, and the copy goes on.
template <typename Call>
void Try(Call call) {
  // Only std::exception is swallowed; any other exception still leaves the delivery.
  try {
    call();
  } catch (const std::exception&) {
  }
}

std::shared_ptr<sheets::Worksheet> TemplateSheet(Program& program, const std::string& sheetName) {
  auto book = TemplateWorkbook(program);
  return book ? book->FindSheet(sheetName) : nullptr;
}

// The output workbook's sheet for the listing: its own when it has one, else a new
// sheet in front, so that every delivery leaves its listing first and active.
std::shared_ptr<sheets::Worksheet> OutputSheetFor(sheets::Workbook& output, const std::string& sheetName) {
  // Each deletion is tried on its own, so one that fails does not stop the other.
  for (const char* name : {"Sheet1", "Sheet2"}) {
    Try([&] {
      if (auto sheet = output.FindSheet(name)) sheet->Delete();
    });
  }
  // A sheet already there keeps its place in the workbook and its gridline setting; only a new
  // sheet gets gridlines turned off below.
  if (auto sheet = output.FindSheet(sheetName)) {
    sheet->Activate();
    return sheet;
  }
  auto sheet = output.AddSheet();
  sheet->SetName(sheetName);
  Try([&] {
    if (auto third = output.FindSheet("sheet3")) third->Delete();
  });
  sheet->SetDisplayGridlines(false);
  return sheet;
}

}  // namespace

std::string MissingSheetMessage(const std::string& sheetName) {
  return "PgmErr 22: " + sheetName + " Is not in the Template?";
}

std::string NoTextEditorMessage(const std::string& path) {
  return "No text editor could be started to show the listing. It was written to the file " + path +
         ", which stays there until the program ends.";
}

bool StartSheet(Program& program, const std::string& sheetName) {
  ExcelLink& link = Link(program);
  program.DebugBox("Loading Excel from Module3, StartSheet " + sheetName);
  program.host->ShowStatus(sheetName);
  auto sheet = TemplateSheet(program, sheetName);
  if (!sheet) {
    Show(program, MissingSheetMessage(sheetName));
    return false;
  }
  // The sheet is cleared before the title is written, so a previous listing leaves nothing behind.
  sheet->ClearAllCells();
  link.currentSheet = sheet;
  program.DebugBox("StartSheet Clearing: " + link.wkB()->Name() + "." + sheet->Name() + "  " + program.caseData.title);
  sheet->Range("A1").SetValue(program.caseData.title);
  sheet->Range("A1:B2").SetBold(true);
  sheet->Range("A2").SetValue("File:");
  sheet->Range("B2").SetValue(program.run.caseFile);
  return true;
}

namespace {

// CopySheetToOutput's work; the template sheet copied, or null.
std::shared_ptr<sheets::Worksheet> CopyToOutput(Program& program, const std::string& sheetName) {
  ExcelLink& link = Link(program);
  auto output = OutputWorkbook(program);
  if (!output) return nullptr;
  auto target = OutputSheetFor(*output, sheetName);
  link.outputSheet = target;
  // The output sheet is emptied before the template sheet is looked up, so a missing template
  // sheet leaves the output sheet blank rather than holding the last listing.
  target->ClearAllCells();
  target->DeletePictures();

  auto source = TemplateSheet(program, sheetName);
  if (!source) {
    Show(program, MissingSheetMessage(sheetName));
    return nullptr;
  }
  link.currentSheet = source;
  sheets::Range used = source->UsedRange();
  // The count reaches from column A to the last used column: a used range starting at C with 4
  // columns gives 3 + 4 - 1 = 6 widths. Index 0 of the vector is left unused.
  const int columns = used.Column() + used.ColumnCount() - 1;
  std::vector<double> widths(static_cast<size_t>(columns) + 1);
  for (int i = 1; i <= columns; ++i) widths[i] = source->ColumnWidth(i);
  used.CopyTo(target->Range("A1"));
  target->Activate();
  // The widths are read before the copy and set on the target afterwards, column by column.
  for (int i = 1; i <= columns; ++i) target->SetColumnWidth(i, widths[i]);
  target->Range("A1").Select();
  ResumeScreenUpdating(program);
  // The host is told after every copy that the output workbook changed.
  program.host->OutputWorkbookChanged();
  return source;
}

}  // namespace

bool CopySheetToOutput(Program& program, const std::string& sheetName) {
  return CopyToOutput(program, sheetName) != nullptr;
}

void DeliverListing(Program& program, const std::string& sheetName, int helpTopic) {
  if (auto source = CopyToOutput(program, sheetName)) {
    DeliverOutputSheet(program, *Link(program).outputSheet, sheetName, source->Name(), helpTopic);
  } else {
    program.host->ShowStatus("Ready");
  }
}

void DeliverOutputSheet(Program& program, sheets::Worksheet& sheet, const std::string& name, const std::string& caption,
                        int helpTopic) {
  ExcelLink& link = Link(program);
  const int destination = program.caseData.modelOptions[casemodel::OutputDestinationOption];
  if (destination == casemodel::ExcelWorkbook) {
    // In batch mode the workbook destination shows nothing and only sets the status.
    if (!program.run.InBatchMode()) {
      link.EXCEL()->visible = true;
      link.EXCEL()->windowState = sheets::kWindowNormal;
      program.host->ShowWorkbookWindow();
    }
  } else if (destination == casemodel::Notepad) {
    // The editor gets a file of this run's own folder; the desktop opens ".txt" files
    // in a text editor. It is removed with the folder when the program ends.
    const std::string path = program.run.tempDirectory + name + ".txt";
    // Without a temp directory the file is not written, and the message then names just the sheet
    // name with ".txt".
    bool written = !program.run.tempDirectory.empty();
    if (written) {
      try {
        sheets::WriteFormattedText(sheet, path);
      } catch (const std::exception&) {
        written = false;
      }
    }
    if (written) {
      ShowInNotepad(program, path);
    } else {
      Show(program, "File Not Saved: " + path);
    }
  } else {
    ShowInTextWindow(program, {caption, helpTopic, sheets::FormattedText(sheet)});
  }
  program.host->ShowStatus("Ready");
}

void ShowInTextWindow(Program& program, const casemodel::TextWindowPage& page) { program.host->ShowTextWindow(page); }

void ShowInNotepad(Program& program, const std::string& path) {
  // A file that is not there is skipped without any message.
  if (!casemodel::FileExists(path)) return;
  if (!program.host->OpenInTextEditor(path)) {
    program.host->MessageBox(NoTextEditorMessage(path), casemodel::MessageIcon::Exclamation, "");
  }
}

}  // namespace workbook
