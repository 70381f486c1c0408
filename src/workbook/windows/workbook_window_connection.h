#pragma once
// The workbook window over the program's output workbook: shown and raised where a
// delivery, the destination switch or Save Output asks the host for it, and following
// the output workbook whenever it is rebuilt, emptied, renamed or closed while open.

#include <QPointer>

#include "case/program.h"
#include "ui/workbook_window.h"

namespace workbook {

// The host's two workbook-window calls, as the main window makes them; they do nothing
// once the window is gone.
class WorkbookWindowConnection {
 public:
  WorkbookWindowConnection(casemodel::Program& program, ui::WorkbookWindow& window)
      : program_(program), window_(&window) {}
  // Shows and raises the window over the output workbook.
  void Show();
  // An open window shows the output workbook as it is now.
  void Follow();

 private:
  casemodel::Program& program_;
  QPointer<ui::WorkbookWindow> window_;
};

}  // namespace workbook
