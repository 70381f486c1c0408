/*
 * Tests the model-coefficients editor. CoefficientsWindow gives coefficients 1 to 17 means of 2k
 * and CVs of 0.01k, so none equals a default. It marks the results valid, keeps a copy of the
 * coefficients, and opens and activates the window with scripted prompts and a help callback that
 * records topics. The tests type into or read boxes Text1_0 to Text1_28 and trigger toolbar
 * buttons. They then check that the case changes, and resultsValid drops to 0, only after OK.
 */
#include "editors/windows/frm_coefficients.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor_window_fixture.h"
#include "grab.h"
#include "scripted_prompts.h"
#include "test_program.h"
#include "toolbar_test.h"
#include "ui/help_context.h"

namespace {

using casemodel::MeanCv;
using editors::frmCoefficients;

// A case whose coefficients differ from the defaults in every mean and CV.
struct CoefficientsWindow {
  testsupport::TestProgram tp;
  ui::ScriptedPrompts prompts;
  std::vector<int> helpTopics;
  std::array<MeanCv, casemodel::MaxCoefficients + 1> atOpening{};
  std::unique_ptr<frmCoefficients> window;

  // prepare runs after the test values are set and before the copy, so its changes count as the
  // case at opening.
  explicit CoefficientsWindow(const std::function<void(casemodel::Program&)>& prepare = {}) {
    for (int k = 1; k <= 17; ++k) tp->caseData.coefficients[k] = {2.0f * k, 0.01f * k};
    if (prepare) prepare(*tp);
    tp->resultsValid = 1;
    atOpening = tp->caseData.coefficients;
    // The help callback only records each topic, so the Help test can compare the list of topics
    // asked for.
    window = std::make_unique<frmCoefficients>(*tp, prompts, [this](int topic) { helpTopics.push_back(topic); });
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  QLineEdit* Box(int index) {
    auto* box = window->findChild<QLineEdit*>("Text1_" + QString::number(index));
    EXPECT_TRUE(box) << "box " << index;
    return box;
  }
  // Focus and select-all make the keystrokes replace the box's whole text, as a user's would; keys
  // the box refuses leave no trace.
  void Type(int index, const QString& text) {
    Box(index)->setFocus();
    Box(index)->selectAll();
    QTest::keyClicks(Box(index), text);
  }
  void Click(const QString& caption) { testsupport::TriggerButton(*window, caption); }
  // The scripted Yes lets Defaults fill the boxes, and Verify checks that the question was asked.
  void Defaults() {
    prompts.ExpectMessage("Assign Default Values for Each Coefficient?", ui::Answer::Yes);
    Click("Defaults");
    prompts.Verify();
  }
  std::string Text(int index) { return Box(index)->text().toStdString(); }
  // Both must hold: the window is hidden and it ended with the given dialog result.
  bool Closed(int result) { return !window->isVisible() && window->result() == result; }
};

TEST(frmCoefficients, ShowsTheCaseWithItsCaptionsAndTips) {
  CoefficientsWindow w;
  EXPECT_EQ(w.window->windowTitle(), "Edit Model Coefficients");
  EXPECT_EQ(ui::HelpContext(*w.window), 5);
  const std::vector<std::pair<std::string, std::string>> buttons = {
      {"Defaults", "Assign default values to all input values"},
      {"Undo", "Restore initial values"},
      {"Help", "Get Help"},
      {"Cancel", "Ignore edits & return to menu"},
      {"OK", "Save edits & return to menu"},
  };
  EXPECT_EQ(testsupport::ToolbarTexts(*w.window), buttons);
  // Boxes 0 to 16 show the means of coefficients 1 to 17 (2*1 = 2, 2*17 = 34). Boxes 17 to 28 show
  // the CVs of coefficients 1 to 12 (0.01 and 0.12).
  EXPECT_EQ(w.Text(0), "2");
  EXPECT_EQ(w.Text(16), "34");
  EXPECT_EQ(w.Text(17), "0.01");
  EXPECT_EQ(w.Text(28), "0.12");
  EXPECT_EQ(w.Box(13)->toolTip(), "Total P Availability Factor");
  EXPECT_EQ(w.Box(27)->toolTip(), "CV of Minimum Water Load for P & N Sedimentation Models");
  EXPECT_EQ(w.window->findChild<QLabel*>("Label1_16")->text(), "Inorganic N Avail. Factor");
  EXPECT_EQ(w.window->minimumSize(), w.window->maximumSize()) << "a fixed dialog";
  ui::test::Grab(*w.window, "frmCoefficients");

  w.Click("Help");
  EXPECT_EQ(w.helpTopics, std::vector<int>{5});
}

TEST(frmCoefficients, DefaultsThenCancelLeavesTheCoefficients) {
  CoefficientsWindow w;
  w.Defaults();
  // Box 13 holds the mean of coefficient 14, so after Defaults it shows that default as ShowReal
  // formats it.
  EXPECT_EQ(w.Text(13), editors::ShowReal(w.tp->dictionary.coefficientDefaults[14].mean));
  EXPECT_EQ(w.tp->caseData.coefficients, w.atOpening) << "Defaults fill the boxes only";
  w.Click("Cancel");
  EXPECT_TRUE(w.Closed(QDialog::Rejected));
  EXPECT_EQ(w.tp->caseData.coefficients, w.atOpening);
  EXPECT_EQ(w.tp->resultsValid, 1);
}

TEST(frmCoefficients, DefaultsThenOkStoresTheDefaultsAndKeepsTheCvsWithoutABox) {
  CoefficientsWindow w;
  w.Defaults();
  w.Click("OK");
  EXPECT_TRUE(w.Closed(QDialog::Accepted));
  EXPECT_EQ(w.tp->resultsValid, 0);
  const auto& defaults = w.tp->dictionary.coefficientDefaults;
  for (int k = 1; k <= 17; ++k) {
    EXPECT_EQ(w.tp->caseData.coefficients[k].mean, defaults[k].mean) << k;
    // Only coefficients 1 to 12 have a CV box, so the CVs of 13 to 17 keep their opening values
    // although their means take the defaults.
    EXPECT_EQ(w.tp->caseData.coefficients[k].cv, k <= 12 ? defaults[k].cv : w.atOpening[k].cv) << k;
  }
}

TEST(frmCoefficients, UndoShowsTheCaseValuesAgain) {
  CoefficientsWindow w;
  const std::vector<std::string> opened = [&] {
    std::vector<std::string> texts;
    for (int box = 0; box < 29; ++box) texts.push_back(w.Text(box));
    return texts;
  }();
  w.Type(4, "9.5");
  w.Defaults();
  w.Click("Undo");
  for (int box = 0; box < 29; ++box) EXPECT_EQ(w.Text(box), opened[box]) << "box " << box;
  EXPECT_TRUE(w.window->isVisible());
}

TEST(frmCoefficients, OkStoresTypedValuesAndInvalidatesTheResults) {
  CoefficientsWindow w;
  w.Type(13, "0.4");
  w.Type(20, "0.3");
  w.Type(2, "-1");  // no negative coefficient can be typed
  EXPECT_EQ(w.Text(2), "");
  w.Click("OK");
  EXPECT_TRUE(w.Closed(QDialog::Accepted));
  EXPECT_EQ(w.tp->resultsValid, 0);
  // Box 13 is coefficient 14's mean, and box 20 is the CV of coefficient 4 (box 17 holds CV 1).
  // Box 2, left empty by the refused minus, stores 0 as coefficient 3's mean.
  EXPECT_EQ(w.tp->caseData.coefficients[14], (MeanCv{0.4f, w.atOpening[14].cv}));
  EXPECT_EQ(w.tp->caseData.coefficients[4].cv, 0.3f);
  EXPECT_EQ(w.tp->caseData.coefficients[3].mean, 0.0f);
}

TEST(frmCoefficients, BoxesPastTheDictionaryStayEmptyAndDisabled) {
  CoefficientsWindow w([](casemodel::Program& program) { program.dictionary.ncoef = 11; });
  for (int box = 0; box < 29; ++box) {
    // With ncoef at 11, mean boxes 0 to 10 and CV boxes 17 to 27 are used. For box 28, 28 - 17 =
    // 11 is not under 11, so that box is disabled and empty.
    const bool used = box < 17 ? box < 11 : box - 17 < 11;
    EXPECT_EQ(w.Box(box)->isEnabled(), used) << "box " << box;
    EXPECT_EQ(w.Box(box)->text().isEmpty(), !used) << "box " << box;
  }
  w.Defaults();
  EXPECT_EQ(w.Text(12), "");
  w.Click("OK");
  // Coefficients 12 to 17 lie past ncoef, so neither Defaults nor OK may change them.
  for (int k = 12; k <= 17; ++k) EXPECT_EQ(w.tp->caseData.coefficients[k], w.atOpening[k]) << k;
}

// A calibration writes coefficients 1 to 4 back as fitted: each such value shows whole in
// its box, in the locale's decimal mark, at the default font.
TEST(frmCoefficients, AFittedCoefficientShowsWholeInItsBox) {
  // ForEachFittedText calls this once for each fitted value, passing the text the box must show
  // whole.
  editortest::ForEachFittedText([](float value, const QString& shown) {
    CoefficientsWindow w([&](casemodel::Program& program) {
      for (int k = 1; k <= 4; ++k) program.caseData.coefficients[k].mean = value;
    });
    for (int box = 0; box < 4; ++box) {
      SCOPED_TRACE("box " + std::to_string(box));
      editortest::ExpectShownWhole(*w.Box(box), shown);
    }
    // Only the decimal-comma case also saves a picture of the window.
    if (shown == "0,9113445") ui::test::Grab(*w.window, "frmCoefficients_fitted_de");
  });
}

}  // namespace
