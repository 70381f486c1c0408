/*
 * Exercises LandUseEditor over the chain case: text is typed into the screen boxes, then Store,
 * RecordChosen and Command run, and the case's landUses array is read back. Each test builds its
 * own LandUsesOpen, so no state passes from one test to the next. Questions are answered in
 * advance through the scripted prompts, and Take returns the transcript of what was asked.
 */
#include "editors/land_uses.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor_fixture.h"

namespace {

using namespace casemodel;
using editors::EditorOutcome;
using editors::LandUseEditor;
using editortest::ScriptedEditorPrompts;
using Lines = std::vector<std::string>;

// The chain case open in the land-use editor.
struct LandUsesOpen {
  editortest::EditorProgram p;
  ScriptedEditorPrompts prompts;
  // Case text captured before the editor loads, so Cancel can be checked against it.
  std::string atOpening;
  std::unique_ptr<LandUseEditor> editor;

  LandUsesOpen() {
    editortest::BuildChainCase(*p);
    atOpening = editortest::CaseText(*p);
    editor = std::make_unique<LandUseEditor>(*p, prompts);
    editor->Load();
  }
  std::string& Box(int b) { return editor->screen.boxes[b]; }
  // landUses is indexed by land-use number from 1, while screen records count from 0: record 0,
  // "01 Forest", is Use(1).
  const LandUse& Use(int u) { return p->caseData.landUses[u]; }
};

TEST(LandUseEditor, EveryBoxStoresIntoItsOwnField) {
  LandUsesOpen o;
  EXPECT_EQ(o.editor->screen.records.size(), 8u);
  EXPECT_EQ(o.editor->screen.records[0], "01 Forest");
  EXPECT_EQ(o.Box(0), "Forest");
  EXPECT_EQ(o.Box(1), "0.25");
  // Box b gets 100 + b, so each stored value shows which box it came from; for example, 103 must
  // land in the TotalP export mean.
  for (int b = 1; b < editors::LandUseBoxCount; ++b) o.Box(b) = std::to_string(100 + b);
  o.Box(0) = "Woods";
  o.editor->Store();
  const LandUse& u = o.Use(1);
  const std::vector<std::pair<int, Real>> fields = {
      {1, u.runoff.mean},
      {2, u.runoff.cv},
      {3, u.exportConc[TotalP].mean},
      {4, u.exportConc[TotalP].cv},
      {5, u.exportConc[OrthoP].mean},
      {6, u.exportConc[OrthoP].cv},
      {7, u.exportConc[TotalN].mean},
      {8, u.exportConc[TotalN].cv},
      {9, u.exportConc[InorganicN].mean},
      {10, u.exportConc[InorganicN].cv},
      {11, u.exportConc[ConservativeSubstance].mean},
      {12, u.exportConc[ConservativeSubstance].cv},
  };
  // A value in the wrong field prints the box number, so the mismatched mapping is easy to find.
  for (const auto& [box, value] : fields) EXPECT_EQ(value, 100 + box) << "box " << box;
  EXPECT_EQ(u.name, "Woods");
  EXPECT_EQ(o.editor->screen.records[0], "01 Woods");
}

TEST(LandUseEditor, SwitchingStoresTheTypedValues) {
  LandUsesOpen o;
  o.editor->RecordChosen(1);
  o.Box(1) = "0.7";
  // Choosing another record stores the boxes of land use 2 first; CurrentRecord counts from 1, so
  // position 4 is land use 5.
  o.editor->RecordChosen(4);
  EXPECT_EQ(o.editor->CurrentRecord(), 5);
  EXPECT_EQ(o.Box(0), "Wetland");
  o.editor->RecordChosen(1);
  EXPECT_EQ(o.Box(1), "0.7");
  EXPECT_EQ(o.Use(2).runoff.mean, 0.7f);
}

TEST(LandUseEditor, ClearStoresAtOnceAndCancelBringsItBack) {
  LandUsesOpen o;
  // Position 2 selects land use 3, whose cleared values and default name "Landuse 3" are written
  // to the case without any Store.
  o.editor->RecordChosen(2);
  o.prompts.Answer(true);
  o.editor->Command("Clear");
  EXPECT_EQ(o.prompts.Take(), (Lines{"ask: Clear all inputs for current land use? -> yes"}));
  EXPECT_EQ(o.Use(3).name, "Landuse 3");
  EXPECT_EQ(o.Use(3).runoff, (MeanCv{0, 0}));
  EXPECT_EQ(o.Use(3).exportConc[TotalP], (MeanCv{0, 0}));
  EXPECT_EQ(o.editor->screen.records[2], "03 Landuse 3");
  EXPECT_EQ(o.Box(12), "0");

  // A "no" answer is still logged as a question, and the case is left as it was.
  o.prompts.Answer(false);
  o.editor->Command("Clear");
  EXPECT_EQ(o.prompts.Take(), (Lines{"ask: Clear all inputs for current land use? -> no"}));

  // Set before Cancel so the test can see that Cancel resets it to 0.
  o.p->resultsValid = 1;
  EXPECT_EQ(o.editor->Command("Cancel"), EditorOutcome::Cancelled);
  EXPECT_EQ(editortest::CaseText(*o.p), o.atOpening);
  EXPECT_EQ(o.Use(3).name, "Row Crops");
  EXPECT_EQ(o.p->resultsValid, 0);
}

}  // namespace
