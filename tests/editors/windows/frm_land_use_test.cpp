/*
 * Tests the nonpoint-source export-coefficient editor over the chain case. LandUses builds the
 * case and opens the window through the shared helpers. The tests check captions, tips and the
 * land-use selector, then type into a box, pick another land use and answer the Clear question,
 * reading the case afterwards.
 */
#include "editors/windows/frm_land_use.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <string>
#include <vector>

#include "editor_window_fixture.h"
#include "ui/help_context.h"

namespace {

using editors::frmLandUse;
using editortest::Child;
using editortest::Choose;
using editortest::Click;
using editortest::Type;

struct LandUses {
  editortest::WindowProgram w;
  std::unique_ptr<frmLandUse> window;
  LandUses() {
    editortest::BuildChainCase(*w.p);
    window = editortest::OpenWindow<frmLandUse>(w);
  }
  // Boxes are named Text1_ followed by their index, and Combo1 selects the land use being edited.
  QLineEdit& Box(int b) { return *Child<QLineEdit>(*window, QString("Text1_%1").arg(b)); }
  QComboBox& Selector() { return *Child<QComboBox>(*window, "Combo1"); }
};

TEST(frmLandUse, CaptionsAndTips) {
  LandUses l;
  EXPECT_EQ(l.window->windowTitle(), "Edit NonPoint Source Export Coefficients");
  EXPECT_EQ(ui::HelpContext(*l.window), 6);
  using Texts = std::vector<std::pair<std::string, std::string>>;
  const Texts toolbar = {
      {"Clear", "Clear values for current land use"},
      {"Undo", "Restore initial values for all land uses"},
      {"Help", "Get Help"},
      {"Cancel", "Ignore edits & return to program menu"},
      {"OK", "Save edits & return to program menu"},
  };
  EXPECT_EQ(editortest::ToolbarTexts(*l.window), toolbar);
  EXPECT_EQ(l.Selector().toolTip(), "Select Land Use to be Edited");
  // The chain case has eight land-use entries, with Forest first.
  EXPECT_EQ(l.Selector().count(), 8);
  EXPECT_EQ(l.Selector().currentText(), "01 Forest");
  EXPECT_EQ(l.Box(0).toolTip(), "Land Use Name");
  EXPECT_EQ(l.Box(12).toolTip(), "CV of Runoff Conservative Substance Conc (ppb)");
  EXPECT_EQ(l.window->minimumSize(), l.window->maximumSize());
  editortest::GrabPages(*l.window, "frmLandUse");
}

TEST(frmLandUse, ANegativeRunoffCannotBeTypedAndClearStoresAtOnce) {
  LandUses l;
  Type(l.Box(1), "-0.5");
  // Of the typed -0.5, the box keeps only "0", so runoff cannot go negative.
  EXPECT_EQ(l.Box(1).text(), "0");
  EXPECT_EQ(l.window->DefinitionLabel()->text(), "");  // only the mouse sets it here
  // Index 2 is the third land use.
  Choose(l.Selector(), 2);
  l.w.prompts.ExpectMessage("Clear all inputs for current land use?", ui::Answer::Yes);
  Click(*l.window, "Clear");
  l.w.prompts.Verify();
  EXPECT_EQ(l.Selector().currentText(), "03 Landuse 3");
  EXPECT_EQ(l.Box(0).text(), "Landuse 3");
  // After Clear, land use 3 keeps its name in the case. Land use 1's runoff, edited before the
  // switch, reads 0 in the case as well.
  EXPECT_EQ(l.w.p->caseData.landUses[3].name, "Landuse 3");
  EXPECT_EQ(l.w.p->caseData.landUses[1].runoff.mean, 0);
}

}  // namespace
