#pragma once
// The output destination (model option 12) and the output workbook's two buttons, as
// far as they need no window: which controls show, and saving the output workbook.

#include <string>

#include "case/program.h"

namespace workbook {

// The output workbook's name and its two buttons show only for the workbook destination.
bool ShowsOutputWorkbookControls(int destination);

// The name Save Output proposes, and the path it saves to: ".xlsx" added when missing.
std::string OutputWorkbookFileName(const std::string& chosen);

// Saves the output workbook as path (through a temporary file) after activating its
// first sheet; from then on it carries the new name. On failure shows
// "File Not Saved: " & path, with a line naming the cause where one is known, and keeps
// its former name. False on failure. A file at path is replaced without a question:
// the caller asks.
bool SaveOutputWorkbook(casemodel::Program& program, const std::string& path);

}  // namespace workbook
