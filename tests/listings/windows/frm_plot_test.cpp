/*
 * Drives the plot window through its widgets over a model run on the installed template, and reads
 * back what each control does to the Plot sheet, the current chart, the window's picture and the
 * host's record of events, boxes and delivered texts. PlotWindow runs the case, builds the window,
 * then clears the host record so that only what the window does afterwards is counted; its helpers
 * find children by object name, press toolbar buttons and count draws from status events. Each
 * test opens the window first, then acts through keys, clicks, focus changes or plain setters.
 * Tests that check one step's effect clear the host record just before that step.
 */
#include "listings/windows/frm_plot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/run_driver.h"
#include "grab.h"
#include "listing_fixture.h"
#include "test_program.h"
#include "toolbar_test.h"
#include "ui/help_context.h"
#include "workbook/link.h"

using listings::frmPlot;

namespace {

using namespace casemodel;

// The default case run on the installed template, and the window over it.
struct PlotWindow {
  // Program state is reached with -> and the recording host with a dot; the window is built over
  // the former.
  testsupport::TestProgram tp;
  // Each help topic the window asks for, in order, appended by the callback handed to the window.
  std::vector<int> helpTopics;
  // Held by pointer so that it can be built in the constructor body, after the run.
  std::unique_ptr<frmPlot> window;

  // The run comes first and the host record is cleared last, so the run's own status events never
  // count as draws and Draws() starts at 0.
  PlotWindow() {
    listingtest::RunDefaultOverInstalledTemplate(*tp);
    window = std::make_unique<frmPlot>(*tp, [this](int topic) { helpTopics.push_back(topic); });
    tp.host.Clear();
  }

  // Looks a child up by type and object name; a miss is reported with the name and the null
  // pointer is still returned.
  template <typename T>
  T* Child(const char* name) {
    T* child = window->findChild<T*>(name);
    EXPECT_TRUE(child) << name;
    return child;
  }
  void Trigger(const QString& caption) { testsupport::TriggerButton(*window, caption); }
  // Every chart starts its sheet, which names the sheet on the status line.
  long Draws() const { return std::count(tp.host.events.begin(), tp.host.events.end(), "status: Plot"); }
  // The template workbook's sheet named Plot, where the drawn variable's name lands in the p_label
  // range.
  sheets::Worksheet& PlotSheet() { return *workbook::TemplateWorkbook(*tp)->Sheet("Plot"); }
  // The chart the workbook link holds at the moment of the call, so a read after a redraw sees the
  // newest chart.
  const sheets::Chart& Chart() { return *workbook::Link(*tp).CurrentWkChart; }
  // A NaN upper extent marks a point without a bar, so this is true when at least one point of the
  // first series has one; after a width of 0 the test below finds none.
  bool ChartHasBars() {
    const std::vector<double>& plus = Chart().series.at(0).errorPlus;
    return std::any_of(plus.begin(), plus.end(), [](double extent) { return !std::isnan(extent); });
  }
};

// Checks the title, the help context, the toolbar captions with their tips in toolbar order, and
// the names, texts and tips of the other controls as they stand.
TEST(frmPlot, ControlsTheirTextsAndTips) {
  PlotWindow p;
  EXPECT_EQ(p.window->windowTitle(), "Limnova Output Plot");
  EXPECT_EQ(ui::HelpContext(*p.window), 22);
  // Pairs of caption and tooltip, compared in the order the toolbar holds them.
  const std::vector<std::pair<std::string, std::string>> buttons = {
      {"Plot", "View plot for selected variable"},       {"List Data", "List plotted data"}, {"Help", "Get help"},
      {"Copy Chart", "Copy chart to windows clipboard"}, {"Quit", "Return to program menu"},
  };
  EXPECT_EQ(testsupport::ToolbarTexts(*p.window), buttons);
  auto* listVar = p.Child<QPushButton>("btnListVar");
  EXPECT_EQ(listVar->text(), "Variable Descriptions");
  EXPECT_EQ(listVar->toolTip(), "List discriptions of model output variables that can be plotted");
  EXPECT_EQ(p.Child<QLabel>("Label1")->text(), "Error Bar Width:");
  EXPECT_EQ(p.Child<QLineEdit>("txtBarWidth")->toolTip(), "Width of error bars (number of standard errors)");
  EXPECT_EQ(p.Child<QCheckBox>("chkObserved")->text(), "Plot Observed");
  EXPECT_EQ(p.Child<QCheckBox>("chkObserved")->toolTip(), "Plot observed values");
  EXPECT_EQ(p.Child<QCheckBox>("chkLogScale")->text(), "Log Scale");
  EXPECT_TRUE(p.Child<QComboBox>("Combo1"));
  EXPECT_TRUE(p.Child<QLabel>("Image1"));
}

// The dictionary is numbered from 1, so combo entry k shows variableNames[k + 1]; the selected
// entry at index 1 is therefore the second variable and p_label reads variableNames[2].
TEST(frmPlot, LoadingListsTheVariablesAndDrawsTheSecondOnce) {
  PlotWindow p;
  p.window->Open();
  EXPECT_TRUE(p.window->isVisible());
  EXPECT_EQ(p.Draws(), 1);
  auto* combo = p.Child<QComboBox>("Combo1");
  ASSERT_EQ(combo->count(), p.tp->dictionary.Nvars);
  for (int k = 0; k < combo->count(); ++k) {
    EXPECT_EQ(combo->itemText(k).toStdString(), p.tp->dictionary.variableNames[k + 1]);
  }
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(p.PlotSheet().Range("p_label").Text(), p.tp->dictionary.variableNames[2]);
  // The drawn picture is not null and matches the content rectangle of the image label exactly;
  // the Plot sheet carries one picture.
  EXPECT_FALSE(p.window->Picture().isNull());
  EXPECT_EQ(p.window->Picture().size(), p.Child<QLabel>("Image1")->contentsRect().size());
  EXPECT_EQ(p.PlotSheet().Pictures().size(), 1u);
  // Start values: width 1, observed on, log scale off; with width 1 the predicted series has bars.
  EXPECT_EQ(p.Child<QLineEdit>("txtBarWidth")->text(), "1");
  EXPECT_TRUE(p.Child<QCheckBox>("chkObserved")->isChecked());
  EXPECT_FALSE(p.Child<QCheckBox>("chkLogScale")->isChecked());
  EXPECT_TRUE(p.ChartHasBars());

  // Opening the open window only raises it.
  p.window->Open();
  // The draw count is still 1, so the second Open drew nothing.
  EXPECT_EQ(p.Draws(), 1);
  // Saves an image of the window under the given name.
  ui::test::Grab(*p.window, "frmPlot_linear");
}

// Each change of a control adds exactly one draw, which the running Draws() count from 2 to 5
// shows step by step.
TEST(frmPlot, EachChangeRedrawsWithWhatTheControlsSay) {
  PlotWindow p;
  p.window->Open();
  auto* combo = p.Child<QComboBox>("Combo1");
  // Down arrow moves the selection from index 1 to 2, so p_label reads variableNames[3].
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(p.Draws(), 2);
  EXPECT_EQ(p.PlotSheet().Range("p_label").Text(), p.tp->dictionary.variableNames[3]);

  QTest::mouseClick(p.Child<QCheckBox>("chkLogScale"), Qt::LeftButton);
  EXPECT_EQ(p.Draws(), 3);
  EXPECT_EQ(p.Chart().valueAxis.scaleType, sheets::ScaleType::Logarithmic);

  QTest::mouseClick(p.Child<QCheckBox>("chkObserved"), Qt::LeftButton);
  EXPECT_EQ(p.Draws(), 4);
  // With observed values off, the second series is left without values.
  EXPECT_TRUE(p.Chart().series.at(1).values.empty());

  p.Trigger("Plot");
  EXPECT_EQ(p.Draws(), 5);
  // A plain Plot press raises no message box.
  EXPECT_TRUE(p.tp.host.boxes.empty());

  // The widest width that fits single precision draws each bar to the edge of the value
  // axis: its upper extent stands at the single-precision maximum.
  p.Child<QLineEdit>("txtBarWidth")->setText("3.4028235e38");
  // The box is set without a key press; the Plot press is what reads the new width.
  p.Trigger("Plot");
  EXPECT_FALSE(p.window->Picture().isNull());
  EXPECT_TRUE(p.ChartHasBars());
  const sheets::Series& predicted = p.Chart().series.at(0);
  // Bounded by both lengths so neither list is read past its end; points without a bar are
  // skipped.
  for (size_t k = 0; k < predicted.values.size() && k < predicted.errorPlus.size(); ++k) {
    if (std::isnan(predicted.errorPlus[k])) continue;
    EXPECT_GE(predicted.errorPlus[k], static_cast<double>(std::numeric_limits<float>::max())) << k;
  }
}

// Letters typed into the width box leave it empty and draw nothing; leaving the box then draws
// once with the empty text taken as 0, so no bars, and a later width of 2.5 brings bars back at
// the next redraw.
TEST(frmPlot, AFailingWidthEmptiesTheBoxAndLeavingItRedraws) {
  PlotWindow p;
  p.window->Open();
  // Focus only moves within the active window, and QTRY_VERIFY waits through the event loop until
  // the focus has arrived.
  QApplication::setActiveWindow(p.window.get());
  auto* width = p.Child<QLineEdit>("txtBarWidth");
  width->setFocus();
  QTRY_VERIFY(width->hasFocus());
  QTest::keyClicks(width, "abc");
  // Each letter of "abc" is dropped as typed, so nothing is left.
  EXPECT_EQ(width->text(), "");
  EXPECT_EQ(p.Draws(), 1);

  p.Child<QComboBox>("Combo1")->setFocus();
  QTRY_VERIFY(!width->hasFocus());
  EXPECT_EQ(p.Draws(), 2);
  // On leaving, the empty box is rewritten as 0.
  EXPECT_EQ(width->text(), "0");
  EXPECT_FALSE(p.ChartHasBars());

  width->setFocus();
  QTRY_VERIFY(width->hasFocus());
  width->selectAll();
  QTest::keyClicks(width, "2.5");
  EXPECT_EQ(width->text(), "2.5");
  // Clicking the log box redraws, and that draw reads the 2.5 still in the box.
  QTest::mouseClick(p.Child<QCheckBox>("chkLogScale"), Qt::LeftButton);
  EXPECT_TRUE(p.ChartHasBars());
  ui::test::Grab(*p.window, "frmPlot_log");
}

// A width that a 32-bit real cannot hold is refused with its range when the box is left
// and at every redraw, which then does not happen: the box keeps its text and the focus.
TEST(frmPlot, AWidthBeyondARealIsRefusedAndDrawsNothing) {
  // As the host records it: the kind of window, then title and message, then the icon in brackets.
  const std::string refusal = "box: Value Out of Range: Enter a Number from 0 to 3.4028235E+38 [exclamation]";
  PlotWindow p;
  p.window->Open();
  QApplication::setActiveWindow(p.window.get());
  auto* width = p.Child<QLineEdit>("txtBarWidth");
  auto* combo = p.Child<QComboBox>("Combo1");
  width->setFocus();
  QTRY_VERIFY(width->hasFocus());
  width->selectAll();
  // 1e39 is above the single-precision maximum 3.4028235e38 named in the refusal.
  QTest::keyClicks(width, "1e39");
  // Cleared so that the next check holds only what leaving the box produces.
  p.tp.host.Clear();
  // The move is refused: focus stays in the width box, and the refusal reaches the host once
  // queued events are processed.
  combo->setFocus(Qt::MouseFocusReason);
  EXPECT_TRUE(width->hasFocus());
  QCoreApplication::processEvents();
  // Exactly one event, the refusal, and no "status: Plot", so nothing was drawn.
  EXPECT_EQ(p.tp.host.events, std::vector<std::string>{refusal});
  ui::test::Grab(*p.window, "frmPlot_out_of_range");

  p.tp.host.Clear();
  // Three actions that would redraw; the record afterwards holds two refusals, no draw status and
  // no delivered text, and the box keeps both its text and the focus.
  p.Trigger("Plot");
  p.Trigger("List Data");
  QCoreApplication::processEvents();
  QTest::mouseClick(p.Child<QCheckBox>("chkLogScale"), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(p.tp.host.events, (std::vector<std::string>{refusal, refusal}));
  EXPECT_TRUE(p.tp.host.texts.empty());
  EXPECT_EQ(width->text(), "1e39");
  EXPECT_TRUE(width->hasFocus());

  p.tp.host.Clear();
  width->selectAll();
  // A valid width typed over the bad one lets the focus leave, with one draw and no box.
  QTest::keyClicks(width, "2");
  combo->setFocus(Qt::MouseFocusReason);
  QTRY_VERIFY(!width->hasFocus());
  EXPECT_EQ(p.Draws(), 1);
  EXPECT_TRUE(p.tp.host.boxes.empty());
}

// List Data redraws once and delivers one text, shown in a text window titled Plot, that holds the
// variable's name and an area-weighted mean row.
TEST(frmPlot, ListDataDeliversThePlotAndCopyChartTakesThePicture) {
  PlotWindow p;
  p.window->Open();
  p.Trigger("List Data");
  EXPECT_EQ(p.Draws(), 2);
  ASSERT_EQ(p.tp.host.texts.size(), 1u);
  EXPECT_NE(std::find(p.tp.host.events.begin(), p.tp.host.events.end(), "text window: Plot"), p.tp.host.events.end());
  EXPECT_NE(p.tp.host.texts.front().find(p.tp->dictionary.variableNames[2]), std::string::npos);
  EXPECT_NE(p.tp.host.texts.front().find("Area-Wtd Mean"), std::string::npos);

  // Into the workbook the picture goes along.
  p.tp->caseData.modelOptions[OutputDestinationOption] = ExcelWorkbook;
  p.Trigger("List Data");
  auto output = workbook::OutputWorkbook(*p.tp);
  ASSERT_TRUE(output && output->FindSheet("Plot"));
  EXPECT_EQ(output->FindSheet("Plot")->Pictures().size(), 1u);

  QClipboard* clipboard = QGuiApplication::clipboard();
  // Cleared first so that a non-null image can only have come from Copy Chart; it must match the
  // window's picture in size.
  clipboard->clear();
  p.Trigger("Copy Chart");
  const QImage copied = clipboard->image();
  ASSERT_FALSE(copied.isNull());
  EXPECT_EQ(copied.size(), p.window->Picture().size());
}

// Help and the variable-descriptions button ask for topics 22 and 331, in that order.
TEST(frmPlot, HelpTopicsAndQuit) {
  PlotWindow p;
  p.window->Open();
  p.Trigger("Help");
  QTest::mouseClick(p.Child<QPushButton>("btnListVar"), Qt::LeftButton);
  EXPECT_EQ(p.helpTopics, (std::vector<int>{22, 331}));

  // Every control is moved off its start value by plain setters before Quit, so the reopening
  // below shows whether Open resets them.
  p.Child<QLineEdit>("txtBarWidth")->setText("3");
  p.Child<QCheckBox>("chkObserved")->setChecked(false);
  p.Child<QCheckBox>("chkLogScale")->setChecked(true);
  p.Child<QComboBox>("Combo1")->setCurrentIndex(4);
  p.Trigger("Quit");
  // Quit hides the window and leaves "status: Ready" as the last event.
  EXPECT_FALSE(p.window->isVisible());
  EXPECT_EQ(p.tp.host.events.back(), "status: Ready");

  // Loaded again, the controls are back at their start values.
  p.window->Open();
  EXPECT_EQ(p.Child<QLineEdit>("txtBarWidth")->text(), "1");
  EXPECT_TRUE(p.Child<QCheckBox>("chkObserved")->isChecked());
  EXPECT_FALSE(p.Child<QCheckBox>("chkLogScale")->isChecked());
  EXPECT_EQ(p.Child<QComboBox>("Combo1")->currentIndex(), 1);
}

// The window stays open over edits, reads and New: stale results draw nothing, and only
// the toolbar's own commands say why.
TEST(frmPlot, WithoutAValidRunNothingIsDrawn) {
  PlotWindow p;
  p.window->Open();
  // The number of texts delivered so far, so the check below shows that none were added.
  const auto deliveries = p.tp.host.texts.size();
  p.tp->resultsValid = 0;
  p.tp.host.Clear();
  // With results marked invalid, a control change clears the picture and the image label's pixmap,
  // draws nothing and shows no box.
  QTest::mouseClick(p.Child<QCheckBox>("chkLogScale"), Qt::LeftButton);
  EXPECT_TRUE(p.window->Picture().isNull());
  EXPECT_EQ(p.Child<QLabel>("Image1")->pixmap().isNull(), true);
  EXPECT_TRUE(p.tp.host.boxes.empty());
  EXPECT_EQ(p.Draws(), 0);

  p.Trigger("Plot");
  p.Trigger("List Data");
  // Only the toolbar commands explain themselves: Plot and List Data each show the same box.
  EXPECT_EQ(p.tp.host.boxes, (std::vector<std::string>(2, "You Must Run the Model First")));
  EXPECT_EQ(p.tp.host.texts.size(), deliveries);

  // A fresh run makes Plot draw again without reopening the window.
  engine::RunModel(*p.tp);
  p.Trigger("Plot");
  EXPECT_FALSE(p.window->Picture().isNull());
}

// One variable selects index 0 and labels the plot with variableNames[1]; with none the combo is
// empty, no picture is made, and Plot adds no draw, so the count stays at the 1 from the first
// opening.
TEST(frmPlot, FewerThanTwoVariables) {
  PlotWindow p;
  p.tp->dictionary.Nvars = 1;
  p.window->Open();
  EXPECT_EQ(p.Child<QComboBox>("Combo1")->currentIndex(), 0);
  EXPECT_EQ(p.PlotSheet().Range("p_label").Text(), p.tp->dictionary.variableNames[1]);
  EXPECT_EQ(p.Draws(), 1);
  p.Trigger("Quit");

  p.tp->dictionary.Nvars = 0;
  p.window->Open();
  EXPECT_EQ(p.Child<QComboBox>("Combo1")->count(), 0);
  EXPECT_TRUE(p.window->Picture().isNull());
  p.Trigger("Plot");
  EXPECT_EQ(p.Draws(), 1);
}

}  // namespace
