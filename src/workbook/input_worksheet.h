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

// How the reader takes a number cell whose text only groups thousands with "." ("1.000",
// sheets::IsDotGroupedWhole): as the decimal that every text with "." spells in a
// file's sheet, or as no number. The workbook window keeps such a typed text where the
// user's locale groups thousands with ".", so in the sheet edited there it is no number.
enum class GroupedText { Decimal, NotANumber };

// Reads the case from the sheet of that name in inputWorkbook. Clears errorFlag first;
// on failure (the sheet or a name missing, a cell that does not convert to its field's
// type, more than 50 segments, 100 tributaries or 10 channels, land-use numbers out of
// order) shows WorksheetReadError, sets errorFlag and keeps the case as it was. The box
// adds a line that names what is wrong: the cell that does not read, what it holds (a text
// cut after 40 characters) and why ("Inputs!C10: "abc" is not a number"), or the sheet or
// name that is missing ("No cell or name Nseg on sheet Inputs").
void ReadWorksheet(casemodel::Program& program, const std::string& sheetName,
                   GroupedText grouped = GroupedText::Decimal);

// Read > Spreadsheet's read: opens the workbook at path in a spreadsheet application of
// its own, so the main link's workbooks stay as they are, and reads its "Inputs" sheet.
// False when the workbook could not be opened, with cause saying why ("No such file",
// "Not a workbook file (no zip archive)"); a failure of the sheet itself is the reader's
// to report (errorFlag set, WorksheetReadError shown).
bool ReadInputWorkbook(casemodel::Program& program, const std::string& path, std::string& cause);

}  // namespace workbook
