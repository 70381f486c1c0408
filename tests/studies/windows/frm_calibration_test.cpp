/*
 * Drives the calibration window with simulated user input over the installed default case, and
 * checks what it shows, which case options and factors its buttons change, and what it delivers.
 * Each test builds a CalibrationWindow. It loads the template workbook and default case, applies
 * an optional change, runs the model and clears the host's record before creating the window, so
 * later checks see only what the window itself causes. Helpers find named child widgets, click
 * buttons and list entries, and count listings sent to the text window. PaintLog watches the
 * progress box's paints during a fit.
 */
#include "studies/windows/frm_calibration.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "case/case_file.h"
#include "engine/run_driver.h"
#include "grab.h"
#include "scripted_prompts.h"
#include "studies/calibration_state.h"
#include "test_program.h"
#include "toolbar_test.h"
#include "ui/help_context.h"
#include "workbook/key_sheet.h"
#include "workbook/link.h"

using studies::frmCalibration;

namespace {

using namespace casemodel;

// The default case run on the installed template, its listings to the text window.
// Its segments 1 to 4 form group 1, segment 5 group 2.
struct CalibrationWindow {
  // The program under test; its host records events and message boxes, which the tests read and
  // clear.
  testsupport::TestProgram tp;
  // Answers the window's modal dialogs and messages from scripts a test sets up before the action
  // that raises them.
  ui::ScriptedPrompts prompts;
  // Every topic the window's help callback receives, in order.
  std::vector<int> helpTopics;
  std::unique_ptr<frmCalibration> window;

  // change runs after the case is read and the output destination set but before the run, so
  // option or observation changes are seen by both the run and the window's opening.
  explicit CalibrationWindow(const std::function<void(Program&)>& change = {}) {
    tp->run.rootDirectory = std::string(LIMNOVA_PROGRAM_DIR) + "/";
    workbook::CreateExcel(*tp);
    workbook::LoadExcel(*tp);
    workbook::ReadKeySheet(*tp);
    readlvc(*tp, LIMNOVA_PROGRAM_DIR "/Default.lvc");
    // Listings then go to the text window, where Deliveries counts them.
    tp->caseData.modelOptions[OutputDestinationOption] = TextWindow;
    if (change) change(*tp);
    engine::RunModel(*tp);
    EXPECT_EQ(tp->resultsValid, 1);
    // Clearing here leaves only events the window causes; OpeningFollowsTheEnablingTable expects
    // none at all.
    tp.host.Clear();
    // The help callback records the topic instead of showing help.
    window = std::make_unique<frmCalibration>(*tp, prompts, [this](int topic) { helpTopics.push_back(topic); });
  }

  template <typename T>
  T* Child(const QString& name) {
    // findChild searches all descendants by object name; a missing widget fails the test but still
    // returns null to the caller.
    T* child = window->findChild<T*>(name);
    EXPECT_TRUE(child) << name.toStdString();
    return child;
  }
  void Trigger(const QString& caption) { testsupport::TriggerButton(*window, caption); }
  // Variables are numbered from 1 in the case but the boxes from 0, so variable 2 (total P) is
  // chkVariable1.
  QCheckBox* Variable(int v) { return Child<QCheckBox>(QString("chkVariable%1").arg(v - 1)); }
  // Index 0 is Global, 1 By Segment Group, 2 By Segment.
  QRadioButton* Method(int k) { return Child<QRadioButton>(QString("optMethod%1").arg(k)); }
  // Index 0 is Sedimentation Rates, 1 Predicted Concentrations.
  QRadioButton* FactorTarget(int k) { return Child<QRadioButton>(QString("OptOption%1").arg(k)); }
  QListWidget* Segments() { return Child<QListWidget>("List1"); }
  // On the button's indicator: the part of it that takes a click whatever its width.
  void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2)); }
  // A click on entry s - 1 of the segment list toggles it.
  void ClickSegment(int s) {
    QListWidget* list = Segments();
    // Clicks the centre of the entry's rectangle in viewport coordinates; a disabled list ignores
    // the click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(s - 1)).center());
  }
  long Deliveries() const {
    // Counts exact matches only; each calibration listing sent to the text window adds one.
    return std::count(tp.host.events.begin(), tp.host.events.end(), "text window: calibrations");
  }
  std::string Label() { return Child<QLabel>("lblDefinitions")->text().toStdString(); }
  std::string Progress() { return Child<QPlainTextEdit>("txtCalib")->toPlainText().toStdString(); }
  Real Factor(int s, int v) { return tp->caseData.segments[s].calibrationFactors[v].mean; }
};

TEST(frmCalibration, ControlsTheirTextsAndTips) {
  CalibrationWindow w;
  EXPECT_EQ(w.window->windowTitle(), "Calibration");
  // The same topic 46 later reaches the help callback and the run's help topic.
  EXPECT_EQ(ui::HelpContext(*w.window), 46);
  const std::vector<std::pair<std::string, std::string>> buttons = {
      {"Run", "Run calibration"},
      {"Reset", "Reset calibration factors for selected variables and segments"},
      {"Reset All", "Reset calibration factors for all segments and variables"},
      {"List", "List calibration results"},
      {"Help", "Get help"},
      {"Quit", "Return to program menu"},
  };
  // Captions and tooltips are compared as pairs, in toolbar order.
  EXPECT_EQ(testsupport::ToolbarTexts(*w.window), buttons);
  const std::vector<std::pair<QString, QString>> frames = {
      {"fraVariables", "Calibration Variables"}, {"fraMethod", "Calibration Type"},
      {"fraSegments", "Select Segments"},        {"fraFactorTarget", "Calibration Factors Apply To"},
      {"fraCalculations", "Calculations"},
  };
  for (const auto& [name, title] : frames) EXPECT_EQ(w.Child<QGroupBox>(name)->title(), title);

  const QString variables[] = {"Conservative Subst", "Total P", "Total N", "Chlorophyll-a"};
  for (int v = 1; v <= 4; ++v) {
    EXPECT_EQ(w.Variable(v)->text(), variables[v - 1]);
    EXPECT_EQ(w.Variable(v)->toolTip(), "Select variables to be calibrated (in sequence)");
  }
  const QString methods[] = {"Global", "By Segment Group", "By Segment"};
  for (int k = 0; k < 3; ++k) EXPECT_EQ(w.Method(k)->text(), methods[k]);
  EXPECT_EQ(w.Method(2)->toolTip(), "Global applies to all segments");
  EXPECT_EQ(w.FactorTarget(0)->text(), "Sedimentation Rates (default)");
  EXPECT_EQ(w.FactorTarget(1)->text(), "Predicted Concentrations");
  for (int k = 0; k < 2; ++k) EXPECT_EQ(w.FactorTarget(k)->toolTip(), "Calibration Method");
  EXPECT_EQ(w.Segments()->toolTip(),
            "Select Segments to be Used in Calibration (not available if calibration type = global)");
  auto* text = w.Child<QPlainTextEdit>("txtCalib");
  EXPECT_EQ(text->toolTip(), "Shows progress of calibration calculations");
  // The progress lines are columns: every character takes the same width. Asked of the
  // face drawn, since fontconfig may stand a face in that calls itself proportional.
  const QFontMetricsF metrics(text->font());
  for (const QChar c : QString(" .-0178ilmwMW|"))
    EXPECT_EQ(metrics.horizontalAdvance(c), metrics.horizontalAdvance('0')) << c.toLatin1();
  EXPECT_DOUBLE_EQ(text->font().pointSizeF(), 8.4);
}

// What the window shows at opening follows the case; nothing in the case changes.
TEST(frmCalibration, OpeningFollowsTheEnablingTable) {
  // Each row gives a change to the default case, the expected enabled state of variables 1 to 4,
  // and whether total P starts checked.
  const struct {
    const char* what;
    std::function<void(Program&)> change;
    std::array<bool, 4> enabled;
    bool totalPChecked;
  } cases[] = {
      {"the default case", {}, {true, true, true, true}, true},
      {"nitrogen model off, nitrogen observed",
       [](Program& p) { p.caseData.modelOptions[NitrogenOption] = 0; },
       {true, true, false, true},
       true},
      {"no total P observed",
       [](Program& p) {
         // With every segment's observed total P mean at 0, the total P box is disabled and starts
         // unchecked.
         for (int s = 1; s <= p.caseData.Nseg; ++s) p.caseData.segments[s].observed[TotalPConc].mean = 0;
       },
       {true, false, true, true},
       false},
      {"conservative substance not modelled",
       [](Program& p) { p.caseData.modelOptions[ConservativeOption] = 0; },
       {false, true, true, true},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CalibrationWindow w(c.change);
    for (int v = 1; v <= 4; ++v) {
      EXPECT_EQ(w.Variable(v)->isEnabled(), c.enabled[v - 1]) << "variable " << v;
      // Only total P can start checked, and only when the row says so.
      EXPECT_EQ(w.Variable(v)->isChecked(), v == TotalPConc && c.totalPChecked) << "variable " << v;
    }
    EXPECT_EQ(w.Label(), "Ready");
    EXPECT_EQ(w.Progress(), "");
    EXPECT_TRUE(w.Method(0)->isChecked());
    QListWidget* list = w.Segments();
    EXPECT_FALSE(list->isEnabled());
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->item(0)->text(), "01 Headwater Arm");
    EXPECT_EQ(list->item(4)->text(), "05 Birch Arm");
    // Row 1 is current while nothing is selected, so no segment counts as chosen until the user
    // picks one.
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ(w.tp->resultsValid, 1);
    // No host event at all: opening neither runs nor lists anything.
    EXPECT_TRUE(w.tp.host.events.empty());
  }
}

// Opening shows the phosphorus code without rewriting options 7 and 8; a click on
// either button sets both to its code, even on the button already selected.
TEST(frmCalibration, OptionsSevenAndEightSetTogetherAndOnlyByAClick) {
  // Codes 0 and 1 show button 0, and codes 2 and 3 show button 1; the nitrogen code plays no part,
  // as {0, 2} still shows 0.
  const struct {
    Int phosphorus, nitrogen;
    int shown;
  } cases[] = {{0, 2, 0}, {1, 0, 0}, {2, 1, 1}, {3, 3, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phosphorus);
    CalibrationWindow w([&](Program& p) {
      p.caseData.modelOptions[PhosphorusCalibrationOption] = c.phosphorus;
      p.caseData.modelOptions[NitrogenCalibrationOption] = c.nitrogen;
    });
    auto& options = w.tp->caseData.modelOptions;
    EXPECT_TRUE(w.FactorTarget(c.shown)->isChecked());
    EXPECT_EQ(options[PhosphorusCalibrationOption], c.phosphorus);
    EXPECT_EQ(options[NitrogenCalibrationOption], c.nitrogen);

    // The clicks below need a shown window.
    w.window->show();
    w.Click(w.FactorTarget(c.shown));
    // Button k writes k + 1 into both options: from {3, 3}, button 1 gives 2 and 2, then button 0
    // gives 1 and 1.
    EXPECT_EQ(options[PhosphorusCalibrationOption], c.shown + 1);
    EXPECT_EQ(options[NitrogenCalibrationOption], c.shown + 1);
    w.Click(w.FactorTarget(1 - c.shown));
    EXPECT_EQ(options[PhosphorusCalibrationOption], 2 - c.shown);
    EXPECT_EQ(options[NitrogenCalibrationOption], 2 - c.shown);
    // Changing these options leaves the results valid.
    EXPECT_EQ(w.tp->resultsValid, 1);
  }
}

TEST(frmCalibration, SegmentListOnlyForFitsBySegmentOrGroup) {
  CalibrationWindow w;
  w.window->show();
  w.Click(w.Method(2));
  EXPECT_TRUE(w.Segments()->isEnabled());
  w.ClickSegment(1);
  w.ClickSegment(3);
  // The second click on entry 3 deselects it, leaving segments 1 and 4 selected.
  w.ClickSegment(3);
  w.ClickSegment(4);
  EXPECT_EQ(w.Segments()->selectedItems().size(), 2);
  // Global disables the list but keeps its selection, and By Segment Group enables it again.
  w.Click(w.Method(0));
  EXPECT_FALSE(w.Segments()->isEnabled());
  EXPECT_TRUE(w.Segments()->item(0)->isSelected());
  EXPECT_TRUE(w.Segments()->item(3)->isSelected());
  w.Click(w.Method(1));
  EXPECT_TRUE(w.Segments()->isEnabled());
}

// Reset by group puts back the factors of the selected segments only, not those of
// the other members of their groups; the listing follows.
TEST(frmCalibration, ResetByGroupResetsTheSelectedSegments) {
  CalibrationWindow w([](Program& p) {
    for (int s = 1; s <= 5; ++s) {
      // Every segment starts with a total P factor of 1.5 and a total N factor of 0.7, so a reset
      // to 1 is visible.
      p.caseData.segments[s].calibrationFactors[TotalPFactor].mean = 1.5f;
      p.caseData.segments[s].calibrationFactors[TotalNFactor].mean = 0.7f;
    }
  });
  w.window->show();
  // Reset must clear this earlier text from the progress box.
  w.Child<QPlainTextEdit>("txtCalib")->setPlainText("earlier progress");
  w.Click(w.Method(1));
  w.ClickSegment(1);
  // Segment 1 is in group 1 and segment 5 in group 2; segments 2 to 4 share group 1 with segment 1
  // but are not selected, so they keep 1.5.
  w.ClickSegment(5);
  w.Trigger("Reset");

  const std::vector<Real> expected = {1.0f, 1.5f, 1.5f, 1.5f, 1.0f};
  for (int s = 1; s <= 5; ++s) {
    EXPECT_EQ(w.Factor(s, TotalPFactor), expected[s - 1]) << "segment " << s;
    // Only total P is checked at opening, so the total N factors stay at 0.7.
    EXPECT_EQ(w.Factor(s, TotalNFactor), 0.7f) << "segment " << s;
  }
  EXPECT_EQ(w.tp->caseData.coefficients[TotalPFactor].mean, 1.0f);
  EXPECT_EQ(w.Progress(), "");
  EXPECT_EQ(w.Deliveries(), 1);
  EXPECT_EQ(w.Label(), "Ready");

  // With "Global" the checked variable's coefficient goes back instead.
  w.tp->caseData.coefficients[TotalPFactor].mean = 1.3f;
  w.Click(w.Method(0));
  w.Trigger("Reset");
  EXPECT_EQ(w.tp->caseData.coefficients[TotalPFactor].mean, 1.0f);
  // Global leaves the segment factors alone, here segment 2's 1.5.
  EXPECT_EQ(w.Factor(2, TotalPFactor), 1.5f);
  // Each Reset delivers one listing.
  EXPECT_EQ(w.Deliveries(), 2);
}

// Every command but Help and Quit ends in the statistics listing, while the results
// are valid; a Run that failed lists nothing.
TEST(frmCalibration, CommandsListTheStatisticsAfterwards) {
  CalibrationWindow w;
  w.window->show();
  w.Trigger("List");
  EXPECT_EQ(w.Deliveries(), 1);
  // After List the run's help topic is the window's 46.
  EXPECT_EQ(w.tp->run.helpTopic, 46);
  w.Trigger("Reset All");
  EXPECT_EQ(w.Deliveries(), 2);
  // Help calls the callback once and lists nothing.
  w.Trigger("Help");
  EXPECT_EQ(w.helpTopics, std::vector<int>{46});
  EXPECT_EQ(w.Deliveries(), 2);

  // By Segment with no segment selected has nothing to fit.
  w.Click(w.Method(2));
  w.Trigger("Run");
  EXPECT_EQ(w.tp.host.boxes,
            std::vector<std::string>{"There are no observed water quality data for the selected segments"});
  // The failed Run leaves the results invalid and delivers no listing, and the label returns to
  // Ready.
  EXPECT_EQ(w.tp->resultsValid, 0);
  EXPECT_EQ(w.Deliveries(), 2);
  EXPECT_EQ(w.Label(), "Ready");
}

// Quit clears the results and refreshes the main window; the close box does neither.
TEST(frmCalibration, QuitClearsValidityTheCloseBoxDoesNot) {
  {
    CalibrationWindow w;
    // The script presses Quit while the dialog runs modally, so the button's effect on the open
    // dialog can be checked from inside it.
    w.prompts.ExpectModal("Calibration", [&](QDialog& dialog) {
      w.Trigger("Quit");
      EXPECT_FALSE(dialog.isVisible());
      return dialog.result();
    });
    EXPECT_EQ(w.prompts.RunModal(*w.window), QDialog::Accepted);
    EXPECT_EQ(w.tp->resultsValid, 0);
    // Quit accepts the dialog, marks the results invalid and posts exactly one "form update"
    // event.
    EXPECT_EQ(w.tp.host.events, std::vector<std::string>{"form update"});
  }
  {
    CalibrationWindow w;
    // Closing by the title-bar box rejects the dialog and leaves the results valid and the host
    // record empty.
    w.prompts.ExpectModal("Calibration", [](QDialog& dialog) {
      dialog.close();
      EXPECT_FALSE(dialog.isVisible());
      return dialog.result();
    });
    EXPECT_EQ(w.prompts.RunModal(*w.window), QDialog::Rejected);
    EXPECT_EQ(w.tp->resultsValid, 1);
    EXPECT_TRUE(w.tp.host.events.empty());
  }
  {
    SCOPED_TRACE("Escape");
    CalibrationWindow w;
    w.window->show();
    // Escape, which a QDialog normally maps to reject, leaves this window open.
    QTest::keyClick(w.window.get(), Qt::Key_Escape);
    EXPECT_TRUE(w.window->isVisible());
  }
}

// Records each painting of the progress box with the text it showed, and whether a
// queued event had been handled by then.
class PaintLog final : public QObject {
 public:
  // The filter goes on the viewport, where a QPlainTextEdit paints its text; the flag is held by
  // reference, so each paint reads the caller's current value.
  PaintLog(QPlainTextEdit& box, const bool& eventHandled) : box_(box), eventHandled_(eventHandled) {
    box_.viewport()->installEventFilter(this);
  }
  std::vector<std::string> texts;
  bool paintedAfterEvent = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == box_.viewport() && event->type() == QEvent::Paint) {
      // A text is recorded only when it differs from the last one, so repeated paints of the same
      // text count once.
      if (texts.empty() || texts.back() != box_.toPlainText().toStdString()) {
        texts.push_back(box_.toPlainText().toStdString());
      }
      // Once true, this stays true: one paint after the flag was set is enough.
      paintedAfterEvent = paintedAfterEvent || eventHandled_;
    }
    // The base filter returns false, so every paint still reaches the box.
    return QObject::eventFilter(watched, event);
  }

 private:
  QPlainTextEdit& box_;
  // Refers to the test's local flag, which must outlive this object.
  const bool& eventHandled_;
};

// A fit by segment of total P: the progress box is painted as the fit goes, while no
// event is handled; afterwards it holds the whole progress text and the statistics
// are delivered once.
TEST(frmCalibration, RunShowsItsProgressAndListsTheFit) {
  CalibrationWindow w;
  w.window->show();
  // Painting needs a window on the screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window.get()));
  w.Click(w.Method(2));
  // All five segments selected, so the fit covers every segment.
  for (int s = 1; s <= 5; ++s) w.ClickSegment(s);
  ASSERT_TRUE(w.Variable(TotalPConc)->isChecked());
  const Real before = w.Factor(1, TotalPFactor);

  bool eventHandled = false;
  PaintLog paints(*w.Child<QPlainTextEdit>("txtCalib"), eventHandled);
  // A zero-delay timer fires only when the event loop runs; if Run handed control to the loop
  // during the fit, eventHandled would turn true before Run returns.
  QTimer::singleShot(0, [&] { eventHandled = true; });
  w.Trigger("Run");

  EXPECT_FALSE(eventHandled);
  EXPECT_FALSE(paints.paintedAfterEvent);
  // More than two distinct texts means the box was painted partway through the fit, not only
  // before and after it.
  ASSERT_GT(paints.texts.size(), 2u);
  for (size_t k = 1; k < paints.texts.size(); ++k) {
    // rfind(previous, 0) == 0 holds only when each recorded text begins with the one before, so
    // the progress text only grows.
    EXPECT_EQ(paints.texts[k].rfind(paints.texts[k - 1], 0), 0u) << "painting " << k << " does not grow the text";
  }
  // The box shows the calculation's progress text with its carriage returns removed.
  std::string progress = studies::Calibration(*w.tp).progressText;
  std::erase(progress, '\r');
  EXPECT_EQ(w.Progress(), progress);
  EXPECT_EQ(w.Progress().rfind("Calibrated Variable:", 0), 0u);
  // The cursor sits at the start, so the top of the progress shows.
  EXPECT_EQ(w.Child<QPlainTextEdit>("txtCalib")->textCursor().position(), 0);
  EXPECT_EQ(w.tp->resultsValid, 1);
  EXPECT_TRUE(w.tp.host.boxes.empty());
  EXPECT_NE(w.Factor(1, TotalPFactor), before);
  EXPECT_EQ(w.Deliveries(), 1);
  EXPECT_EQ(w.Label(), "Ready");
  ui::test::Grab(*w.window, "frmCalibration_fit");
  // Runs the event loop until the timer fires, so its lambda, which holds a reference to
  // eventHandled, does not run after the test's locals are gone.
  QTRY_VERIFY(eventHandled);
}

}  // namespace
