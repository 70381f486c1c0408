#pragma once
// The input worksheet: the whole case in the named cells of an "Inputs" sheet. The
// writer fills the template's "Inputs" sheet (currentSheet); the reader builds the case
// from the "Inputs" sheet of the input workbook.

#include <string>

#include "case/program.h"

namespace workbook {

// "Error Writing Input Data to Excel Workbook"
extern const char* const WorksheetWriteError;
// "Error Reading Worksheet - Remember Named Ranges Required"
extern const char* const WorksheetReadError;

// Writes the current case into currentSheet (the template's "Inputs"). Leaves errorFlag
// as it is on success; on failure shows WorksheetWriteError and sets it.
void SaveWorksheet(casemodel::Program& program);

// Reads the case from the sheet of that name in inputWorkbook. Clears errorFlag first;
// on failure (the sheet or a name missing, a cell that does not convert to its field's
// type, more than 50 segments, 100 tributaries or 10 channels, land-use numbers out of
// order) shows WorksheetReadError, sets errorFlag and keeps the case as it was.
void ReadWorksheet(casemodel::Program& program, const std::string& sheetName);

// Read > Spreadsheet's read: opens the workbook at path in a spreadsheet application of
// its own, so the main link's workbooks stay as they are, and reads its "Inputs" sheet.
// False when the workbook could not be opened, with cause saying why ("No such file",
// "Not a workbook file (no zip archive)"); a failure of the sheet itself is the reader's
// to report (errorFlag set, WorksheetReadError shown).
bool ReadInputWorkbook(casemodel::Program& program, const std::string& path, std::string& cause);

}  // namespace workbook
