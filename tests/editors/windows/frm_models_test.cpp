/*
 * Tests the model-option editor. ModelsWindow reads the chain case, copies its first twelve
 * options into the dictionary defaults so that Defaults has known targets, and lets a test change
 * the case. It then keeps a copy of the options and clears host events. Open is a separate step,
 * so a test can set up more before the window exists. Lists Combo1_0 to Combo1_11 show options 1
 * to 12. The tests step them with arrow keys and trigger buttons, then check that only OK writes
 * the options, marks results invalid and sends one form update to the host.
 */
#include "editors/windows/frm_models.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "grab.h"
#include "listing_fixture.h"
#include "scripted_prompts.h"
#include "test_program.h"
#include "toolbar_test.h"
#include "ui/help_context.h"
#include "workbook/windows/output_destination_group.h"

namespace {

using casemodel::Int;
using casemodel::OutputDestinationOption;
using editors::frmModels;

// The chain case, whose options start-up made the defaults, and the editor over it.
struct ModelsWindow {
  testsupport::TestProgram tp;
  ui::ScriptedPrompts prompts;
  std::vector<int> helpTopics;
  std::array<Int, casemodel::MaxOptions + 1> atOpening{};
  std::unique_ptr<frmModels> window;

  explicit ModelsWindow(const std::function<void(casemodel::Program&)>& prepare = {}) {
    listingtest::ReadFixtureCase(*tp, "chain.lvc");
    // The case's own options become the defaults, so each list marks the case's code with "*".
    for (int o = 1; o <= 12; ++o) tp->dictionary.optionDefaults[o] = tp->caseData.modelOptions[o];
    if (prepare) prepare(*tp);
    atOpening = tp->caseData.modelOptions;
    tp.host.Clear();
  }
  void Open() {
    // The help callback only records each topic asked for.
    window = std::make_unique<frmModels>(*tp, prompts, [this](int topic) { helpTopics.push_back(topic); });
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  QComboBox* List(int index) {
    auto* list = window->findChild<QComboBox*>("Combo1_" + QString::number(index));
    EXPECT_TRUE(list) << "list " << index;
    return list;
  }
  std::vector<std::string> Entries(int index) {
    std::vector<std::string> entries;
    for (int i = 0; i < List(index)->count(); ++i) entries.push_back(List(index)->itemText(i).toStdString());
    return entries;
  }
  // The user steps the list to position with the arrow keys.
  void Choose(int index, int position) {
    QComboBox* list = List(index);
    list->setFocus();
    while (list->currentIndex() < position) QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex() > position) QTest::keyClick(list, Qt::Key_Up);
  }
  void Click(const QString& caption) { testsupport::TriggerButton(*window, caption); }
  void Defaults() {
    prompts.ExpectMessage("Assign Default Values for All Options?", ui::Answer::Yes);
    Click("Defaults");
    prompts.Verify();
  }
  bool Closed(int result) { return !window->isVisible() && window->result() == result; }
};

TEST(frmModels, ShowsEveryOptionAtTheCaseCode) {
  ModelsWindow w;
  w.Open();
  EXPECT_EQ(w.window->windowTitle(), "Select Models");
  EXPECT_EQ(ui::HelpContext(*w.window), 14);
  const std::vector<std::pair<std::string, std::string>> buttons = {
      {"Defaults", "Assign default values to all input values"},
      {"Undo", "Restore initial values"},
      {"Help", "Get Help"},
      {"Cancel", "Ignore edits & return to menu"},
      {"OK", "Save edits & return to program menu"},
  };
  EXPECT_EQ(testsupport::ToolbarTexts(*w.window), buttons);
  for (int index = 0; index < 12; ++index) {
    // List i shows option i + 1 at the position equal to its code.
    EXPECT_EQ(w.List(index)->currentIndex(), w.atOpening[index + 1]) << "list " << index;
    EXPECT_EQ(ui::HelpContext(*w.List(index)), 14) << "list " << index;
    EXPECT_TRUE(w.List(index)->toolTip().isEmpty());
    EXPECT_FALSE(w.List(index)->isEditable());
  }
  // Option 12's default code is 2, so that entry carries the "*".
  EXPECT_EQ(w.Entries(11), (std::vector<std::string>{"00 TEXT WINDOW", "01 NOTEPAD", "02 WORKBOOK *"}));
  EXPECT_EQ(w.window->findChild<QLabel*>("Label1_6")->text(), "Phosphorus Calibration ");
  EXPECT_EQ(w.window->findChild<QLabel*>("lblFootnote")->text(), "Select Box and Hit F1 to Get Help,    *=Default");
  EXPECT_FALSE(w.window->findChild<QLabel*>("lblDefinitions"));
  EXPECT_FALSE(w.window->maximumSize() == w.window->minimumSize()) << "the window is resizable";
  ui::test::Grab(*w.window, "frmModels");

  w.Click("Help");
  EXPECT_EQ(w.helpTopics, std::vector<int>{14});
}

TEST(frmModels, ChoicesReachTheCaseOnlyWithOk) {
  ModelsWindow w;
  w.Open();
  w.Choose(5, 3);
  w.Choose(0, 0);
  EXPECT_EQ(w.tp->caseData.modelOptions, w.atOpening);
  // A user's choice goes to run.optionEdits at once; list 5 is the dispersion option, and the case
  // stays unchanged.
  EXPECT_EQ(w.tp->run.optionEdits[casemodel::DispersionOption], 3);

  // A position the program sets is no choice of the user's.
  w.List(1)->setCurrentIndex(4);
  EXPECT_EQ(w.tp->run.optionEdits[casemodel::PhosphorusOption], w.atOpening[casemodel::PhosphorusOption]);

  w.Click("OK");
  EXPECT_TRUE(w.Closed(QDialog::Accepted));
  EXPECT_EQ(w.tp->caseData.modelOptions[casemodel::DispersionOption], 3);
  // List 0 is the conservative option, so choosing position 0 stores code 0.
  EXPECT_EQ(w.tp->caseData.modelOptions[casemodel::ConservativeOption], 0);
  EXPECT_EQ(w.tp->caseData.modelOptions[casemodel::PhosphorusOption], w.atOpening[casemodel::PhosphorusOption]);
  EXPECT_EQ(w.tp->resultsValid, 0);
  // OK sends exactly one form update to the host; Cancel sends none.
  EXPECT_EQ(w.tp.host.events, std::vector<std::string>{"form update"});
}

TEST(frmModels, UndoAndCancelKeepTheCaseCodes) {
  ModelsWindow w;
  w.Open();
  w.Choose(3, 4);
  w.Choose(8, 0);
  w.Defaults();
  w.Choose(10, 1);
  w.Click("Undo");
  for (int index = 0; index < 12; ++index) {
    EXPECT_EQ(w.List(index)->currentIndex(), w.atOpening[index + 1]) << "list " << index;
  }
  w.Choose(3, 4);
  w.Click("Cancel");
  EXPECT_TRUE(w.Closed(QDialog::Rejected));
  EXPECT_EQ(w.tp->caseData.modelOptions, w.atOpening);
  EXPECT_TRUE(w.tp.host.events.empty());
}

TEST(frmModels, DefaultsMarkAndSetTheStartUpCaseChoices) {
  // Both codes now differ from the defaults taken before prepare ran, so Defaults has something to
  // change.
  ModelsWindow w([](casemodel::Program& program) {
    program.caseData.modelOptions[casemodel::PhosphorusOption] = 4;
    program.caseData.modelOptions[casemodel::ErrorAnalysisOption] = 0;
  });
  w.Open();
  EXPECT_EQ(w.Entries(1)[1], "01 2ND ORDER, AVAIL P *");
  EXPECT_EQ(w.Entries(8)[1], "01 MODEL & DATA *");
  EXPECT_EQ(w.Entries(8)[0], "00 NOT COMPUTED");
  EXPECT_EQ(w.List(1)->currentIndex(), 4);

  w.Defaults();
  EXPECT_EQ(w.List(1)->currentIndex(), 1);
  EXPECT_EQ(w.List(8)->currentIndex(), 1);
  EXPECT_EQ(w.tp->caseData.modelOptions[casemodel::PhosphorusOption], 4) << "Defaults reach the case only with OK";
  w.Click("OK");
  for (int o = 1; o <= 12; ++o) EXPECT_EQ(w.tp->caseData.modelOptions[o], w.tp->dictionary.optionDefaults[o]) << o;
}

TEST(frmModels, AnUnknownCodeIsShownAndSurvivesOk) {
  ModelsWindow w(
      [](casemodel::Program& program) { program.caseData.modelOptions[casemodel::NitrogenCalibrationOption] = 9; });
  w.Open();
  QComboBox* list = w.List(7);
  ASSERT_EQ(list->count(), 4);
  EXPECT_EQ(list->currentIndex(), 3);
  EXPECT_EQ(list->currentText(), "09 (not a choice of this option)");

  // Away and back again by the user: the stored code, never the position.
  w.Choose(7, 1);
  w.Choose(7, 3);
  w.Click("OK");
  EXPECT_TRUE(w.Closed(QDialog::Accepted));
  EXPECT_EQ(w.tp->caseData.modelOptions[casemodel::NitrogenCalibrationOption], 9);

  ModelsWindow again(
      [](casemodel::Program& program) { program.caseData.modelOptions[casemodel::NitrogenCalibrationOption] = 9; });
  again.Open();
  again.Choose(7, 0);
  again.Click("Undo");
  // Undo returns to the extra entry, not to any listed choice.
  EXPECT_EQ(again.List(7)->currentIndex(), 3);
  again.Click("OK");
  EXPECT_EQ(again.tp->caseData.modelOptions[casemodel::NitrogenCalibrationOption], 9);
}

TEST(frmModels, OkBringsTheMainWindowOutputListInLine) {
  ModelsWindow w;
  // The main window's output-destination list, refreshed as the main window does.
  workbook::OutputDestinationGroup group(*w.tp, w.prompts);
  group.FillList();
  group.SelectDestination(w.tp->caseData.modelOptions[OutputDestinationOption]);
  auto* output = group.findChild<QComboBox*>("cmbOutputDest");
  ASSERT_EQ(output->currentIndex(), 2);
  // The main list reselects from the case only when a form update comes, so it can follow only at
  // OK.
  w.tp.host.onFormUpdate = [&] { group.SelectDestination(w.tp->caseData.modelOptions[OutputDestinationOption]); };

  w.Open();
  w.Choose(11, 0);
  EXPECT_EQ(output->currentIndex(), 2) << "the main window follows at OK only";
  w.Click("OK");
  // List 11 is the output destination, and position 0 is the text window.
  EXPECT_EQ(output->currentIndex(), 0);
  EXPECT_EQ(w.tp->caseData.modelOptions[OutputDestinationOption], casemodel::TextWindow);
}

TEST(frmModels, ListsPastTheDictionaryStayEmptyAndDisabled) {
  ModelsWindow w([](casemodel::Program& program) {
    // With Noptions at 9, lists 9 to 11 stay empty and disabled.
    program.dictionary.Noptions = 9;
    // Stale working values and defaults past the lists must not reach the case.
    for (int o = 10; o <= 12; ++o) {
      program.run.optionEdits[o] = 0;
      program.dictionary.optionDefaults[o] = 0;
    }
  });
  w.Open();
  for (int index = 0; index < 12; ++index) {
    EXPECT_EQ(w.List(index)->isEnabled(), index < 9) << "list " << index;
    EXPECT_EQ(w.List(index)->count() == 0, index >= 9) << "list " << index;
  }
  w.Defaults();
  w.Click("OK");
  // Lists 0 to 8 take defaults equal to the opening codes, and options 10 to 12 are untouched, so
  // OK leaves every option as it opened.
  EXPECT_EQ(w.tp->caseData.modelOptions, w.atOpening);
}

}  // namespace
