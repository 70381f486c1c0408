/*
 * Builds the main window's case summary, holds the texts shown during a worksheet edit, and guards
 * the result commands. StatList either prepares the output workbook for a valid run or tells the
 * user to run the model first, and its answer decides whether the command goes on.
 */
#include "app/main_window_logic.h"

#include "case/helpers.h"
#include "workbook/link.h"

namespace app {

using casemodel::Program;

namespace {

// FormatRight pads the number to a field, and the leading blanks are cut here. For an all-blank
// text, find_first_not_of gives npos, which min caps at the size; substr then returns "" instead
// of throwing out_of_range.
std::string Number(double value, const char* format) {
  std::string text = casemodel::FormatRight(value, format);
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

}  // namespace

std::string CaseSummary(const Program& program) {
  const auto& data = program.caseData;
  std::string text = "File: " + casemodel::GetFileName(program.run.caseFile) + "\r\n";
  text += "Title: " + data.title + "\r\n";
  text += "Segments: " + std::to_string(data.Nseg) + "  Tributaries: " + std::to_string(data.Ntrib) + "\r\n";
  // This line appears only when the log holds messages, so a clean case adds nothing.
  if (program.log.messageCount > 0) text += "Error Messages: " + std::to_string(program.log.messageCount) + "\r\n";
  if (program.HasValidResults()) {
    text += "Predicted Area-Weighted Means:\r\n";
    // Row Nseg + 1 lies after the last segment and holds the whole water body; with 3 segments it
    // is row 4. Columns 2 to 5 feed the four labelled lines.
    const auto& whole = program.results.predicted[data.Nseg + 1];
    using namespace casemodel;
    if (data.modelOptions[PhosphorusOption] > 0) text += "---Total P(ppb) = " + Number(whole[2], "###0") + "\r\n";
    if (data.modelOptions[NitrogenOption] > 0) text += "---Total N(ppb) = " + Number(whole[3], "###0") + "\r\n";
    if (data.modelOptions[ChlorophyllOption] > 0) text += "---Chl-a(ppb)   = " + Number(whole[4], "###0") + "\r\n";
    if (data.modelOptions[TransparencyOption] > 0) text += "---Secchi(m)    = " + Number(whole[5], "#0.0");
  }
  return text;
}

const char* const WorksheetEditInstructions =
    "Click On the Limnova <CONTINUE> Button When Done Editing in the Workbook Window\r"
    "          When Done Editing, No Worksheet Cells Can Be Active.\r"
    "                     DO NOT CLOSE THE WORKBOOK WINDOW MANUALLY";
const char* const WorksheetEditCloseRefusal =
    "You Must Exit From Worksheet Editing FIRST\rPlease Press Limnova Continue Button";

// Screen updating is suspended before the output is cleared, and the caller then runs its command.
// On refusal nothing is cleared, and false stops the command.
bool StatList(Program& program) {
  if (program.HasValidResults()) {
    workbook::SuspendScreenUpdating(program);
    program.DebugBox("Loading Excel from StatList");
    workbook::ClearOutput(program);
    return true;
  }
  program.host->MessageBox("You Must Run the Model First", casemodel::MessageIcon::Exclamation, "");
  return false;
}

}  // namespace app
