/*
 * Tests for the tributary editor window, built on the same pattern as the segment tests. The
 * fixture builds the chain case with a set number of tributaries and opens the window. Combo1
 * selects the tributary, and cmbTribSeg and cmbTribType hold its segment and type. Tests check
 * captions and tips, land-use labels, what the lists store, and the refused insert.
 */
#include "editors/windows/frm_tribs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <string>
#include <vector>

#include "editor_window_fixture.h"
#include "ui/help_context.h"

namespace {

using editors::frmTribs;
using editortest::Child;
using editortest::Choose;
using editortest::Click;
using editortest::Type;

struct Tribs {
  editortest::WindowProgram w;
  std::unique_ptr<frmTribs> window;
  // There is no prepare step here, so tests change the case after the window opens and then
  // reselect a tributary to load the change.
  explicit Tribs(int tributaries = 2) {
    editortest::BuildChainCase(*w.p);
    editortest::SetTributaryCount(*w.p, tributaries);
    window = editortest::OpenWindow<frmTribs>(w);
  }
  QLineEdit& Box(int b) { return *Child<QLineEdit>(*window, QString("txtText_%1").arg(b)); }
  QComboBox& List(const char* name) { return *Child<QComboBox>(*window, name); }
};

TEST(frmTribs, CaptionsTipsPagesAndLandUseNames) {
  Tribs t;
  EXPECT_EQ(t.window->windowTitle(), "Edit Tributary Data");
  EXPECT_EQ(ui::HelpContext(*t.window), 4);
  using Texts = std::vector<std::pair<std::string, std::string>>;
  const Texts toolbar = {
      {"List", "List segment & tributary network"},
      {"Add", "Add a new tributary at end of the current list"},
      {"Insert", "Insert a new tributary after the currently selected one"},
      {"Delete", "Delete the selected tributary"},
      {"Clear", "Assign default values to selected tributary"},
      {"Undo", "Restore initial values"},
      {"Help", "Get help"},
      {"Cancel", "Ignore edits & return to program menu"},
      {"OK", "Save edits & return to program menu"},
  };
  EXPECT_EQ(editortest::ToolbarTexts(*t.window), toolbar);
  auto* tabs = Child<QTabWidget>(*t.window, "SSTab1");
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), "Monitored Inputs");
  EXPECT_EQ(tabs->tabText(1), "Land Uses");
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_EQ(Child<QLabel>(*t.window, "lblLabel_12")->text(), "Forest");
  EXPECT_EQ(Child<QLabel>(*t.window, "lblLabel_19")->text(), "Bare Soil");
  EXPECT_EQ(t.Box(21).toolTip(), "Drainage Area in LandUse Category 8");
  EXPECT_EQ(t.Box(8).toolTip(), "Coefficient of Variation for Total P Nitrogen");
  EXPECT_EQ(t.List("cmbTribSeg").currentText(), "02 Mid Basin");
  EXPECT_EQ(t.List("cmbTribType").currentText(), "01 Monitored Inflow");
  EXPECT_EQ(t.List("cmbTribType").toolTip(), "Select Tributary Type");
  EXPECT_EQ(Child<QLabel>(*t.window, "lblCount")->text(), "Number of Tributaries = 2");
  editortest::GrabPages(*t.window, "frmTribs");
}

TEST(frmTribs, ATypeTheListLacksIsKeptAndAChosenSegmentStored) {
  Tribs t;
  // Type 9 is not in the type list, so showing tributary 2 leaves the type list with no selection.
  // After OK, the type stays 9 while the chosen segment, 0, is stored.
  t.w.p->caseData.tributaries[2].tribType = 9;
  Choose(t.List("Combo1"), 1);
  EXPECT_EQ(t.List("cmbTribType").currentIndex(), -1);
  Choose(t.List("cmbTribSeg"), 0);
  Click(*t.window, "OK");
  EXPECT_EQ(t.w.p->caseData.tributaries[2].tribType, 9);
  EXPECT_EQ(t.w.p->caseData.tributaries[2].tribSegment, 0);
  EXPECT_EQ(t.window->result(), QDialog::Accepted);
}

TEST(frmTribs, AtNinetyNineAddIsRefusedBeforeTheQuestion) {
  Tribs t(99);
  // The typed flow "12" is not stored before the refusal: tributary 1's flow mean stays 60, and
  // the selection stays on index 0.
  Type(t.Box(1), "12");
  t.w.prompts.ExpectMessage("Too many tributaries");
  Click(*t.window, "Insert");
  t.w.prompts.Verify();
  EXPECT_EQ(t.w.prompts.Transcript().back(), "message [ok, exclamation, \"\"] Too many tributaries -> ok");
  EXPECT_EQ(t.w.p->caseData.tributaries[1].flow.mean, 60);  // nothing stored
  EXPECT_EQ(t.List("Combo1").count(), 99);
  EXPECT_EQ(t.List("Combo1").currentIndex(), 0);
}

TEST(frmTribs, ChangesPutTheirDefinitionInTheLabel) {
  Tribs t;
  // A negative concentration is shown as "0" once the box is left.
  Type(t.Box(3), "-5");
  EXPECT_EQ(t.Box(3).text(), "0");
  EXPECT_EQ(t.window->DefinitionLabel()->text(), "Total Phosphorus Conc (ppb)");
  // Showing tributary 2 refills the boxes in index order. The label therefore ends on the
  // definition of the last box changed, while tributary 1 keeps the 0 that was typed.
  Choose(t.List("Combo1"), 1);  // the show changes the boxes in index order
  EXPECT_EQ(t.window->DefinitionLabel()->text(), "Drainage Area in LandUse Category 2");
  EXPECT_EQ(t.w.p->caseData.tributaries[1].inflowConc[casemodel::TotalP].mean, 0);
}

}  // namespace
