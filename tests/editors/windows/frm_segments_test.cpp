/*
 * Tests for the segment editor window. Each test opens it through a fixture, drives it the way a
 * user would and then checks the window, the case data in w.p, or both. The tests type into boxes,
 * choose list entries and click toolbar buttons, and they find widgets by object name. A prompt is
 * expected on w.prompts before the action that raises it and verified after that action. The
 * transcript's last entry records the buttons, the icon, the text and the answer.
 */
#include "editors/windows/frm_segments.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>

#include <functional>
#include <string>
#include <vector>

#include "editor_window_fixture.h"
#include "locale_scope.h"
#include "ui/help_context.h"

namespace {

using editors::frmSegments;
using editortest::Child;
using editortest::Choose;
using editortest::Click;
using editortest::Type;

// Builds the chain case and sets its segment count, then runs prepare, then opens the window.
// Because prepare runs before the window opens, the window shows whatever prepare wrote into the
// case.
struct Segments {
  editortest::WindowProgram w;
  std::unique_ptr<frmSegments> window;
  explicit Segments(int segments = 3, const std::function<void(casemodel::Program&)>& prepare = {}) {
    editortest::BuildChainCase(*w.p);
    editortest::SetSegmentCount(*w.p, segments);
    if (prepare) prepare(*w.p);
    window = editortest::OpenWindow<frmSegments>(w);
  }
  // Box b is the line edit named "txtSegment_b", and the tests use b as the field's index. For
  // example, 1 is the segment name, 5 the mean depth and 31 the first calibration mean.
  QLineEdit& Box(int b) { return *Child<QLineEdit>(*window, QString("txtSegment_%1").arg(b)); }
  QComboBox& Selector() { return *Child<QComboBox>(*window, "Combo1"); }
  QComboBox& Outflow() { return *Child<QComboBox>(*window, "Combo2"); }
  QString Label(const char* name) { return Child<QLabel>(*window, name)->text(); }
};

TEST(frmSegments, CaptionsTipsAndPages) {
  Segments s;
  EXPECT_EQ(s.window->windowTitle(), "Edit Segment Data");
  EXPECT_EQ(ui::HelpContext(*s.window), 3);
  using Texts = std::vector<std::pair<std::string, std::string>>;
  const Texts toolbar = {
      {"List", "List segment & tributary network"},
      {"Add", "Add a new segment at end of the segment list"},
      {"Insert", "Insert a new segment after the selected one"},
      {"Delete", "Delete selected segment"},
      {"Clear", "Assign default values to all input values for selected segment"},
      {"Undo", "Restore initial values for all segments"},
      {"Help", "Get Help"},
      {"Cancel", "Ignore edits & return to menu"},
      {"OK", "Keep edits & return to program menu"},
  };
  EXPECT_EQ(editortest::ToolbarTexts(*s.window), toolbar);
  auto* tabs = Child<QTabWidget>(*s.window, "SSTab1");
  ASSERT_EQ(tabs->count(), 4);
  EXPECT_EQ(tabs->tabText(0), "Morphometry");
  EXPECT_EQ(tabs->tabText(1), "Observed WQ");
  EXPECT_EQ(tabs->tabText(2), "&Calibration Factors");
  EXPECT_EQ(tabs->tabText(3), "Internal Load");
  // The window opens on the Calibration Factors page, which is index 2, not on the first page.
  EXPECT_EQ(tabs->currentIndex(), 2);
  EXPECT_EQ(s.Selector().toolTip(), "Select Segment to Be Edited");
  EXPECT_EQ(s.Outflow().toolTip(), "Segment Downstream of Current Segment ( 0 = Out of Reservoir )");
  // Pairs of box index and expected tool tip. Boxes 46 and 48 carry the same text.
  const std::vector<std::pair<int, const char*>> definitions = {
      {0, "Segment Number"},
      {1, "Name of the Segment"},
      {6, "Segment length (km2)"},
      {12, "Coefficient of Variation for Non-Agal Turbidity"},
      {29, "Observed Mean Conservative Substance Conc (-)"},
      {46, "Coefficient of Variation for Oxygen Depletion Calibration Factor"},
      {48, "Coefficient of Variation for Oxygen Depletion Calibration Factor"},
      {54, "Coefficient of Variation for Internal Load of Total Nitrogen"},
  };
  // The box index is streamed into each failure so the message names the box whose tip differs.
  for (const auto& [box, text] : definitions) EXPECT_EQ(s.Box(box).toolTip(), text) << box;
  EXPECT_EQ(s.Label("lblCount"), "Number of Segments = 3");
  // The mixed-depth row shows an estimate (label 22) and a fixed CV (label 23) for the chain
  // case's data.
  EXPECT_EQ(s.Label("lblSegments_22"), "3.9");
  EXPECT_EQ(Child<QLabel>(*s.window, "lblSegments_22")->toolTip(), "Mixed Layer Depth Predicted from Mean Depth");
  EXPECT_EQ(s.Label("lblSegments_23"), "0.12");
  EXPECT_EQ(s.Outflow().currentText(), "02 Mid Basin");
  // Equal minimum and maximum sizes mean the window cannot be resized.
  EXPECT_EQ(s.window->minimumSize(), s.window->maximumSize());
  editortest::GrabPages(*s.window, "frmSegments");
}

// The mixed-depth row's fixed CV is written with the locale's decimal mark, as the
// estimate beside it is.
TEST(frmSegments, TheMixedDepthRowShowsTheLocalesDecimalMark) {
  struct Case {
    QLocale locale;
    const char* mean;
    const char* cv;
  };
  // German writes a comma, while US English and the C locale both write a period. The C locale is
  // there to check a locale with no country.
  for (const Case& c :
       {Case{QLocale(QLocale::German, QLocale::Germany), "3,9", "0,12"},
        Case{QLocale(QLocale::English, QLocale::UnitedStates), "3.9", "0.12"}, Case{QLocale::c(), "3.9", "0.12"}}) {
    SCOPED_TRACE(c.locale.name().toStdString());
    const testsupport::LocaleScope scope(c.locale);
    // The fixture is built after the locale scope, so the window is opened under that locale.
    Segments s;
    EXPECT_EQ(s.Label("lblSegments_22").toStdString(), c.mean);
    EXPECT_EQ(s.Label("lblSegments_23").toStdString(), c.cv);
    if (c.locale.language() == QLocale::German) {
      Child<QTabWidget>(*s.window, "SSTab1")->setCurrentIndex(0);
      ui::test::Grab(*s.window, "frmSegments_Morphometry_de");
    }
  }
}

// A segment calibration writes the factors of the first four rows (dispersion, total P,
// total N, chlorophyll-a) back as fitted: each shows whole in its box, in the locale's
// decimal mark, at the default font.
TEST(frmSegments, AFittedCalibrationFactorShowsWholeInItsBox) {
  // For each value and its expected text, prepare sets the means of calibration rows 1 to 4 on
  // segment 1 before the window opens.
  editortest::ForEachFittedText([](float value, const QString& shown) {
    Segments s(3, [&](casemodel::Program& program) {
      for (int v = 1; v <= 4; ++v) program.caseData.segments[1].calibrationFactors[v].mean = value;
    });
    // Boxes 31, 33, 35 and 37 are every second box, which holds the mean of each of those four
    // rows.
    for (const int box : {31, 33, 35, 37}) {
      SCOPED_TRACE("box " + std::to_string(box));
      editortest::ExpectShownWhole(s.Box(box), shown);
    }
    if (shown == "0,0008888888") ui::test::Grab(*s.window, "frmSegments_fitted_de");
  });
}

// Typing a mean depth of 10 moves the mixed-depth estimate from 3.9 to 6.8 and puts the box's
// definition in the label.
TEST(frmSegments, TypingAMeanDepthAndLeavingShowsTheEstimate) {
  Segments s;
  Child<QTabWidget>(*s.window, "SSTab1")->setCurrentIndex(0);
  Type(s.Box(5), "10");
  EXPECT_EQ(s.Label("lblSegments_22"), "6.8");
  EXPECT_EQ(s.window->DefinitionLabel()->text(), "Mean depth (meters)");
  Type(s.Box(5), "-");
  EXPECT_EQ(s.Box(5).text(), "-");  // may stand while typed; the estimate reads 0
  EXPECT_EQ(s.Label("lblSegments_22"), "0.0");
  // Leaving the box empty writes "0" back into it.
  Type(s.Box(5), "");
  EXPECT_EQ(s.Box(5).text(), "0");
  Child<QTabWidget>(*s.window, "SSTab1")->setCurrentIndex(1);
  // On the Observed WQ page, typing 0 in box 17 sets labels 35 and 36 to 0.08 and 0.20.
  Type(s.Box(17), "0");
  EXPECT_EQ(s.Label("lblSegments_35"), "0.08");
  EXPECT_EQ(s.Label("lblSegments_36"), "0.20");
}

TEST(frmSegments, TheOutflowListStoresOnlyWhatTheUserChose) {
  Segments s;
  // An outflow the list does not hold leaves it without a selection; OK keeps it.
  s.w.p->caseData.segments[2].outflowSegment = 7;
  Choose(s.Selector(), 1);
  EXPECT_EQ(s.Outflow().currentIndex(), -1);
  Click(*s.window, "OK");
  EXPECT_EQ(s.w.p->caseData.segments[2].outflowSegment, 7);
  EXPECT_EQ(s.window->result(), QDialog::Accepted);

  Segments t;
  // Outflow index 0 is "Out of Reservoir". The choice reaches segment 1's data when the selector
  // moves on to segment 3.
  Choose(t.Outflow(), 0);
  Choose(t.Selector(), 2);
  EXPECT_EQ(t.w.p->caseData.segments[1].outflowSegment, 0);  // "Out of Reservoir"
  EXPECT_EQ(t.Box(1).text(), "Dam Basin");
}

TEST(frmSegments, ARefusedSwitchKeepsTheSegmentSelected) {
  Segments s;
  Child<QTabWidget>(*s.window, "SSTab1")->setCurrentIndex(0);
  // Outflow index 1 is segment 1, the segment being edited.
  Choose(s.Outflow(), 1);  // into itself
  s.w.prompts.ExpectMessage("The outflow segment cannot equal the selected segment");
  Choose(s.Selector(), 2);
  s.w.prompts.Verify();
  EXPECT_EQ(s.w.prompts.Transcript().back(),
            "message [ok, exclamation, \"\"] The outflow segment cannot equal the selected segment -> ok");
  // The refused switch leaves selector index 0 and segment 1's name in place.
  EXPECT_EQ(s.Selector().currentIndex(), 0);
  EXPECT_EQ(s.Box(1).text(), "Upper Arm");
}

TEST(frmSegments, AddAtFortyNineIsRefusedWithAnExclamation) {
  Segments s(49);
  s.w.prompts.ExpectMessage("Too many segments");
  Click(*s.window, "Add");
  s.w.prompts.Verify();
  EXPECT_EQ(s.w.prompts.Transcript().back(), "message [ok, exclamation, \"\"] Too many segments -> ok");
  // Neither the case's segment count nor the selector grows past 49.
  EXPECT_EQ(s.w.p->caseData.Nseg, 49);
  EXPECT_EQ(s.Selector().count(), 49);
}

TEST(frmSegments, InsertShowsTheNewSegmentAndTheRebuiltLists) {
  Segments s;
  // The question is answered Yes. With segment 1 selected, the new segment goes in as number 2.
  s.w.prompts.ExpectMessage("Insert New Segment ?", ui::Answer::Yes);
  Click(*s.window, "Insert");
  s.w.prompts.Verify();
  EXPECT_EQ(s.w.prompts.Transcript().back(), "message [yes-no, no icon, \"\"] Insert New Segment ? -> yes");
  EXPECT_EQ(s.Selector().count(), 4);
  EXPECT_EQ(s.Selector().currentIndex(), 1);
  // The old segment 2 now sits third and is renumbered 03.
  EXPECT_EQ(s.Selector().itemText(2), "03 Mid Basin");
  // The outflow list holds "Out of Reservoir" plus one entry per segment, so 4 segments give 5
  // entries. The new segment starts on entry 0.
  EXPECT_EQ(s.Outflow().count(), 5);
  EXPECT_EQ(s.Outflow().currentIndex(), 0);
  EXPECT_EQ(s.Box(1).text(), "????????");
  EXPECT_EQ(s.Box(0).text(), "2");
  EXPECT_EQ(s.Label("lblCount"), "Number of Segments = 4");
}

}  // namespace
