#include "workbook/windows/workbook_window_connection.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "grab.h"
#include "recording_launcher.h"
#include "scripted_prompts.h"
#include "temporary_folder.h"
#include "test_program.h"
#include "ui/qt_host.h"
#include "ui/workbook_window.h"
#include "workbook/delivery.h"
#include "workbook/link.h"
#include "workbook/output_destination.h"
#include "workbook/windows/output_destination_group.h"

using namespace workbook;
using casemodel::ExcelWorkbook;
using casemodel::TextWindow;

namespace {

using Names = std::vector<std::string>;

// The program's host, the workbook window and the main window's destination group, put
// together as the main window does, over the installed template.
struct ViewedProgram : ui::HostWindow {
  testsupport::TemporaryFolder folder;
  testsupport::TestProgram tp;
  ui::ScriptedPrompts prompts;
  ui::test::RecordingLauncher launcher;
  ui::QtHost host{prompts, launcher};
  ui::WorkbookWindow window;
  WorkbookWindowConnection connection{*tp, window};
  OutputDestinationGroup group{*tp, prompts};
  std::vector<std::string> textWindows;

  ViewedProgram() {
    tp->host = &host;
    tp->run.rootDirectory = std::string(LIMNOVA_PROGRAM_DIR) + "/";
    tp->caseData.title = "North Basin";
    tp->resultsValid = 1;
    host.SetWindow(this);
    CreateExcel(*tp);
    LoadExcel(*tp);
    group.FillList();
  }
  // The main window's refresh: the link, and an empty output while no run is valid.
  void FormUpdate() override {
    LoadExcel(*tp);
    if (tp->resultsValid == 0) EmptyOutputWorkbook(*tp);
  }
  void ShowTextWindow(const casemodel::TextWindowPage& page) override { textWindows.push_back(page.caption); }
  void ShowWorkbookWindow() override { connection.Show(); }
  void OutputWorkbookChanged() override { connection.Follow(); }

  // A listing as every command makes one, delivered by the destination.
  void List(const std::string& sheetName, int destination) {
    tp->caseData.modelOptions[casemodel::OutputDestinationOption] = static_cast<casemodel::Int>(destination);
    ASSERT_TRUE(StartSheet(*tp, sheetName));
    Link(*tp).currentSheet->Range("A4").SetValue(sheetName + " rows");
    DeliverListing(*tp, sheetName, 0);
  }
  // A result listing: the output workbook is rebuilt first.
  void RebuildAndList(const std::string& sheetName, int destination) {
    workbook::ClearOutput(*tp);
    List(sheetName, destination);
  }

  QTabWidget* Tabs() { return window.findChild<QTabWidget*>("sheetTabs"); }
  Names TabNames() {
    Names names;
    for (int i = 0; i < Tabs()->count(); ++i) names.push_back(Tabs()->tabText(i).toStdString());
    return names;
  }
  std::string Cell(int tab, int row, int column) {
    auto* view = qobject_cast<QTableView*>(Tabs()->widget(tab));
    return view ? view->model()->index(row, column).data().toString().toStdString() : std::string("(no view)");
  }
};

}  // namespace

// While the window is open it shows the output workbook as it is: after Clear Output,
// after a listing that rebuilt the workbook, after the emptying of a stale one, after
// Save Output's new name, and once the workbook is closed.
TEST(WorkbookWindowConnection, TheOpenWindowFollowsTheOutputWorkbook) {
  ViewedProgram p;
  p.List("Hydraulics", ExcelWorkbook);
  p.List("Diagnostics", ExcelWorkbook);
  ASSERT_TRUE(p.window.isVisible());
  EXPECT_EQ(p.TabNames(), (Names{"Diagnostics", "Hydraulics"}));
  EXPECT_EQ(p.Cell(1, 3, 0), "Hydraulics rows");

  QTest::mouseClick(p.group.findChild<QPushButton*>("btnClearOutput"), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return p.TabNames() == (Names{"Sheet1"}); }));
  EXPECT_EQ(p.TabNames(), (Names{"Sheet1"}));
  EXPECT_EQ(p.Cell(0, 0, 0), "");
  EXPECT_EQ(p.window.windowTitle().toStdString(), OutputWorkbookName);

  // Listings for the text window still land in the output workbook, which the open
  // window shows, though it is not brought up for them.
  p.RebuildAndList("Verify", TextWindow);
  EXPECT_EQ(p.textWindows, (Names{"verify"}));  // the template sheet's own name
  EXPECT_TRUE(QTest::qWaitFor([&] { return p.TabNames() == (Names{"Verify", "Sheet1"}); }));
  EXPECT_EQ(p.TabNames(), (Names{"Verify", "Sheet1"}));
  EXPECT_EQ(p.Cell(0, 0, 0), "North Basin");
  EXPECT_EQ(p.Cell(0, 3, 0), "Verify rows");
  ui::test::Grab(p.window, "workbook_window_followed");

  // The results went stale: the refresh empties the workbook.
  p.tp->resultsValid = 0;
  p.host.FormUpdate();
  EXPECT_TRUE(QTest::qWaitFor([&] { return p.TabNames() == (Names{"Sheet1"}); }));
  EXPECT_EQ(p.TabNames(), (Names{"Sheet1"}));
  EXPECT_EQ(p.Cell(0, 0, 0), "");

  p.tp->resultsValid = 1;
  p.List("Profiles", TextWindow);
  const std::string saved = p.folder.path() + "/north.xlsx";
  ASSERT_TRUE(SaveOutputWorkbook(*p.tp, saved));
  EXPECT_TRUE(QTest::qWaitFor([&] { return p.window.windowTitle().toStdString() == std::string("north.xlsx"); }));
  EXPECT_EQ(p.TabNames(), (Names{"Profiles", "Sheet1"}));

  CloseExcel(*p.tp);
  EXPECT_TRUE(QTest::qWaitFor([&] { return p.Tabs()->count() == 0; }));
}

// Only a delivery or a command shows the window: news of the workbook leave a closed
// window closed, and its next showing has the workbook as it is then.
TEST(WorkbookWindowConnection, AClosedWindowStaysClosedUntilADeliveryShowsIt) {
  ViewedProgram p;
  p.List("Hydraulics", ExcelWorkbook);
  ASSERT_TRUE(p.window.isVisible());
  p.window.close();
  p.RebuildAndList("Diagnostics", TextWindow);
  ClearOutput(*p.tp);
  QTest::qWait(0);
  QCoreApplication::processEvents();
  EXPECT_TRUE(p.window.isHidden());

  p.List("Segment Network", ExcelWorkbook);
  EXPECT_TRUE(p.window.isVisible());
  EXPECT_EQ(p.TabNames(), (Names{"Segment Network", "Sheet1"}));
}
