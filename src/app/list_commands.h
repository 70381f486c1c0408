#pragma once
// The List menu's listing commands, each with its guard: List > Inputs rebuilds the
// output workbook and needs no run, Segment Network needs no run and keeps the output
// workbook, and every result listing passes StatList first.

#include <string>

#include "case/program.h"

namespace app {

// Whether the menu item names a listing command of this program.
bool IsListCommand(const std::string& itemName);

// Runs the listing command of the menu item and delivers its sheet.
void RunListCommand(casemodel::Program& program, const std::string& itemName);

}  // namespace app
