/*
 * Exercises TributaryEditor over the chain case, resized to a chosen tributary count. The numeric
 * boxes, the name box, the segment list and the type list are driven through Store, RecordChosen
 * and Command, and the case tributaries are read back. The segment list position is the segment
 * number, with 0 meaning no segment. The type list position is the type code less one. Add and
 * Insert stop at 99 tributaries before asking. Cancel returns to the case text captured when the
 * editor loaded.
 */
#include "editors/tributaries.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor_fixture.h"

namespace {

using namespace casemodel;
using editors::EditorOutcome;
using editors::TributaryEditor;
using editors::TributaryScreen;
using editortest::ScriptedEditorPrompts;
using Lines = std::vector<std::string>;

// The chain case open in the tributary editor.
struct TribsOpen {
  editortest::EditorProgram p;
  ScriptedEditorPrompts prompts;
  std::string atOpening;
  std::unique_ptr<TributaryEditor> editor;

  // The default of 2 keeps the chain case's own tributaries; tests pass 0 and 98 to 100 to reach
  // the edges.
  explicit TribsOpen(int tributaries = 2) {
    editortest::BuildChainCase(*p);
    editortest::SetTributaryCount(*p, tributaries);
    p->resultsValid = 1;
    atOpening = editortest::CaseText(*p);
    editor = std::make_unique<TributaryEditor>(*p, prompts);
    editor->Load();
    p.tp.host.Clear();
  }
  std::string& Box(int b) { return editor->screen.boxes[b]; }
  const Tributary& Trib(int t) { return p->caseData.tributaries[t]; }
};

TEST(TributaryEditor, LoadShowsTributaryOneItsListsAndTheLandUseNames) {
  TribsOpen o;
  const TributaryScreen& screen = o.editor->screen;
  EXPECT_EQ(screen.count, "Number of Tributaries = 2");
  EXPECT_EQ(screen.records, (Lines{"01 Mill Creek", "02 Dam Spring"}));
  EXPECT_EQ(screen.segments, (Lines{"No Segment - Trib. Ignored", "01 Upper Arm", "02 Mid Basin", "03 Dam Basin"}));
  ASSERT_EQ(screen.types.size(), 5u);
  EXPECT_EQ(screen.types[0], "01 Monitored Inflow");
  EXPECT_EQ(screen.segmentPosition, 2);
  // Position 0 shows type code 1, "01 Monitored Inflow", so position = code − 1.
  EXPECT_EQ(screen.typePosition, 0);
  EXPECT_EQ(screen.landUseCaptions[0], "Forest");
  // Captions come from the case's eight land-use names, in order.
  EXPECT_EQ(screen.landUseCaptions[7], "Bare Soil");
  EXPECT_EQ(o.Box(editors::TributaryNameBox), "Mill Creek");
  EXPECT_EQ(o.Box(0), "150");
  // Land-use area k is held in box 13 + k, as the pairs below show (14→1, 17→4, 21→8), so box 15
  // is land use 2.
  EXPECT_EQ(o.Box(15), "15");  // land use 2
}

TEST(TributaryEditor, EveryBoxStoresIntoItsOwnFieldAndShowsItAgain) {
  TribsOpen o;
  // Each box gets 100 + b, so every stored value names its source box; the name box is then given
  // a real name.
  for (int b = 0; b < editors::TributaryBoxCount; ++b) o.Box(b) = std::to_string(100 + b);
  o.Box(editors::TributaryNameBox) = "Renamed";
  o.editor->Store();
  const Tributary& t = o.Trib(1);
  const std::vector<std::pair<int, Real>> fields = {
      {0, t.drainageArea},
      {1, t.flow.mean},
      {2, t.flow.cv},
      {3, t.inflowConc[TotalP].mean},
      {4, t.inflowConc[TotalP].cv},
      {5, t.inflowConc[OrthoP].mean},
      {6, t.inflowConc[OrthoP].cv},
      {7, t.inflowConc[TotalN].mean},
      {8, t.inflowConc[TotalN].cv},
      {9, t.inflowConc[InorganicN].mean},
      {10, t.inflowConc[InorganicN].cv},
      {11, t.inflowConc[ConservativeSubstance].mean},
      {12, t.inflowConc[ConservativeSubstance].cv},
      {14, t.landUseAreas[1]},
      {17, t.landUseAreas[4]},
      {21, t.landUseAreas[8]},
  };
  for (const auto& [box, value] : fields) EXPECT_EQ(value, 100 + box) << "box " << box;
  EXPECT_EQ(t.name, "Renamed");
  EXPECT_EQ(o.editor->screen.records[0], "01 Renamed");

  const editors::BoxTexts stored = o.editor->screen.boxes;
  o.editor->RecordChosen(1);
  EXPECT_EQ(o.Box(editors::TributaryNameBox), "Dam Spring");
  // Dam Spring has the point-source type, code 3, shown at position 2.
  EXPECT_EQ(o.editor->screen.typePosition, 2);  // point source
  o.editor->RecordChosen(0);
  // Coming back to tributary 1 gives exactly the same texts, so storing and showing lose nothing.
  EXPECT_EQ(o.editor->screen.boxes, stored);
}

TEST(TributaryEditor, ListsStoreTheirPositionsButNeverMinusOne) {
  TribsOpen o;
  TributaryScreen& screen = o.editor->screen;
  screen.segmentPosition = 0;  // "No Segment - Trib. Ignored"
  screen.typePosition = 4;
  o.editor->Store();
  EXPECT_EQ(o.Trib(1).tribSegment, 0);
  // Position 4 stores type code 5, DownstreamBoundary; position 0 stores no segment.
  EXPECT_EQ(o.Trib(1).tribType, DownstreamBoundary);
  screen.segmentPosition = -1;
  screen.typePosition = -1;
  o.editor->Store();
  // Position -1 on either list, as when nothing is selected, leaves the stored value as it was.
  EXPECT_EQ(o.Trib(1).tribSegment, 0);
  EXPECT_EQ(o.Trib(1).tribType, DownstreamBoundary);

  // A type outside the list (read from a file) is shown at a position the list lacks
  // and stays as it is.
  o.p->caseData.tributaries[2].tribType = 9;
  o.editor->RecordChosen(1);
  // Type 9 is shown at position 8, past the five entries; leaving the record does not overwrite
  // it.
  EXPECT_EQ(screen.typePosition, 8);
  o.editor->RecordChosen(0);
  EXPECT_EQ(o.Trib(2).tribType, 9);
}

TEST(TributaryEditor, AddAndInsertStopAtNinetyNineBeforeAnyQuestion) {
  struct Case {
    int tributaries;
    const char* command;
    Lines transcript;
    int tributariesAfter;
    int currentAfter;
  };
  // Add appends the new tributary and makes it current (99); Insert places it after the current
  // one (2). At 99 or more the refusal comes before any question and the current record stays 1.
  const std::vector<Case> cases = {
      {98, "Add", {"ask: Add New Tributary ? -> yes"}, 99, 99},
      {98, "Insert", {"ask: Insert New Tributary ? -> yes"}, 99, 2},
      {99, "Add", {"refuse: Too many tributaries"}, 99, 1},
      {99, "Insert", {"refuse: Too many tributaries"}, 99, 1},
      {100, "Add", {"refuse: Too many tributaries"}, 100, 1},
      {100, "Insert", {"refuse: Too many tributaries"}, 100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tributaries) + " " + c.command);
    TribsOpen o(c.tributaries);
    if (c.tributaries < 99) o.prompts.Answer(true);
    o.Box(editors::TributaryNameBox) = "typed";
    o.editor->Command(c.command);
    EXPECT_EQ(o.prompts.Take(), c.transcript);
    EXPECT_EQ(o.p->caseData.Ntrib, c.tributariesAfter);
    EXPECT_EQ(o.editor->CurrentRecord(), c.currentAfter);
    // Only a command that went ahead stores the typed name into tributary 1; after a refusal the
    // box keeps "typed", unstored.
    EXPECT_EQ(o.Trib(1).name, c.tributaries < 99 ? "typed" : "Mill Creek");
    EXPECT_EQ(o.Box(editors::TributaryNameBox), c.tributaries < 99 ? "????????" : "typed");
    EXPECT_EQ(o.editor->screen.records.size(), static_cast<std::size_t>(c.tributariesAfter));
  }
}

TEST(TributaryEditor, DeleteAsksByNameAndKeepsTheOnlyTributary) {
  TribsOpen o;
  o.editor->RecordChosen(1);
  o.prompts.Answer(true);
  o.editor->Command("Delete");
  // The question names the tributary, while the segment editor asks by number and name.
  EXPECT_EQ(o.prompts.Take(), (Lines{"ask: Delete Tributary Dam Spring ? -> yes"}));
  EXPECT_EQ(o.p->caseData.Ntrib, 1);
  EXPECT_EQ(o.editor->CurrentRecord(), 1);
  EXPECT_EQ(o.editor->screen.records, (Lines{"01 Mill Creek"}));

  o.prompts.Answer(true);
  // Even for the last tributary the question is asked and answered yes, yet Ntrib stays 1 and the
  // tributary is kept.
  o.editor->Command("Delete");
  EXPECT_EQ(o.prompts.Take(), (Lines{"ask: Delete Tributary Mill Creek ? -> yes"}));
  EXPECT_EQ(o.p->caseData.Ntrib, 1);
  EXPECT_EQ(o.Trib(1).name, "Mill Creek");
}

TEST(TributaryEditor, ClearKeepsNameSegmentAndType) {
  TribsOpen o;
  o.editor->RecordChosen(1);
  o.Box(editors::TributaryNameBox) = "Edited, not stored";
  o.prompts.Answer(true);
  o.editor->Command("Clear");
  EXPECT_EQ(o.prompts.Take(), (Lines{"ask: Clear All Input Values for Selected Tributary? -> yes"}));
  const Tributary& t = o.Trib(2);
  // Name, segment and type come from the stored tributary, not from the edited box; flow and
  // concentrations are cleared to 0.
  EXPECT_EQ(t.name, "Dam Spring");
  EXPECT_EQ(t.tribSegment, 3);
  EXPECT_EQ(t.tribType, PointSource);
  EXPECT_EQ(t.flow, (MeanCv{0, 0}));
  EXPECT_EQ(t.inflowConc[TotalP], (MeanCv{0, 0}));
  EXPECT_EQ(o.Box(editors::TributaryNameBox), "Dam Spring");
}

TEST(TributaryEditor, OkInvalidatesAndCancelRestores) {
  TribsOpen o;
  o.Box(1) = "77";
  EXPECT_EQ(o.editor->Command("OK"), EditorOutcome::Accepted);
  EXPECT_EQ(o.Trib(1).flow.mean, 77);
  EXPECT_EQ(o.p->resultsValid, 0);
  // Cancel after an Accepted OK still restores the case text captured on opening, not the text at
  // OK.
  EXPECT_EQ(o.editor->Command("Cancel"), EditorOutcome::Cancelled);
  EXPECT_EQ(editortest::CaseText(*o.p), o.atOpening);
}

// A case file may hold no tributary: Add and Insert make tributary 1, Cancel takes it back.
TEST(TributaryEditor, ACaseWithoutTributariesGetsTributaryOneFromAddOrInsert) {
  for (const char* command : {"Add", "Insert"}) {
    SCOPED_TRACE(command);
    TribsOpen o(0);
    EXPECT_EQ(o.editor->screen.count, "Number of Tributaries = 0");
    o.prompts.Answer(true);
    EXPECT_EQ(o.editor->Command(command), EditorOutcome::Stay);
    EXPECT_EQ(o.prompts.Take(), (Lines{std::string("ask: ") + command + " New Tributary ? -> yes"}));
    EXPECT_EQ(o.p->caseData.Ntrib, 1);
    EXPECT_EQ(o.editor->CurrentRecord(), 1);
    EXPECT_EQ(o.editor->screen.count, "Number of Tributaries = 1");
    EXPECT_EQ(o.editor->screen.records, (Lines{"01 ????????"}));
    EXPECT_EQ(o.Box(editors::TributaryNameBox), "????????");
    o.Box(1) = "12";
    // Tributaries have no positivity check, so OK is accepted with only a flow typed.
    EXPECT_EQ(o.editor->Command("OK"), EditorOutcome::Accepted);
    EXPECT_EQ(o.Trib(1).flow.mean, 12);
    EXPECT_EQ(o.editor->Command("Cancel"), EditorOutcome::Cancelled);
    // Cancel removes the tributary added since loading, so the count goes back to 0.
    EXPECT_EQ(o.p->caseData.Ntrib, 0);
  }
}

}  // namespace
