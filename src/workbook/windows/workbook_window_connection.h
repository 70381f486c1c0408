#pragma once
// The workbook window over the program's output workbook: shown and raised where a
// delivery, the destination switch or Save Output asks the host for it, and following
// the output workbook whenever it is rebuilt, emptied, renamed or closed while open.

#include "case/program.h"

namespace ui {
class QtHost;
class WorkbookWindow;
}  // namespace ui

namespace workbook {

// Sets the host's two workbook-window callbacks; they do nothing once window is gone.
void ConnectWorkbookWindow(casemodel::Program& program, ui::QtHost& host, ui::WorkbookWindow& window);

}  // namespace workbook
