// The workbook window over real listings of the default case, delivered as the List
// menu delivers them.

#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTableView>

#include <string>

#include "grab.h"
#include "listing_fixture.h"
#include "listings/case_data.h"
#include "listings/hydraulics.h"
#include "recording_launcher.h"
#include "scripted_prompts.h"
#include "test_program.h"
#include "ui/qt_host.h"
#include "ui/sheet_cell_delegate.h"
#include "ui/workbook_window.h"
#include "workbook/delivery.h"
#include "workbook/link.h"
#include "workbook/windows/workbook_window_connection.h"

namespace {

// Whether some text of the sheet is wider than its cell and runs on past it.
int TextsRunningOn(QTableView& view) {
  // No SheetCellDelegate gives -1, which also fails the caller's check for more than 0.
  auto* delegate = dynamic_cast<ui::SheetCellDelegate*>(view.itemDelegate());
  if (delegate == nullptr) return -1;
  int running = 0;
  for (int row = 0; row < view.model()->rowCount(); ++row) {
    for (int column = 0; column < view.model()->columnCount(); ++column) {
      const QModelIndex cell = view.model()->index(row, column);
      // A cell counts when the delegate's text run is wider than the cell's rectangle in the view.
      if (delegate->textRun(cell).width() > view.visualRect(cell).width()) ++running;
    }
  }
  return running;
}

// Builds a Qt host and a workbook window, joins them through a connection, and routes the host's
// window callbacks into that connection as the main window would.
TEST(WorkbookWindowListing, TheCaseDataAndHydraulicsListingsReadWhole) {
  testsupport::TestProgram tp;
  ui::ScriptedPrompts prompts;
  ui::test::RecordingLauncher launcher;
  ui::QtHost host{prompts, launcher};
  ui::WorkbookWindow window;
  tp->host = &host;
  workbook::WorkbookWindowConnection connection(*tp, window);
  // An unnamed HostWindow: showing the workbook window and a changed output workbook are forwarded
  // to Show and Follow.
  struct : ui::HostWindow {
    workbook::WorkbookWindowConnection* connection;
    void ShowWorkbookWindow() override { connection->Show(); }
    void OutputWorkbookChanged() override { connection->Follow(); }
  } mainWindow;
  // The struct has no constructor, so the connection is set after it is made and before the host
  // is given the window.
  mainWindow.connection = &connection;
  host.SetWindow(&mainWindow);
  listingtest::RunDefaultOverInstalledTemplate(*tp);
  ASSERT_EQ(tp->resultsValid, 1);
  // With the workbook destination, each delivery lands in the output workbook and so in the
  // window.
  tp->caseData.modelOptions[casemodel::OutputDestinationOption] = casemodel::ExcelWorkbook;

  ASSERT_TRUE(listings::ListCaseData(*tp));
  // Each listing is built and then delivered; two tabs result, and the last one delivered is
  // current.
  workbook::DeliverListing(*tp, "Case Data", 0);
  ASSERT_TRUE(listings::ListHydraulics(*tp));
  workbook::DeliverListing(*tp, "Hydraulics", 0);
  ASSERT_TRUE(window.isVisible());
  auto* tabs = window.findChild<QTabWidget*>("sheetTabs");
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Hydraulics");
  for (int tab = 0; tab < tabs->count(); ++tab) {
    auto* view = qobject_cast<QTableView*>(tabs->widget(tab));
    ASSERT_NE(view, nullptr);
    SCOPED_TRACE(tabs->tabText(tab).toStdString());
    // The headings and names wider than their columns run on instead of being cut.
    EXPECT_GT(TextsRunningOn(*view), 0);
  }
  // Resized before the grab so that the saved image always has the same size.
  window.resize(900, 560);
  ui::test::Grab(window, "workbook_window_listing");
}

}  // namespace
