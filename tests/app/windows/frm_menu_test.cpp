#include "app/windows/frm_menu.h"
#include "app/windows/program_windows.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <set>

#include "app/main_window_logic.h"
#include "app/menu_registry.h"
#include "case/case_file.h"
#include "case/program.h"
#include "engine/run_driver.h"
#include "grab.h"
#include "locale_scope.h"
#include "recording_launcher.h"
#include "scripted_prompts.h"
#include "temporary_folder.h"
#include "test_program.h"
#include "toolbar_test.h"
#include "ui/help_context.h"
#include "ui/help_facility.h"
#include "ui/help_window.h"
#include "ui/qt_host.h"
#include "ui/workbook_window.h"
#include "workbook/delivery.h"
#include "workbook/input_worksheet.h"
#include "workbook/link.h"

using app::frmMenu;

namespace {

// The title-bar buttons a window asks the window manager for.
struct TitleButtons {
  bool minimise;
  bool maximise;
  bool close;
  bool operator==(const TitleButtons&) const = default;
};
TitleButtons ButtonsOf(const QWidget& window) {
  const Qt::WindowFlags flags = window.windowFlags();
  return {flags.testFlag(Qt::WindowMinimizeButtonHint), flags.testFlag(Qt::WindowMaximizeButtonHint),
          flags.testFlag(Qt::WindowCloseButtonHint)};
}
constexpr TitleButtons CloseOnly{false, false, true};

namespace fs = std::filesystem;

const std::string Folder = LIMNOVA_PROGRAM_DIR;

// The program as main puts it together, with scripted prompts.
struct RunningProgram {
  testsupport::TemporaryFolder temp;
  casemodel::Program program;
  ui::ScriptedPrompts prompts;
  ui::test::RecordingLauncher launcher;
  ui::QtHost host{prompts, launcher};
  ui::HelpFacility help{prompts};
  std::unique_ptr<app::ProgramWindows> windows;
  frmMenu* menu = nullptr;

  RunningProgram() {
    program.host = &host;
    program.run.tempDirectory = temp.path() + "/run/";
    fs::create_directory(program.run.tempDirectory);
    program.run.stateDirectory = temp.path() + "/";
    windows = std::make_unique<app::ProgramWindows>(program, prompts, help, launcher, host);
    menu = &windows->Menu();
  }
  ui::WorkbookWindow& WorkbookWindow() { return windows->Workbook(); }
  // A normal start: the splash first, closed with OK.
  bool Start(const std::string& commandLine = "") {
    if (commandLine.empty()) {
      prompts.ExpectModal("Program Information", [](QDialog& about) {
        ui::test::Grab(about, "frmAbout");
        about.findChild<QPushButton*>("cmdOK")->click();
        return about.result();
      });
    }
    const bool started = menu->Load(commandLine, Folder);
    prompts.Verify();
    if (started) menu->show();
    return started;
  }
  QAction* Action(const char* name) { return menu->Action(name); }
  QString Summary() { return menu->findChild<QPlainTextEdit*>("txtReport")->toPlainText(); }
  QString Status() { return menu->findChild<QLabel*>("lblStatus")->text(); }
};

}  // namespace

TEST(frmMenu, StartsOnTheDefaultCaseWithItsPredictions) {
  RunningProgram p;
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(p.menu->windowTitle(), "Limnova Version 6.20 (03/06/2014)");
  EXPECT_EQ(p.Status(), "Ready");
  EXPECT_TRUE(p.Summary().startsWith("File: Default.lvc\nTitle: "));
  EXPECT_TRUE(p.Summary().contains("Predicted Area-Weighted Means:"));
  EXPECT_TRUE(p.Summary().contains("---Total P(ppb) = "));
  EXPECT_EQ(p.menu->findChild<QComboBox*>("cmbUserMode")->currentText(), "Advanced Mode");
  EXPECT_TRUE(p.Action("mnuUser1")->isChecked());
  EXPECT_TRUE(p.Action("mnuwarnings0")->isChecked());
  EXPECT_TRUE(p.menu->findChild<QPushButton*>("btnErrorMessages")->isHidden());
  EXPECT_TRUE(p.menu->findChild<QPushButton*>("ContinueBtn")->isHidden());
  EXPECT_EQ(p.menu->findChild<QComboBox*>("cmbOutputDest")->currentIndex(),
            p.program.caseData.modelOptions[casemodel::OutputDestinationOption]);
  EXPECT_FALSE(p.menu->findChild<QLabel*>("VersionofExcel")->text().isEmpty());
  EXPECT_FALSE(p.Action("mnuVerify")->isVisible());
  // A fixed size: minimise and close, no maximise.
  EXPECT_EQ(ButtonsOf(*p.menu), (TitleButtons{true, false, true}));
  EXPECT_EQ(p.menu->minimumSize(), p.menu->maximumSize());
  ui::test::Grab(*p.menu, "frmMenu");
}

TEST(frmMenu, TheCommandLineNamesTheCaseAndTheCaption) {
  RunningProgram p;
  ASSERT_TRUE(p.Start(Folder + "/Default.lvc"));
  EXPECT_EQ(p.menu->windowTitle(), "Limnova Version 6.20 (03/06/2014) (VORDA Mode)");
  EXPECT_EQ(p.program.run.caseFile, Folder + "/Default.lvc");
}

TEST(frmMenu, UserModeFollowsTheMenuAndTheList) {
  RunningProgram p;
  ASSERT_TRUE(p.Start());
  p.Action("mnuUser0")->trigger();
  EXPECT_EQ(p.menu->findChild<QComboBox*>("cmbUserMode")->currentText(), "Standard Mode");
  EXPECT_TRUE(p.Action("mnuUser0")->isChecked());
  EXPECT_FALSE(p.Action("mnuUser1")->isChecked());
  EXPECT_EQ(p.program.run.standardMode, 1);
  for (const app::MenuEntry& entry : app::MenuTree()) {
    if (entry.advanced) {
      EXPECT_FALSE(p.Action(entry.name.c_str())->isEnabled()) << entry.name;
    }
  }
  EXPECT_TRUE(p.Action("mnuRunModel")->isEnabled());
  p.menu->findChild<QComboBox*>("cmbUserMode")->setCurrentIndex(1);
  EXPECT_TRUE(p.Action("mnuUser1")->isChecked());
  EXPECT_EQ(p.program.run.standardMode, 0);
}

TEST(frmMenu, ErrorsShowInTheTextWindowAndTheWarningsSwitch) {
  RunningProgram p;
  ASSERT_TRUE(p.Start());
  p.program.caseData.segments[1].surfaceArea = 0;
  // The boxes such a run shows, from the same case run without windows.
  testsupport::TestProgram dry;
  casemodel::readlvc(*dry, Folder + "/Default.lvc");
  dry->caseData.segments[1].surfaceArea = 0;
  dry->log.showWarnings = 1;
  dry.host.Clear();
  engine::CalCon(*dry);
  ASSERT_FALSE(dry.host.boxes.empty());

  for (const std::string& box : dry.host.boxes) p.prompts.ExpectMessage(box);
  p.prompts.ExpectModal("Error Messages", [](QDialog& box) {
    EXPECT_EQ(ButtonsOf(box), CloseOnly);
    ui::test::Grab(box, "error_messages");
    return 1;
  });
  QTest::mouseClick(p.menu->findChild<QPushButton*>("btnRun"), Qt::LeftButton);
  p.prompts.Verify();
  EXPECT_EQ(p.Status(), "Errors");
  EXPECT_FALSE(p.menu->findChild<QPushButton*>("btnErrorMessages")->isHidden());
  EXPECT_TRUE(p.Summary().contains(QString("Error Messages: %1").arg(p.program.log.messageCount)));
  EXPECT_FALSE(p.Summary().contains("Predicted"));

  // Without warnings the run shows its fatal boxes but no message list by itself.
  p.Action("mnuwarnings1")->trigger();
  EXPECT_TRUE(p.Action("mnuwarnings1")->isChecked());
  EXPECT_FALSE(p.Action("mnuwarnings0")->isChecked());
  dry->log.showWarnings = 0;
  dry.host.Clear();
  engine::CalCon(*dry);
  for (const std::string& box : dry.host.boxes) p.prompts.ExpectMessage(box);
  p.Action("mnuRunModel")->trigger();
  p.prompts.Verify();
  p.prompts.ExpectModal("Error Messages", [](QDialog&) { return 1; });
  QTest::mouseClick(p.menu->findChild<QPushButton*>("btnErrorMessages"), Qt::LeftButton);
  p.prompts.Verify();
  EXPECT_EQ(p.program.run.helpTopic, 196);

  // A clean run hides the Errors button again.
  p.program.caseData.segments[1].surfaceArea = 1.6f;
  p.Action("mnuRunModel")->trigger();
  EXPECT_TRUE(p.menu->findChild<QPushButton*>("btnErrorMessages")->isHidden());
  EXPECT_EQ(p.Status(), "Ready");
}

TEST(frmMenu, QuitAsksAndTheCloseBoxDoesNot) {
  {
    RunningProgram p;
    ASSERT_TRUE(p.Start());
    p.prompts.ExpectMessage("Quit?", ui::Answer::No);
    p.Action("mnuQuit")->trigger();
    p.prompts.Verify();
    EXPECT_TRUE(p.menu->isVisible());
    EXPECT_TRUE(workbook::Link(p.program).EXCEL());

    p.prompts.ExpectMessage("Quit?", ui::Answer::Yes);
    p.Action("mnuQuit")->trigger();
    p.prompts.Verify();
    EXPECT_FALSE(p.menu->isVisible());
    EXPECT_FALSE(workbook::Link(p.program).EXCEL());
    EXPECT_FALSE(fs::exists(p.temp.path() + "/run"));
  }
  {
    RunningProgram p;
    ASSERT_TRUE(p.Start());
    // While a worksheet edit waits for Continue, neither closes the window.
    p.program.run.editPending = 1;
    const std::string refusal = app::WorksheetEditCloseRefusal;
    p.prompts.ExpectMessage(refusal);
    EXPECT_FALSE(p.menu->close());
    p.prompts.ExpectMessage("Quit?", ui::Answer::Yes).ExpectMessage(refusal);
    p.Action("mnuQuit")->trigger();
    p.prompts.Verify();
    EXPECT_TRUE(p.menu->isVisible());
    EXPECT_TRUE(workbook::Link(p.program).EXCEL());
    p.program.run.editPending = 0;
    EXPECT_TRUE(p.menu->close());
    EXPECT_FALSE(workbook::Link(p.program).EXCEL());
  }
}

TEST(frmMenu, AboutBoxAndHelp) {
  RunningProgram p;
  ASSERT_TRUE(p.Start());
  p.prompts.ExpectModal("Program Information", [](QDialog& about) {
    EXPECT_EQ(about.findChild<QLabel*>("lblTitle0")->text(), "Limnova for Windows Version 6.20 (03/06/2014)");
    EXPECT_EQ(ButtonsOf(about), CloseOnly);
    about.findChild<QPushButton*>("Command2")->click();
    QTest::keyClick(&about, Qt::Key_Escape);
    return about.result();
  });
  p.Action("mnuAbout")->trigger();
  p.prompts.Verify();
  ASSERT_TRUE(p.help.Window());
  EXPECT_TRUE(p.help.Window()->page().toLocalFile().endsWith("/31.htm"));
  p.Action("mnuHelpContents")->trigger();
  EXPECT_TRUE(p.help.Window()->page().toLocalFile().endsWith("/contents.htm"));
}

// Topic 196 starts with the error messages; F1 on the user-mode items opens it with its
// User mode section in view, while the error list's Help opens it at the top.
TEST(frmMenu, F1OnTheUserModeItemsOpensTheirSectionOfTheirTopic) {
  RunningProgram p;
  ASSERT_TRUE(p.Start());
  ui::HelpKeyFilter filter(p.help);
  qApp->installEventFilter(&filter);
  // Whether the heading is wholly in the browser's view; the page's top is at 0.
  const auto inView = [&p](const QString& heading, int* scrolled) {
    auto* browser = p.help.Window()->findChild<QTextBrowser*>("helpBrowser");
    *scrolled = browser->verticalScrollBar()->value();
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
      if (block.text() != heading) continue;
      const QRectF place = browser->document()->documentLayout()->blockBoundingRect(block);
      return place.top() >= *scrolled && place.bottom() <= *scrolled + browser->viewport()->height();
    }
    return false;
  };
  struct Case {
    const char* menu;         // the popped-up menu
    const char* highlighted;  // its highlighted item; none: the menu's own topic
  };
  for (const Case& c : {Case{"mnuOptions", "mnuUserMode"}, Case{"mnuUserMode", "mnuUser0"},
                        Case{"mnuUserMode", "mnuUser1"}, Case{"mnuUserMode", nullptr}}) {
    SCOPED_TRACE(c.highlighted ? c.highlighted : "none");
    QMenu* menu = p.Action(c.menu)->menu();
    ASSERT_NE(menu, nullptr);
    menu->popup(p.menu->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    if (c.highlighted) menu->setActiveAction(p.Action(c.highlighted));
    ASSERT_EQ(menu->activeAction(), c.highlighted ? p.Action(c.highlighted) : nullptr);
    QTest::keyClick(menu, Qt::Key_F1);
    menu->close();
    ASSERT_NE(p.help.Window(), nullptr);
    EXPECT_TRUE(p.help.Window()->page().toLocalFile().endsWith("/196.htm"));
    EXPECT_EQ(p.help.Window()->page().fragment().toStdString(), "usermode");
    int scrolled = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return inView("User mode", &scrolled) && scrolled > 0; })) << scrolled;
    p.help.HHClose();
  }

  p.help.ShowHelp(196);
  EXPECT_TRUE(p.help.Window()->page().fragment().isEmpty());
  int scrolled = -1;
  EXPECT_TRUE(inView("Error messages", &scrolled));
  EXPECT_EQ(scrolled, 0);
  EXPECT_FALSE(inView("User mode", &scrolled));
}

TEST(frmMenu, TheWorksheetEditWaitsForContinueAndKeepsOrDropsTheEdits) {
  RunningProgram p;
  ASSERT_TRUE(p.Start());
  const std::string title = p.program.caseData.title;
  auto edit = [&](const std::string& newTitle, ui::Answer keep, bool first) {
    if (first) p.prompts.ExpectMessage(app::WorksheetEditInstructions);
    p.Action("mnuWorksheet")->trigger();
    p.prompts.Verify();
    ASSERT_EQ(p.program.run.editPending, 1);
    EXPECT_EQ(p.Status(), "Edit Worksheet");
    EXPECT_FALSE(p.menu->findChild<QPushButton*>("ContinueBtn")->isHidden());
    // Every command that changes the case or the output waits; help and errors do not.
    for (const char* guarded : {"mnuWorksheet", "mnuRunModel", "mnuListInputs", "mnuNew"}) {
      EXPECT_FALSE(p.Action(guarded)->isEnabled()) << guarded;
    }
    EXPECT_TRUE(p.Action("mnuErrorMessages")->isEnabled());
    EXPECT_TRUE(p.Action("mnuHelpContents")->isEnabled());
    EXPECT_FALSE(p.menu->findChild<QPushButton*>("btnRun")->isEnabled());
    ASSERT_TRUE(p.WorkbookWindow().isVisible());
    auto copy = workbook::OutputWorkbook(p.program)->Sheet(1);
    EXPECT_EQ(copy->Name(), "Inputs");
    if (first) ui::test::Grab(p.WorkbookWindow(), "workbook_window_worksheet_edit");
    copy->Range("title").SetValue(newTitle);

    p.prompts.ExpectMessage("Keep Edits ?", keep);
    QTest::mouseClick(p.menu->findChild<QPushButton*>("ContinueBtn"), Qt::LeftButton);
    p.prompts.Verify();
    EXPECT_EQ(p.program.run.editPending, 0);
    EXPECT_TRUE(p.menu->findChild<QPushButton*>("ContinueBtn")->isHidden());
    EXPECT_FALSE(workbook::OutputWorkbook(p.program)->FindSheet("Inputs"));
    EXPECT_TRUE(p.Action("mnuWorksheet")->isEnabled());
    EXPECT_EQ(p.Status(), "Ready");
  };
  edit("Dropped Title", ui::Answer::No, true);
  EXPECT_EQ(p.program.caseData.title, title);
  EXPECT_EQ(p.program.resultsValid, 1);

  edit("Kept Title", ui::Answer::Yes, false);  // the instructions come once a run
  EXPECT_EQ(p.program.caseData.title, "Kept Title");
  EXPECT_EQ(p.program.resultsValid, 0);
  EXPECT_EQ(p.program.run.caseFile, Folder + "/Default.lvc");
  EXPECT_TRUE(p.Summary().contains("Title: Kept Title"));

  // A click on the window's surface with nothing pending does nothing.
  QTest::mouseClick(p.menu->centralWidget(), Qt::LeftButton);
  p.prompts.Verify();
}

// A number typed into the worksheet as into every box of the program, with the locale's
// decimal mark or with ".", reaches the case; the cell shows the case's number with the
// locale's mark.
TEST(frmMenu, AWorksheetEditTakesANumberTypedWithTheLocalesDecimalMark) {
  struct Case {
    QLocale locale;
    const char* shown;  // the precipitation of the default case
    const char* typed;
    const char* after;  // the cell then
  };
  const QLocale german(QLocale::German, QLocale::Germany);
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  const std::vector<Case> cases = {
      {german, "0,95", "1,25", "1,25"},
      {german, "0,95", "1.25", "1,25"},
      {english, "0.95", "1.25", "1.25"},
  };
  const testsupport::LocaleScope scope;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString() + " " + c.typed);
    QLocale::setDefault(c.locale);
    RunningProgram p;
    ASSERT_TRUE(p.Start());
    p.prompts.ExpectMessage(app::WorksheetEditInstructions);
    p.Action("mnuWorksheet")->trigger();
    p.prompts.Verify();
    auto* tabs = p.WorkbookWindow().findChild<QTabWidget*>("sheetTabs");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->tabText(0), "Inputs");
    auto* view = qobject_cast<QTableView*>(tabs->widget(0));
    ASSERT_NE(view, nullptr);
    const QModelIndex precipitation = view->model()->index(9, 2);  // C10
    EXPECT_EQ(precipitation.data().toString().toStdString(), c.shown);

    view->setCurrentIndex(precipitation);
    view->edit(precipitation);
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, c.typed);
    QSignalSpy committed(view->model(), &QAbstractItemModel::dataChanged);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(committed.count() > 0 || committed.wait());
    EXPECT_EQ(workbook::OutputWorkbook(p.program)->Sheet(1)->Range("C10").Value(), sheets::CellValue(1.25));
    EXPECT_EQ(precipitation.data().toString().toStdString(), c.after);

    p.prompts.ExpectMessage("Keep Edits ?", ui::Answer::Yes);
    QTest::mouseClick(p.menu->findChild<QPushButton*>("ContinueBtn"), Qt::LeftButton);
    p.prompts.Verify();
    EXPECT_EQ(p.program.caseData.globalInputs[casemodel::PrecipitationDepth].mean, 1.25f);
    EXPECT_EQ(p.Status(), "Ready");
  }
}

// The "Inputs" copy of a worksheet edit as the workbook window shows it, typed into as a
// user types: the cell's editor opened, the text typed, Return.
struct EditedCopy {
  RunningProgram& p;
  QTableView* view = nullptr;

  explicit EditedCopy(RunningProgram& program) : p(program) {
    auto* tabs = p.WorkbookWindow().findChild<QTabWidget*>("sheetTabs");
    if (tabs && tabs->count() > 0 && tabs->tabText(0) == "Inputs") view = qobject_cast<QTableView*>(tabs->widget(0));
  }
  QModelIndex At(int row, int column) const { return view->model()->index(row - 1, column - 1); }
  void Type(int row, int column, const QString& text) {
    const QModelIndex cell = At(row, column);
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QSignalSpy committed(view->model(), &QAbstractItemModel::dataChanged);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(committed.count() > 0 || committed.wait());
    // The closed editor goes on a later turn; the next cell's must not meet it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->viewport()->findChild<QLineEdit*>(); }));
  }
  sheets::CellValue Value(const char* address) const {
    return workbook::OutputWorkbook(p.program)->Sheet("Inputs")->Range(address).Value();
  }
};

// A cell that does not read leaves the edit pending: the box names the cell, the copy
// keeps every edit, Continue shows again, the case stays, the window refuses to close.
// Mended, the copy reads with every edit; dropped, it goes and the case stays.
TEST(frmMenu, AWorksheetEditSurvivesACellThatDoesNotRead) {
  struct Case {
    QLocale locale;
    const char* evaporation;  // typed into C11, a valid second edit
    float evaporationRead;
    ui::Answer second;  // the answer to "Keep Edits ?" once precipitation is mended
  };
  const QLocale german(QLocale::German, QLocale::Germany);
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  const std::vector<Case> cases = {
      {german, "1,5", 1.5f, ui::Answer::Yes},
      {english, "1.5", 1.5f, ui::Answer::Yes},
      {german, "1,5", 1.5f, ui::Answer::No},
      {english, "1.5", 1.5f, ui::Answer::No},
  };
  const std::string badCell = std::string(workbook::WorksheetReadError) + "\rInputs!C10: \"abc\" is not a number";
  const testsupport::LocaleScope scope;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString() + (c.second == ui::Answer::Yes ? ", mended" : ", dropped"));
    QLocale::setDefault(c.locale);
    RunningProgram p;
    ASSERT_TRUE(p.Start());
    const casemodel::CaseData before = p.program.caseData;
    const auto& globals = p.program.caseData.globalInputs;
    p.prompts.ExpectMessage(app::WorksheetEditInstructions);
    p.Action("mnuWorksheet")->trigger();
    p.prompts.Verify();
    EditedCopy copy(p);
    ASSERT_NE(copy.view, nullptr);
    copy.Type(10, 3, "abc");  // C10, the precipitation
    copy.Type(11, 3, c.evaporation);
    auto* continueBtn = p.menu->findChild<QPushButton*>("ContinueBtn");

    p.prompts.ExpectMessage("Keep Edits ?", ui::Answer::Yes);
    p.prompts.ExpectMessage(badCell);
    QTest::mouseClick(continueBtn, Qt::LeftButton);
    p.prompts.Verify();
    EXPECT_EQ(p.program.run.editPending, 1);
    EXPECT_FALSE(continueBtn->isHidden());
    EXPECT_EQ(p.Status(), "Edit Worksheet");
    EXPECT_FALSE(p.Action("mnuRunModel")->isEnabled());
    EXPECT_TRUE(p.program.caseData == before);
    EXPECT_EQ(copy.Value("C10"), sheets::CellValue(std::string("abc")));
    EXPECT_EQ(copy.Value("C11"), sheets::CellValue(1.5));
    EXPECT_TRUE(p.WorkbookWindow().isVisible());
    EXPECT_EQ(copy.At(10, 3).data().toString(), "abc");
    EXPECT_TRUE(copy.At(10, 3).flags() & Qt::ItemIsEditable);
    if (c.locale == german && c.second == ui::Answer::Yes) {
      ui::test::Grab(p.WorkbookWindow(), "workbook_window_worksheet_edit_bad_cell");
    }
    p.prompts.ExpectMessage(app::WorksheetEditCloseRefusal);
    p.menu->close();
    p.prompts.Verify();
    EXPECT_TRUE(p.menu->isVisible());

    if (c.second == ui::Answer::Yes) copy.Type(10, 3, c.locale == german ? "1,25" : "1.25");
    p.prompts.ExpectMessage("Keep Edits ?", c.second);
    QTest::mouseClick(continueBtn, Qt::LeftButton);
    p.prompts.Verify();
    EXPECT_EQ(p.program.run.editPending, 0);
    EXPECT_TRUE(continueBtn->isHidden());
    EXPECT_EQ(p.Status(), "Ready");
    EXPECT_FALSE(workbook::OutputWorkbook(p.program)->FindSheet("Inputs"));
    if (c.second == ui::Answer::Yes) {
      EXPECT_EQ(globals[casemodel::PrecipitationDepth].mean, 1.25f);
      EXPECT_EQ(globals[casemodel::EvaporationDepth].mean, c.evaporationRead);
      EXPECT_EQ(p.program.run.caseFile, Folder + "/Default.lvc");
    } else {
      EXPECT_TRUE(p.program.caseData == before);
    }
  }
}

// "1.000" typed where the locale groups thousands with "." is a thousand to the user, so
// the cell keeps the text and Continue names it; where it does not, it is 1.
TEST(frmMenu, AWorksheetEditNamesAThousandGroupedWithADot) {
  const testsupport::LocaleScope scope;
  for (const QLocale& locale :
       {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates)}) {
    const bool german = locale.language() == QLocale::German;
    SCOPED_TRACE(locale.name().toStdString());
    QLocale::setDefault(locale);
    RunningProgram p;
    ASSERT_TRUE(p.Start());
    const casemodel::CaseData before = p.program.caseData;
    p.prompts.ExpectMessage(app::WorksheetEditInstructions);
    p.Action("mnuWorksheet")->trigger();
    p.prompts.Verify();
    EditedCopy copy(p);
    ASSERT_NE(copy.view, nullptr);
    copy.Type(10, 3, "1.000");
    EXPECT_EQ(copy.At(10, 3).data().toString(), german ? "1.000" : "1");

    p.prompts.ExpectMessage("Keep Edits ?", ui::Answer::Yes);
    if (german)
      p.prompts.ExpectMessage(std::string(workbook::WorksheetReadError) + "\rInputs!C10: \"1.000\" is not a number");
    QTest::mouseClick(p.menu->findChild<QPushButton*>("ContinueBtn"), Qt::LeftButton);
    p.prompts.Verify();
    EXPECT_EQ(p.program.run.editPending, german ? 1 : 0);
    if (german) {
      EXPECT_TRUE(p.program.caseData == before);
      copy.Type(10, 3, "1000");
      p.prompts.ExpectMessage("Keep Edits ?", ui::Answer::Yes);
      QTest::mouseClick(p.menu->findChild<QPushButton*>("ContinueBtn"), Qt::LeftButton);
      p.prompts.Verify();
    }
    EXPECT_EQ(p.program.run.editPending, 0);
    EXPECT_EQ(p.program.caseData.globalInputs[casemodel::PrecipitationDepth].mean, german ? 1000.0f : 1.0f);
  }
}

TEST(frmMenu, TheEditorsAndStudiesOpenFromTheirMenuItems) {
  struct Case {
    const char* item;
    const char* title;
    bool validAfter;  // with a valid run before, the window closed unused
    bool closeOnly;   // the studies' windows, like the about box: neither minimise nor maximise
  };
  const std::vector<Case> cases = {
      {"mnuModels", "Select Models", false, false},  // invalid whatever the editor ends with
      {"mnuGlobals", "Edit Inputs Applying to All Segments", true, false},
      {"mnuCoefficients", "Edit Model Coefficients", true, false},
      {"mnuCalibration", "Calibration", true, true},
      {"mnuLoadResponse", "Load Response", true, true},
  };
  for (const Case& c : cases) {
    RunningProgram p;
    ASSERT_TRUE(p.Start());
    ASSERT_TRUE(p.Action(c.item)->isEnabled()) << c.item;
    p.prompts.ExpectModal(c.title, [&](QDialog& window) {
      if (c.closeOnly) {
        EXPECT_EQ(ButtonsOf(window), CloseOnly) << c.item;
      }
      return 0;
    });
    p.Action(c.item)->trigger();
    p.prompts.Verify();
    EXPECT_EQ(p.program.resultsValid != 0, c.validAfter) << c.item;
  }
  // Without a valid run the studies refuse before any window opens.
  RunningProgram p;
  ASSERT_TRUE(p.Start());
  p.program.resultsValid = 0;
  p.prompts.ExpectMessage("You Must Run the Model First");
  p.Action("mnuCalibration")->trigger();
  p.prompts.Verify();
}

// A load-response study that ends on a failed run says so in one box with the
// exclamation icon, the run's cause on its second line; the window's status says Errors. Closed, it leaves what a
// failed run leaves: no valid results, an empty output workbook and the status Errors.
TEST(frmMenu, AFailedLoadResponseStudyEndsAsAFailedRun) {
  RunningProgram p;
  ASSERT_TRUE(p.Start());
  const std::string box =
      "Load Response Not Completed: Run at Scale 1.1111112e+29 Failed\n"
      "Maximum Iterations Exceeded for Solution to Mass Balance, Variable = TOTAL P";
  p.prompts.ExpectModal("Load Response", [&](QDialog& window) {
    testsupport::TriggerButton(window, "Run");
    EXPECT_EQ(window.findChild<QLabel*>("lblStatus")->text(), "Ready");
    workbook::CopySheetToOutput(p.program, "load response");
    EXPECT_TRUE(workbook::OutputWorkbook(p.program)->FindSheet("load response"));
    window.findChild<QLineEdit*>("txtScale0")->setText("1e-30");
    window.findChild<QLineEdit*>("txtScale1")->setText("1e30");
    p.prompts.ExpectMessage(box);
    testsupport::TriggerButton(window, "Run");
    EXPECT_EQ(window.findChild<QLabel*>("lblStatus")->text(), "Errors");
    return 0;
  });
  p.Action("mnuLoadResponse")->trigger();
  p.prompts.Verify();
  const auto& said = p.prompts.Transcript();
  EXPECT_EQ(std::count(said.begin(), said.end(), "message [ok, exclamation, \"\"] " + box + " -> ok"), 1)
      << testing::PrintToString(said);
  EXPECT_EQ(p.program.resultsValid, 0);
  EXPECT_FALSE(workbook::OutputWorkbook(p.program)->FindSheet("load response"));
  EXPECT_EQ(p.Status(), "Errors");
}

// Run > Sensitivity Analysis whose grid point fails says so in one box with the
// exclamation icon, delivers nothing and leaves the status Errors. The chain case's
// phosphorus decays with its segment factors, and one of 1e38 fails once doubled.
TEST(frmMenu, AFailedSensitivityAnalysisSaysWhichGridPointFailed) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.File("sensitive.lvc");
  std::string text = testsupport::ReadBytes(std::string(LIMNOVA_TEST_DATA) + "/listings/chain.lvc");
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"\"PHOSPHORUS BALANCE\",1", "\"PHOSPHORUS BALANCE\",3"},
        {"\"PHOSPHORUS CALIBRATION\",0", "\"PHOSPHORUS CALIBRATION\",1"},
        {"\n2,\"TOTAL P MG/M3\",0,0,1,0", "\n2,\"TOTAL P MG/M3\",0,0,1e38,0"}}) {
    ASSERT_NE(text.find(from), std::string::npos) << from;
    text.replace(text.find(from), from.size(), to);
  }
  testsupport::WriteBytes(path, text);
  RunningProgram p;
  // The case's first warning, and its log, at the run of the start.
  p.prompts.ExpectMessage("Warning: No Flow for Trib 3");
  p.prompts.ExpectModal("Error Messages", [](QDialog&) { return 0; });
  ASSERT_TRUE(p.Start(path));
  ASSERT_EQ(p.program.resultsValid, 1);
  const std::string box =
      "Sensitivity Analysis Not Completed: Run for TOTAL P at Subst. Coef Multiplier 2, Disp. Coef Multiplier 0.25 "
      "Failed";
  p.prompts.ExpectMessage(box);
  p.Action("mnuSensitivity")->trigger();
  p.prompts.Verify();
  const auto& said = p.prompts.Transcript();
  EXPECT_EQ(std::count(said.begin(), said.end(), "message [ok, exclamation, \"\"] " + box + " -> ok"), 1)
      << testing::PrintToString(said);
  EXPECT_FALSE(workbook::OutputWorkbook(p.program)->FindSheet("Sensitivity"));
  EXPECT_EQ(p.Status(), "Errors");
}

// After a worksheet edit every item is as the menu and the user mode say, in either mode
// and whatever the answer to "Keep Edits ?": each item and every menu above it. The
// expected states are written out here, apart from the menu table.
TEST(frmMenu, EveryItemComesBackAfterAWorksheetEdit) {
  const std::set<std::string> advancedItems = {
      "mnuChannels",    "mnuCoefficients", "mnuWorksheet", "mnuSensitivity", "mnuLoadResponse",
      "mnuCalibration", "mnuSummary",      "mnuProfiles",  "mnuTTests",      "mnuCalibrationStats"};
  struct Row {
    bool standard;
    ui::Answer keep;
  };
  for (const Row& row : {Row{false, ui::Answer::Yes}, Row{false, ui::Answer::No}, Row{true, ui::Answer::Yes},
                         Row{true, ui::Answer::No}}) {
    SCOPED_TRACE(std::string(row.standard ? "Standard" : "Advanced") +
                 (row.keep == ui::Answer::Yes ? ", Yes" : ", No"));
    RunningProgram p;
    ASSERT_TRUE(p.Start());
    p.prompts.ExpectMessage(app::WorksheetEditInstructions);
    p.Action("mnuWorksheet")->trigger();
    ASSERT_EQ(p.program.run.editPending, 1);
    // The mode may be chosen while the edit waits; the list does it as the user would.
    p.menu->findChild<QComboBox*>("cmbUserMode")->setCurrentIndex(row.standard ? 0 : 1);
    p.prompts.ExpectMessage("Keep Edits ?", row.keep);
    QTest::mouseClick(p.menu->findChild<QPushButton*>("ContinueBtn"), Qt::LeftButton);
    p.prompts.Verify();
    ASSERT_EQ(p.program.run.editPending, 0);

    for (const app::MenuEntry& entry : app::MenuTree()) {
      SCOPED_TRACE(entry.name);
      QAction* action = p.Action(entry.name.c_str());
      ASSERT_TRUE(action);
      const bool never = entry.name == "mnuVerify" || entry.name == "mnuDebug";
      const bool expected = !never && !(row.standard && advancedItems.count(entry.name));
      EXPECT_EQ(action->isEnabled(), expected);
      EXPECT_EQ(action->isVisible(), entry.name != "mnuVerify");
      for (const app::MenuEntry* above = app::FindMenuEntry(entry.parent); above;
           above = app::FindMenuEntry(above->parent)) {
        EXPECT_TRUE(p.Action(above->name.c_str())->isEnabled()) << "above: " << above->name;
      }
    }
    EXPECT_TRUE(p.menu->findChild<QPushButton*>("btnRun")->isEnabled());
    EXPECT_TRUE(p.menu->findChild<QComboBox*>("cmbOutputDest")->isEnabled());

    // Case > Save is within reach through the keyboard: the default case asks first.
    p.prompts.ExpectMessage("THIS OVERWRITES THE DEFAULT CASE, PROCEED ANYWAY", ui::Answer::No);
    QMenu* caseMenu = p.menu->findChild<QMenu*>("mnuCase");
    ASSERT_TRUE(caseMenu);
    p.menu->menuBar()->setActiveAction(caseMenu->menuAction());
    QTRY_VERIFY(caseMenu->isVisible());
    QTest::keyClick(caseMenu, Qt::Key_S);
    p.prompts.Verify();
    EXPECT_EQ(p.Status(), "Saving File...");
  }
}

// main's own wiring and run: the event loop ends when the main window closes, by Quit or
// by its close box, with the workbook window open beside it.
TEST(frmMenu, TheProgramEndsWithItsMainWindowWhileTheWorkbookWindowIsOpen) {
  for (const bool byQuit : {true, false}) {
    SCOPED_TRACE(byQuit ? "Quit" : "close box");
    RunningProgram p;
    p.prompts.ExpectModal("Program Information", [](QDialog& about) {
      about.findChild<QPushButton*>("cmdOK")->click();
      return about.result();
    });
    bool workbookShown = false;
    QTimer::singleShot(0, p.menu, [&] {
      p.program.caseData.modelOptions[casemodel::OutputDestinationOption] = casemodel::ExcelWorkbook;
      p.Action("mnuListNetwork")->trigger();
      workbookShown = p.WorkbookWindow().isVisible();
      if (byQuit) {
        p.prompts.ExpectMessage("Quit?", ui::Answer::Yes);
        p.Action("mnuQuit")->trigger();
      } else {
        p.menu->close();
      }
    });
    // Only against a hang: a loop that does not end is stopped and fails the test.
    bool stopped = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
      stopped = true;
      QCoreApplication::exit(1);
    });
    guard.start(60000);
    const int status = app::RunProgram(*p.windows, p.program, "", Folder);
    guard.stop();
    p.prompts.Verify();
    EXPECT_TRUE(workbookShown);
    EXPECT_FALSE(stopped);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(p.menu->isVisible());
    EXPECT_FALSE(p.WorkbookWindow().isVisible());
    EXPECT_FALSE(workbook::Link(p.program).EXCEL());
  }
}

// A case read at start-up that lists into the workbook shows the workbook window before
// the main window is up: it waits for the main window and opens beside it.
TEST(frmMenu, TheWorkbookWindowOfACaseReadAtStartUpOpensBesideTheMainWindow) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.File("workbook.lvc");
  std::string text = testsupport::ReadBytes(Folder + "/Default.lvc");
  const std::string option = "12,\"OUTPUT DESTINATION\",0";
  ASSERT_NE(text.find(option), std::string::npos);
  text.replace(text.find(option), option.size(), "12,\"OUTPUT DESTINATION\",2");
  testsupport::WriteBytes(path, text);
  RunningProgram p;
  ASSERT_TRUE(p.Start(path));
  ASSERT_EQ(p.program.caseData.modelOptions[casemodel::OutputDestinationOption], casemodel::ExcelWorkbook);
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.WorkbookWindow().isVisible(); }));
  EXPECT_FALSE(p.WorkbookWindow().frameGeometry().intersects(p.menu->frameGeometry()));
}

// What brings a window to the front: raise() sends it a z-order change, activation a
// window-activate event. Offscreen windows have no stacking to look at.
class FrontCalls final : public QObject {
 public:
  explicit FrontCalls(QWidget& window) { window.installEventFilter(this); }
  int raised = 0;
  int activated = 0;
  int shown = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::ZOrderChange) ++raised;
    if (event->type() == QEvent::WindowActivate) ++activated;
    if (event->type() == QEvent::Show) ++shown;
    return false;
  }
};

// With the workbook destination the workbook window is open; an editor's commands may
// rebuild it (Undo rereads the case, List adds a sheet), but the editor stays in front:
// the workbook window is neither raised nor activated, and closed it comes up behind.
TEST(frmMenu, AnEditorsCommandsNeverRaiseTheWorkbookWindowOverIt) {
  RunningProgram p;
  ASSERT_TRUE(p.Start());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(p.menu));
  p.menu->findChild<QComboBox*>("cmbOutputDest")->setCurrentIndex(casemodel::ExcelWorkbook);
  ui::WorkbookWindow& workbookWindow = p.WorkbookWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&workbookWindow));
  auto* sheetTabs = workbookWindow.findChild<QTabWidget*>("sheetTabs");
  const std::string atOpening = casemodel::FormatCaseFile(p.program);

  p.prompts.ExpectModal("Edit Tributary Data", [&](QDialog& editor) {
    // As the program's own prompts run it: modal to the main window.
    editor.hide();
    editor.setWindowModality(Qt::WindowModal);
    editor.show();
    editor.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
    FrontCalls calls(workbookWindow);
    auto* totalP = editor.findChild<QLineEdit*>("txtText_3");
    const QString shown = totalP->text();
    totalP->setFocus();
    totalP->selectAll();
    QTest::keyClicks(totalP, "88.8");
    QTest::keyClick(totalP, Qt::Key_Tab);
    EXPECT_EQ(totalP->text(), "88.8");

    struct Command {
      const char* caption;
      const char* question;  // answered Yes; "" for none
    };
    const std::vector<Command> commands = {
        {"Undo", ""},
        {"List", ""},
        {"Add", "Add New Tributary ?"},
        {"Insert", "Insert New Tributary ?"},
        {"Delete", "Delete Tributary ???????? ?"},
        {"Clear", "Clear All Input Values for Selected Tributary?"},
        {"Undo", ""},
    };
    for (const Command& command : commands) {
      SCOPED_TRACE(command.caption);
      if (*command.question) p.prompts.ExpectMessage(command.question, ui::Answer::Yes);
      testsupport::ClickButton(editor, command.caption);
      QCoreApplication::processEvents();  // the rebuild and any activation come from the event loop
      p.prompts.Verify();
      EXPECT_TRUE(workbookWindow.isVisible());
      EXPECT_EQ(QApplication::activeWindow(), &editor);
      EXPECT_EQ(calls.raised, 0);
      EXPECT_EQ(calls.activated, 0);
      if (QString(command.caption) == "Undo") {
        EXPECT_EQ(totalP->text(), shown);
      }
      if (QString(command.caption) == "List") {
        EXPECT_EQ(sheetTabs->tabText(sheetTabs->currentIndex()).toStdString(), "Segment Network")
            << "the workbook window shows the listing";
      }
    }
    EXPECT_TRUE(casemodel::FormatCaseFile(p.program) == atOpening) << "Undo brought back the case at opening";
    ui::test::Grab(editor, "frmTribs_over_the_workbook_window");

    // Closed, the window comes up for the next listing, the editor keeping the focus.
    workbookWindow.close();
    testsupport::ClickButton(editor, "List");
    QCoreApplication::processEvents();
    EXPECT_TRUE(workbookWindow.isVisible());
    EXPECT_EQ(calls.shown, 1);
    EXPECT_EQ(calls.raised, 0);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));

    testsupport::ClickButton(editor, "Cancel");
    return editor.result();
  });
  p.Action("mnuTribs")->trigger();
  p.prompts.Verify();
  // Without a dialog waiting, a listing raises the window as before.
  FrontCalls calls(workbookWindow);
  p.Action("mnuListNetwork")->trigger();
  EXPECT_EQ(calls.raised, 1);
}

// List Data of the plot window shows the text window over the plot window; closed, it
// hands the focus back to the plot window, and the main window is neither raised nor
// activated over it.
TEST(frmMenu, TheTextWindowOfAPlotsListDataClosesBackToThePlotWindow) {
  RunningProgram p;
  ASSERT_TRUE(p.Start());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(p.menu));
  ASSERT_EQ(p.program.caseData.modelOptions[casemodel::OutputDestinationOption], casemodel::TextWindow);
  p.Action("mnuPlot")->trigger();
  auto* plot = p.menu->findChild<QWidget*>("frmPlot");
  ASSERT_TRUE(plot);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == plot; }));

  FrontCalls mainCalls(*p.menu);
  FrontCalls plotCalls(*plot);
  p.prompts.ExpectModal("Plot", [&](QDialog& box) {
    EXPECT_EQ(box.parentWidget(), plot);
    // As the program's own prompts run it: modal to its owner.
    box.setWindowModality(Qt::WindowModal);
    box.show();
    box.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &box; }));
    testsupport::TriggerButton(box, "Close");
    EXPECT_FALSE(box.isVisible());
    return box.result();
  });
  testsupport::TriggerButton(*plot, "List Data");
  p.prompts.Verify();
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == plot; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(mainCalls.raised, 0);
  EXPECT_EQ(mainCalls.activated, 0);
  EXPECT_TRUE(plot->isVisible());
  EXPECT_TRUE(plot->findChildren<QDialog*>().empty()) << "the text window is gone with its close";
}

// Save Output and the case commands' dialogs propose the case's folder, but the user's
// home while the case is the program folder's default case.
TEST(frmMenu, DialogsProposeTheHomeInPlaceOfTheProgramFolder) {
  RunningProgram p;
  ASSERT_TRUE(p.Start());
  testsupport::TemporaryFolder home;
  testsupport::TemporaryFolder cases;
  const QByteArray oldHome = qgetenv("HOME");
  qputenv("HOME", QByteArray::fromStdString(home.path()));
  auto lastSaveFolder = [&] {
    std::string line;
    for (const std::string& said : p.prompts.Transcript()) {
      if (said.rfind("save file", 0) == 0) line = said;
    }
    const auto at = line.find("folder \"");
    return at == std::string::npos ? std::string() : line.substr(at + 8, line.find('"', at + 8) - at - 8);
  };
  auto proposed = [&](const char* click, const char* title) {
    p.prompts.ExpectSaveFile(title, std::nullopt);
    if (std::string(click) == "mnuSaveAs") p.prompts.ExpectMessage("File Not Saved: ");
    if (std::string(click) == "btnSaveOutput") {
      QTest::mouseClick(p.menu->findChild<QPushButton*>(click), Qt::LeftButton);
    } else {
      p.Action(click)->trigger();
    }
    p.prompts.Verify();
    return lastSaveFolder();
  };
  // The text window's Save, from the message list.
  auto textWindowProposed = [&] {
    p.prompts.ExpectModal("Error Messages", [&](QDialog& box) {
      testsupport::TriggerButton(box, "Save");
      return 1;
    });
    p.prompts.ExpectSaveFile("Save As", std::nullopt);
    p.Action("mnuErrorMessages")->trigger();
    p.prompts.Verify();
    return lastSaveFolder();
  };
  EXPECT_EQ(proposed("btnSaveOutput", "Save Output"), home.path());
  EXPECT_EQ(proposed("mnuSaveAs", "Save Case File"), home.path());
  EXPECT_EQ(textWindowProposed(), home.path());
  p.program.run.caseFolder = cases.path();
  EXPECT_EQ(proposed("btnSaveOutput", "Save Output"), cases.path());
  EXPECT_EQ(proposed("mnuSaveAs", "Save Case File"), cases.path());
  EXPECT_EQ(textWindowProposed(), cases.path());
  qputenv("HOME", oldHome);
}

// The workbook window opens on the screen and clear of the main window; shown again
// after it was closed, it follows the main window, unless the user moved it.
TEST(frmMenu, TheWorkbookWindowOpensBesideTheMainWindowUnlessTheUserMovedIt) {
  RunningProgram p;
  ASSERT_TRUE(p.Start());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(p.menu));
  const QRect free = p.menu->screen()->availableGeometry();
  p.menu->move(free.topLeft());
  ui::WorkbookWindow& window = p.WorkbookWindow();
  // On the screen, beside the main window (right, left or below) and clear of it.
  auto besideMainWindow = [&] {
    const QRect frame = window.frameGeometry();
    const QRect main = p.menu->frameGeometry();
    EXPECT_TRUE(free.contains(frame));
    EXPECT_FALSE(frame.intersects(main));
    EXPECT_TRUE(frame.left() == main.right() + 1 || frame.right() + 1 == main.left() ||
                frame.top() == main.bottom() + 1);
    auto* clear = p.menu->findChild<QPushButton*>("btnClearOutput");
    EXPECT_TRUE(clear->isVisible());
    EXPECT_FALSE(frame.intersects(QRect(clear->mapToGlobal(QPoint(0, 0)), clear->size())));
    return frame;
  };
  p.menu->findChild<QComboBox*>("cmbOutputDest")->setCurrentIndex(casemodel::ExcelWorkbook);
  ASSERT_TRUE(window.isVisible());
  const QRect first = besideMainWindow();
  ui::test::Grab(window, "workbook_window_beside");

  // Closed, and the main window moved to the screen's bottom: it opens beside it there.
  window.close();
  p.menu->move(free.left(), free.bottom() + 1 - p.menu->frameGeometry().height());
  p.Action("mnuListNetwork")->trigger();
  ASSERT_TRUE(window.isVisible());
  EXPECT_NE(besideMainWindow(), first);

  // Where the user puts it, it opens again.
  const QPoint put(free.left() + 30, free.top() + 40);
  window.move(put);
  window.close();
  p.Action("mnuListNetwork")->trigger();
  ASSERT_TRUE(window.isVisible());
  EXPECT_EQ(window.pos(), put);
  window.close();
}
