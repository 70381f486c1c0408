/*
 * Both calls fetch the output workbook anew; the QPointer goes null once the window is destroyed,
 * which skips them.
 */
#include "workbook/windows/workbook_window_connection.h"

#include "workbook/link.h"

namespace workbook {

void WorkbookWindowConnection::Show() {
  if (window_) window_->showWorkbook(OutputWorkbook(program_));
}

void WorkbookWindowConnection::Follow() {
  if (window_) window_->followWorkbook(OutputWorkbook(program_));
}

}  // namespace workbook
