#pragma once
// How every listing reaches the user: it is written into its own sheet of the template,
// copied into the output workbook, and delivered by the output destination (model
// option 12, casemodel::OutputDestination): the text window, the desktop's text editor,
// or the workbook window.

#include <string>

#include "case/program.h"
#include "sheets/model.h"

namespace workbook {

// "PgmErr 22: " & name & " Is not in the Template?"
std::string MissingSheetMessage(const std::string& sheetName);
// Said when no text editor could be started on the listing's file at path.
std::string NoTextEditorMessage(const std::string& path);

// Clears the template sheet of that name, makes it currentSheet and writes the case
// title and file at its top. False, after the missing-sheet message, when the template
// has no such sheet: the listing then stops.
bool StartSheet(casemodel::Program& program, const std::string& sheetName);

// Copies the template sheet into the output workbook's sheet of that name (made in
// front when missing), with its column widths, and makes that outputSheet. False, after
// the missing-sheet message, when the template has no such sheet.
bool CopySheetToOutput(casemodel::Program& program, const std::string& sheetName);

// CopySheetToOutput, then the delivery by the output destination; status "Ready". The
// text window is captioned with the template sheet's own name and opens helpTopic.
void DeliverListing(casemodel::Program& program, const std::string& sheetName, int helpTopic);

// Delivers a sheet already in the output workbook by the output destination, as it
// stands: the text window under caption with helpTopic, the editor's file name & ".txt",
// or the workbook window (not in batch mode). Status "Ready".
void DeliverOutputSheet(casemodel::Program& program, sheets::Worksheet& sheet, const std::string& name,
                        const std::string& caption, int helpTopic);

// The page in the modal text window.
void ShowInTextWindow(casemodel::Program& program, const casemodel::TextWindowPage& page);
// Opens a text file in the desktop's text editor and returns at once; says so when no
// editor could be started, the file then staying until the program ends.
void ShowInNotepad(casemodel::Program& program, const std::string& path);

}  // namespace workbook
