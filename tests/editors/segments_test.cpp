/*
 * Exercises SegmentEditor over the chain case, which is resized to a chosen segment count. The
 * screen boxes, the outflow list position, RecordChosen, BoxLeft and Command are driven, then the
 * case segments, tributaries and channels are read back. Boxes map by index: 1 is the name, 3 the
 * segment group, 4 to 6 area, mean depth and length, and 7 onward means, CVs and factors. Prompts
 * record questions and refusals in order, and the host records the reassignment messages and the
 * listing texts. Each test gets a fresh SegmentsOpen with results marked valid, so an Accepted OK
 * or an Undo can be seen clearing them.
 */
#include "editors/segments.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor_fixture.h"
#include "listing_fixture.h"

namespace {

using namespace casemodel;
using editors::EditorOutcome;
using editors::SegmentEditor;
using editortest::ScriptedEditorPrompts;
using Lines = std::vector<std::string>;

// The chain case open in the segment editor.
struct SegmentsOpen {
  editortest::EditorProgram p;
  ScriptedEditorPrompts prompts;
  std::string atOpening;
  std::unique_ptr<SegmentEditor> editor;

  // The default of 3 keeps the chain case's own segments; tests pass 0, 1 and 48 to 50 to reach
  // the edges.
  explicit SegmentsOpen(int segments = 3) {
    editortest::BuildChainCase(*p);
    editortest::SetSegmentCount(*p, segments);
    p->resultsValid = 1;
    atOpening = editortest::CaseText(*p);
    editor = std::make_unique<SegmentEditor>(*p, prompts);
    editor->Load();
    // Host output from loading is dropped, so only messages from the test's own commands remain.
    p.tp.host.Clear();
  }
  std::string& Box(int b) { return editor->screen.boxes[b]; }
  // Segments are indexed by number from 1, so record position 1 is Seg(2).
  const Segment& Seg(int s) { return p->caseData.segments[s]; }
  // Area, depth and length that pass the check.
  void MakeValid() {
    Box(4) = "1";
    Box(5) = "2";
    Box(6) = "3";
  }
};

TEST(SegmentEditor, LoadShowsSegmentOneAndItsLists) {
  SegmentsOpen o;
  EXPECT_EQ(o.editor->CurrentRecord(), 1);
  EXPECT_EQ(o.editor->screen.count, "Number of Segments = 3");
  EXPECT_EQ(o.editor->screen.records, (Lines{"01 Upper Arm", "02 Mid Basin", "03 Dam Basin"}));
  EXPECT_EQ(o.editor->screen.outflows, (Lines{"Out of Reservoir", "01 Upper Arm", "02 Mid Basin", "03 Dam Basin"}));
  // The outflow list starts with "Out of Reservoir", so the position equals the outflow segment
  // number: Upper Arm drains into 2.
  EXPECT_EQ(o.editor->screen.outflowPosition, 2);
  EXPECT_EQ(o.Box(0), "1");
  EXPECT_EQ(o.Box(1), "Upper Arm");
  EXPECT_EQ(o.Box(3), "1");
  EXPECT_EQ(o.Box(5), "4");
  // Box 2 is filled by no field, so its text stays empty.
  EXPECT_EQ(o.Box(2), "");  // holds no field
  EXPECT_TRUE(o.prompts.Take().empty());
}

TEST(SegmentEditor, EveryBoxStoresIntoItsOwnFieldAndShowsItAgain) {
  SegmentsOpen o;
  o.editor->RecordChosen(1);
  // Box b gets 100 + b; box 3 is then set to 7.6 to check that the segment group is rounded when
  // stored.
  for (int b = 3; b < editors::SegmentBoxCount; ++b) o.Box(b) = std::to_string(100 + b);
  o.Box(1) = "Renamed";
  o.Box(3) = "7.6";
  o.editor->Store();

  const Segment& s = o.Seg(2);
  const std::vector<std::pair<int, Real>> fields = {
      {4, s.surfaceArea},
      {5, s.meanDepth},
      {6, s.length},
      {7, s.mixedLayerDepth.mean},
      {8, s.mixedLayerDepth.cv},
      {9, s.hypolimneticThickness.mean},
      {10, s.hypolimneticThickness.cv},
      {11, s.nonAlgalTurbidity.mean},
      {12, s.nonAlgalTurbidity.cv},
      {13, s.observed[TotalPConc].mean},
      {14, s.observed[TotalPConc].cv},
      {15, s.observed[TotalNConc].mean},
      {16, s.observed[TotalNConc].cv},
      {17, s.observed[ChlorophyllA].mean},
      {18, s.observed[ChlorophyllA].cv},
      {19, s.observed[SecchiDepth].mean},
      {20, s.observed[SecchiDepth].cv},
      {21, s.observed[OrganicN].mean},
      {22, s.observed[OrganicN].cv},
      {23, s.observed[TotalPMinusOrthoP].mean},
      {24, s.observed[TotalPMinusOrthoP].cv},
      {25, s.observed[HypolimneticO2Depletion].mean},
      {26, s.observed[HypolimneticO2Depletion].cv},
      {27, s.observed[MetalimneticO2Depletion].mean},
      {28, s.observed[MetalimneticO2Depletion].cv},
      {29, s.observed[ConservativeConc].mean},
      {30, s.observed[ConservativeConc].cv},
      {31, s.calibrationFactors[DispersionFactor].mean},
      {32, s.calibrationFactors[DispersionFactor].cv},
      {33, s.calibrationFactors[TotalPFactor].mean},
      {35, s.calibrationFactors[TotalNFactor].mean},
      {37, s.calibrationFactors[ChlorophyllFactor].mean},
      {39, s.calibrationFactors[SecchiFactor].mean},
      {41, s.calibrationFactors[OrganicNFactor].mean},
      {43, s.calibrationFactors[TpOrthoPFactor].mean},
      {45, s.calibrationFactors[HodFactor].mean},
      {47, s.calibrationFactors[ModFactor].mean},
      {48, s.calibrationFactors[ModFactor].cv},
      {49, s.internalLoads[ConservativeSubstance].mean},
      {50, s.internalLoads[ConservativeSubstance].cv},
      {51, s.internalLoads[TotalP].mean},
      {53, s.internalLoads[TotalN].mean},
      {54, s.internalLoads[TotalN].cv},
  };
  for (const auto& [box, value] : fields) EXPECT_EQ(value, 100 + box) << "box " << box;
  EXPECT_EQ(s.name, "Renamed");
  EXPECT_EQ(s.segmentGroup, 8);  // rounded
  EXPECT_EQ(o.editor->screen.records[1], "02 Renamed");

  // Away and back: the same texts come back from the case.
  const editors::BoxTexts stored = o.editor->screen.boxes;
  o.editor->RecordChosen(0);
  EXPECT_EQ(o.Box(1), "Upper Arm");
  o.editor->RecordChosen(1);
  for (int b = 4; b < editors::SegmentBoxCount; ++b) EXPECT_EQ(o.Box(b), stored[b]) << "box " << b;
  // The group returns as "8", not "7.6", because only the rounded integer was stored.
  EXPECT_EQ(o.Box(3), "8");
}

TEST(SegmentEditor, TheCheckReportsOnlyTheFirstFailure) {
  // Each case gives the outflow and area, length and depth of segment 1, plus the refusals
  // expected in order.
  struct Case {
    int outflow;
    float area, length, depth;
    Lines messages;
  };
  const std::string self = "refuse: The outflow segment cannot equal the selected segment";
  const std::string positive = "refuse: Positive values required for area, length, & depth";
  const std::vector<Case> cases = {
      {2, 1, 1, 1, {}},         {1, 1, 1, 1, {self}},      {1, 0, 1, 1, {self}},
      {0, 0, 1, 1, {positive}}, {0, 1, -1, 1, {positive}}, {0, 1, 1, 0, {positive}},
  };
  for (const Case& c : cases) {
    SegmentsOpen o;
    // The check reads the stored segment, so the test writes the case directly and leaves the
    // boxes alone.
    Segment& seg = o.p->caseData.segments[1];
    seg.outflowSegment = static_cast<Int>(c.outflow);
    seg.surfaceArea = c.area;
    seg.length = c.length;
    seg.meanDepth = c.depth;
    // CheckSegmentValues returns true only when it printed no message.
    EXPECT_EQ(o.editor->CheckSegmentValues(), c.messages.empty());
    EXPECT_EQ(o.prompts.Take(), c.messages);
  }
}

TEST(SegmentEditor, AddAndInsertStopAtFortyNineSegmentsBeforeAnyQuestion) {
  struct Case {
    int segments;
    const char* command;
    Lines transcript;
    int segmentsAfter;
  };
  // At 49 segments or more the refusal comes before any question. No answer is scripted, and the
  // typed name is not stored.
  const std::vector<Case> cases = {
      {48, "Add", {"ask: Add New Segment ? -> yes"}, 49}, {48, "Insert", {"ask: Insert New Segment ? -> yes"}, 49},
      {49, "Add", {"refuse: Too many segments"}, 49},     {49, "Insert", {"refuse: Too many segments"}, 49},
      {50, "Add", {"refuse: Too many segments"}, 50},     {50, "Insert", {"refuse: Too many segments"}, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.segments) + " " + c.command);
    SegmentsOpen o(c.segments);
    if (c.segments < 49) o.prompts.Answer(true);
    o.Box(1) = "typed, stored only after the question";
    EXPECT_EQ(o.editor->Command(c.command), EditorOutcome::Stay);
    EXPECT_EQ(o.prompts.Take(), c.transcript);
    EXPECT_EQ(o.p->caseData.Nseg, c.segmentsAfter);
    // Segment 1 is renamed only when the command went ahead, so the boxes are stored after the
    // question, never after a refusal.
    EXPECT_EQ(o.Seg(1).name == "Upper Arm", c.segments >= 49);
    // Whatever happens, the current record stays between 1 and Nseg, and the record list matches
    // Nseg.
    EXPECT_GE(o.editor->CurrentRecord(), 1);
    EXPECT_LE(o.editor->CurrentRecord(), o.p->caseData.Nseg);
    EXPECT_EQ(o.editor->screen.records.size(), static_cast<std::size_t>(o.p->caseData.Nseg));
  }
}

TEST(SegmentEditor, AnInsertedSegmentIsRefusedUntilPositiveThenUndoBringsBackTheCase) {
  SegmentsOpen o;
  o.prompts.Answer(true);
  o.editor->Command("Insert");
  EXPECT_EQ(o.prompts.Take(), (Lines{"ask: Insert New Segment ? -> yes"}));
  // Inserting while on segment 1 places the new segment at 2, with a placeholder name.
  EXPECT_EQ(o.editor->CurrentRecord(), 2);
  EXPECT_EQ(o.Box(1), "????????");
  EXPECT_EQ(o.editor->screen.records, (Lines{"01 Upper Arm", "02 ????????", "03 Mid Basin", "04 Dam Basin"}));
  // Renumbered: 1 drains into the old 2 (now 3), the tributaries and the channel follow.
  EXPECT_EQ(o.Seg(1).outflowSegment, 3);
  EXPECT_EQ(o.Seg(3).outflowSegment, 4);
  EXPECT_EQ(o.p->caseData.tributaries[1].tribSegment, 3);
  EXPECT_EQ(o.p->caseData.tributaries[2].tribSegment, 4);
  EXPECT_EQ(o.p->caseData.channels[1].fromSegment, 3);
  EXPECT_EQ(o.p->caseData.channels[1].toSegment, 4);

  const std::string refused = "refuse: Positive values required for area, length, & depth";
  // Leaving the new segment stores it and checks it; its area, depth and length are 0, so it is
  // refused and stays current.
  o.editor->RecordChosen(0);
  EXPECT_EQ(o.prompts.Take(), (Lines{refused}));
  EXPECT_EQ(o.editor->CurrentRecord(), 2);
  o.prompts.Answer(true);
  // Add asks first, then fails the same check on the current segment, so Nseg stays 4.
  EXPECT_EQ(o.editor->Command("Add"), EditorOutcome::Stay);
  EXPECT_EQ(o.prompts.Take(), (Lines{"ask: Add New Segment ? -> yes", refused}));
  EXPECT_EQ(o.p->caseData.Nseg, 4);
  // A refused OK returns Stay, which keeps the editor open.
  EXPECT_EQ(o.editor->Command("OK"), EditorOutcome::Stay);
  EXPECT_EQ(o.prompts.Take(), (Lines{refused}));
  o.Box(4) = "1";
  o.Box(5) = "2";
  o.editor->RecordChosen(0);
  EXPECT_EQ(o.prompts.Take(), (Lines{refused}));  // the length is still 0
  o.Box(6) = "3";
  // With the length typed as well, all three values are positive and the move to record 0 goes
  // through.
  o.editor->RecordChosen(0);
  EXPECT_TRUE(o.prompts.Take().empty());
  EXPECT_EQ(o.editor->CurrentRecord(), 1);

  o.editor->RecordChosen(3);
  // Undo reloads the case as it was on opening, returns to segment 1 and clears resultsValid.
  EXPECT_EQ(o.editor->Command("Undo"), EditorOutcome::Stay);
  EXPECT_EQ(editortest::CaseText(*o.p), o.atOpening);
  EXPECT_EQ(o.editor->CurrentRecord(), 1);
  EXPECT_EQ(o.editor->screen.records, (Lines{"01 Upper Arm", "02 Mid Basin", "03 Dam Basin"}));
  EXPECT_EQ(o.Box(1), "Upper Arm");
  EXPECT_EQ(o.p->resultsValid, 0);
}

TEST(SegmentEditor, DeletingTheMiddleSegmentRenumbersAndUndoRestores) {
  SegmentsOpen o;
  o.editor->RecordChosen(1);
  o.Box(4) = "55";  // not stored: the deleted segment's boxes are dropped
  o.prompts.Answer(true);
  o.editor->Command("Delete");
  EXPECT_EQ(o.prompts.Take(), (Lines{"ask: Delete Segment 2 Mid Basin ? -> yes"}));
  // Deleting segment 2 sends its tributary and channel to segment 0 and reports each one on the
  // host.
  EXPECT_EQ(o.p.tp.host.boxes,
            (Lines{"Tributary 1 Mill Creek Assigned to Segment 0", "Channel 1 Side Cut Assigned to Segment 0"}));
  const CaseData& data = o.p->caseData;
  EXPECT_EQ(data.Nseg, 2);
  // Segment 1 still has outflow 2, which now names Dam Basin (the old 3), because the segments
  // above moved down.
  EXPECT_EQ(data.segments[1].outflowSegment, 2);
  EXPECT_EQ(data.segments[2].name, "Dam Basin");
  EXPECT_EQ(data.segments[2].surfaceArea, 6);
  EXPECT_EQ(data.tributaries[1].tribSegment, 0);
  // Tributary 2 was on segment 3 and follows it down to 2.
  EXPECT_EQ(data.tributaries[2].tribSegment, 2);
  EXPECT_EQ(data.channels[1].fromSegment, 0);
  EXPECT_EQ(data.channels[1].toSegment, 0);
  EXPECT_EQ(o.editor->CurrentRecord(), 1);
  EXPECT_EQ(o.editor->screen.records, (Lines{"01 Upper Arm", "02 Dam Basin"}));
  EXPECT_EQ(o.editor->screen.outflows, (Lines{"Out of Reservoir", "01 Upper Arm", "02 Dam Basin"}));
  EXPECT_EQ(o.editor->screen.count, "Number of Segments = 2");
  EXPECT_EQ(o.editor->screen.outflowPosition, 2);

  o.editor->Command("Undo");
  EXPECT_EQ(editortest::CaseText(*o.p), o.atOpening);
  EXPECT_EQ(o.editor->screen.records, (Lines{"01 Upper Arm", "02 Mid Basin", "03 Dam Basin"}));
}

TEST(SegmentEditor, TheOnlySegmentIsNotDeletedAndNoIsNoDelete) {
  // The one-segment case refuses Delete before asking, so no answer is scripted.
  SegmentsOpen one(1);
  one.p->caseData.Nseg = 1;
  one.editor->Command("Delete");
  EXPECT_EQ(one.prompts.Take(), (Lines{"refuse: You can't delete the only segment"}));
  EXPECT_EQ(one.p->caseData.Nseg, 1);

  SegmentsOpen o;
  o.editor->RecordChosen(2);
  // Answering no leaves the whole case text as it was on opening.
  o.prompts.Answer(false);
  o.editor->Command("Delete");
  EXPECT_EQ(o.prompts.Take(), (Lines{"ask: Delete Segment 3 Dam Basin ? -> no"}));
  EXPECT_EQ(editortest::CaseText(*o.p), o.atOpening);
}

TEST(SegmentEditor, ClearKeepsTheStoredNameAndOutflow) {
  SegmentsOpen o;
  o.Box(1) = "Edited, not stored";
  o.prompts.Answer(true);
  o.editor->Command("Clear");
  EXPECT_EQ(o.prompts.Take(), (Lines{"ask: Clear All Input Values for Selected Segment? -> yes"}));
  const Segment& seg = o.Seg(1);
  // Name, outflow and group come from the stored segment, not from the edited name box.
  EXPECT_EQ(seg.name, "Upper Arm");
  EXPECT_EQ(seg.outflowSegment, 2);
  EXPECT_EQ(seg.segmentGroup, 1);
  EXPECT_EQ(seg.surfaceArea, 0);
  EXPECT_EQ(seg.observed[ChlorophyllA], (MeanCv{0, 0}));
  // Calibration factors are cleared to mean 1 and CV 0 rather than to zeros, so box 33 shows "1".
  EXPECT_EQ(seg.calibrationFactors[TotalPFactor], (MeanCv{1, 0}));
  EXPECT_EQ(o.Box(1), "Upper Arm");
  EXPECT_EQ(o.Box(33), "1");
}

TEST(SegmentEditor, TheOutflowListStoresItsPositionButNeverMinusOne) {
  SegmentsOpen o;
  o.editor->screen.outflowPosition = 0;  // "Out of Reservoir"
  o.editor->Store();
  EXPECT_EQ(o.Seg(1).outflowSegment, 0);
  // Position 3 of the four-entry list stores outflow segment 3.
  o.editor->screen.outflowPosition = 3;
  o.editor->Store();
  EXPECT_EQ(o.Seg(1).outflowSegment, 3);
  o.editor->screen.outflowPosition = -1;  // a list left without a selection
  o.editor->Store();
  // Neither -1 nor 9, which lies past the list's last position 3, changes the stored outflow 3.
  EXPECT_EQ(o.Seg(1).outflowSegment, 3);
  o.editor->screen.outflowPosition = 9;
  o.editor->Store();
  EXPECT_EQ(o.Seg(1).outflowSegment, 3);
}

TEST(SegmentEditor, EstimatesFollowTheBoxes) {
  SegmentsOpen o;
  // With chlorophyll-a at 0, leaving box 17 shows the turbidity estimate and CV as formatted text.
  o.Box(17) = "0";  // no chlorophyll-a
  o.editor->BoxLeft(17);
  EXPECT_EQ(o.editor->screen.turbidity, "0.08");
  EXPECT_EQ(o.editor->screen.turbidityCv, "0.20");
  o.Box(17) = "10";
  o.Box(18) = "0";
  o.Box(19) = "1";
  o.Box(20) = "0";
  o.editor->BoxLeft(19);
  // Secchi 1 with chlorophyll-a 10 and both CVs 0 gives the value below, and a CV of "0.00".
  EXPECT_EQ(o.editor->screen.turbidity, "0.75");  // 1/1 - 0.025 * 10
  EXPECT_EQ(o.editor->screen.turbidityCv, "0.00");

  const std::string atLoad = o.editor->screen.mixedDepth;  // of the stored 4 m
  o.Box(5) = "10";
  o.editor->BoxLeft(4);
  // Leaving the area box, box 4, does not recompute the mixed depth, even though box 5 has
  // changed.
  EXPECT_EQ(o.editor->screen.mixedDepth, atLoad);  // only leaving the mean depth box counts
  o.editor->BoxLeft(5);
  EXPECT_EQ(o.editor->screen.mixedDepth, "6.8");
  o.Box(5) = "1.5";
  o.editor->BoxLeft(5);
  // For a mean depth of 1.5, the estimate shown equals the mean depth itself.
  EXPECT_EQ(o.editor->screen.mixedDepth, "1.5");
  EXPECT_EQ(o.Seg(1).meanDepth, 4);  // shown, never stored
}

TEST(SegmentEditor, OkStoresChecksAndInvalidates) {
  SegmentsOpen o;
  o.Box(4) = "0";
  EXPECT_EQ(o.editor->Command("OK"), EditorOutcome::Stay);
  EXPECT_EQ(o.prompts.Take(), (Lines{"refuse: Positive values required for area, length, & depth"}));
  // OK stores the boxes before checking, so the refused zero area is already in the case, while
  // resultsValid stays 1.
  EXPECT_EQ(o.Seg(1).surfaceArea, 0);  // stored although refused
  EXPECT_EQ(o.p->resultsValid, 1);
  o.Box(4) = "12.5";
  EXPECT_EQ(o.editor->Command("OK"), EditorOutcome::Accepted);
  EXPECT_EQ(o.Seg(1).surfaceArea, 12.5f);
  EXPECT_EQ(o.p->resultsValid, 0);
  // Any command name not recognized returns Stay and does nothing.
  EXPECT_EQ(o.editor->Command("Unknown"), EditorOutcome::Stay);
}

TEST(SegmentEditor, CancelRestoresTheCaseAndListStoresFirst) {
  SegmentsOpen o;
  listingtest::LinkInstalledTemplate(*o.p);
  o.p->caseData.modelOptions[OutputDestinationOption] = TextWindow;
  o.Box(1) = "Listed Name";
  // List stores the boxes first, so the new name appears in the listing written to the text
  // window.
  o.editor->Command("List");
  EXPECT_EQ(o.Seg(1).name, "Listed Name");
  ASSERT_EQ(o.p.tp.host.texts.size(), 1u);
  EXPECT_NE(o.p.tp.host.texts[0].find("Listed Name"), std::string::npos);
  // Cancel goes back to the case text captured on opening, which undoes the stored name too.
  EXPECT_EQ(o.editor->Command("Cancel"), EditorOutcome::Cancelled);
  EXPECT_EQ(o.Seg(1).name, "Upper Arm");
}

// A case file may hold no segment: OK closes, as there is nothing to check, and Add and
// Insert make segment 1.
TEST(SegmentEditor, ACaseWithoutSegmentsClosesWithOkAndGetsSegmentOneFromAddOrInsert) {
  {
    SegmentsOpen o(0);
    EXPECT_EQ(o.editor->screen.count, "Number of Segments = 0");
    // With no segment there is nothing to check, so OK is accepted at once and clears
    // resultsValid.
    EXPECT_EQ(o.editor->Command("OK"), EditorOutcome::Accepted);
    EXPECT_TRUE(o.prompts.Take().empty());
    EXPECT_EQ(o.p->resultsValid, 0);
  }
  for (const char* command : {"Add", "Insert"}) {
    SCOPED_TRACE(command);
    SegmentsOpen o(0);
    o.prompts.Answer(true);
    EXPECT_EQ(o.editor->Command(command), EditorOutcome::Stay);
    EXPECT_EQ(o.prompts.Take(), (Lines{std::string("ask: ") + command + " New Segment ? -> yes"}));
    EXPECT_EQ(o.p->caseData.Nseg, 1);
    EXPECT_EQ(o.editor->CurrentRecord(), 1);
    EXPECT_EQ(o.editor->screen.records, (Lines{"01 ????????"}));
    EXPECT_EQ(o.Box(1), "????????");
    // The new segment is checked as any other.
    EXPECT_EQ(o.editor->Command("OK"), EditorOutcome::Stay);
    EXPECT_EQ(o.prompts.Take(), (Lines{"refuse: Positive values required for area, length, & depth"}));
    // Area, depth and length are set to 1, 2 and 3, so the second OK passes.
    o.MakeValid();
    EXPECT_EQ(o.editor->Command("OK"), EditorOutcome::Accepted);
    EXPECT_EQ(o.Seg(1).length, 3);
  }
}

}  // namespace
