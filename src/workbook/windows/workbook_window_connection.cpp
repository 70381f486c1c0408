#include "workbook/windows/workbook_window_connection.h"

#include <QPointer>

#include "ui/qt_host.h"
#include "ui/workbook_window.h"
#include "workbook/link.h"

namespace workbook {

void ConnectWorkbookWindow(casemodel::Program& program, ui::QtHost& host, ui::WorkbookWindow& window) {
  QPointer<ui::WorkbookWindow> shown(&window);
  host.showWorkbookWindow = [&program, shown] {
    if (shown) shown->showWorkbook(OutputWorkbook(program));
  };
  host.outputWorkbookChanged = [&program, shown] {
    if (shown) shown->followWorkbook(OutputWorkbook(program));
  };
}

}  // namespace workbook
