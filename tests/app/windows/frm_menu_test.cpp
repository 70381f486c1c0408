#include "app/windows/frm_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "app/main_window_logic.h"
#include "case/case_file.h"
#include "case/program.h"
#include "engine/run_driver.h"
#include "test_program.h"
#include "grab.h"
#include "recording_launcher.h"
#include "scripted_prompts.h"
#include "temporary_folder.h"
#include "ui/help_facility.h"
#include "ui/help_window.h"
#include "ui/qt_host.h"
#include "ui/workbook_window.h"
#include "workbook/link.h"

using app::frmMenu;

namespace {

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
  ui::WorkbookWindow workbookWindow;
  std::unique_ptr<frmMenu> menu;

  RunningProgram() {
    program.host = &host;
    program.run.tempDirectory = temp.path() + "/run/";
    fs::create_directory(program.run.tempDirectory);
    program.run.stateDirectory = temp.path() + "/";
    menu = std::make_unique<frmMenu>(program, prompts, help);
    menu->ConnectHost(host, workbookWindow, launcher);
  }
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
  EXPECT_EQ(p.menu->findChild<QComboBox*>("cmbOutputDest")->currentIndex(), p.program.caseData.modelOptions[12]);
  EXPECT_FALSE(p.menu->findChild<QLabel*>("VersionofExcel")->text().isEmpty());
  EXPECT_FALSE(p.Action("mnuVerify")->isVisible());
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
    EXPECT_TRUE(workbook::Link(p.program).EXCEL);

    p.prompts.ExpectMessage("Quit?", ui::Answer::Yes);
    p.Action("mnuQuit")->trigger();
    p.prompts.Verify();
    EXPECT_FALSE(p.menu->isVisible());
    EXPECT_FALSE(workbook::Link(p.program).EXCEL);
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
    EXPECT_TRUE(workbook::Link(p.program).EXCEL);
    p.program.run.editPending = 0;
    EXPECT_TRUE(p.menu->close());
    EXPECT_FALSE(workbook::Link(p.program).EXCEL);
  }
}

TEST(frmMenu, AboutBoxAndHelp) {
  RunningProgram p;
  ASSERT_TRUE(p.Start());
  p.prompts.ExpectModal("Program Information", [](QDialog& about) {
    EXPECT_EQ(about.findChild<QLabel*>("lblTitle0")->text(), "Limnova for Windows Version 6.20 (03/06/2014)");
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
    ASSERT_TRUE(p.workbookWindow.isVisible());
    auto copy = workbook::OutputWorkbook(p.program)->Sheet(1);
    EXPECT_EQ(copy->Name(), "Inputs");
    if (first) ui::test::Grab(p.workbookWindow, "workbook_window_worksheet_edit");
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

TEST(frmMenu, TheEditorsAndStudiesOpenFromTheirMenuItems) {
  struct Case {
    const char* item;
    const char* title;
    bool validAfter;  // with a valid run before, the window closed unused
  };
  const std::vector<Case> cases = {
      {"mnuModels", "Select Models", false},  // invalid whatever the editor ends with
      {"mnuGlobals", "Edit Inputs Applying to All Segments", true},
      {"mnuCoefficients", "Edit Model Coefficients", true},
      {"mnuCalibration", "Calibration", true},
      {"mnuLoadResponse", "Load Response", true},
  };
  for (const Case& c : cases) {
    RunningProgram p;
    ASSERT_TRUE(p.Start());
    ASSERT_TRUE(p.Action(c.item)->isEnabled()) << c.item;
    p.prompts.ExpectModal(c.title, [](QDialog&) { return 0; });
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
