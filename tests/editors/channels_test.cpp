/*
 * Tests ChannelEditor on the chain case. The areas covered are loading, the check that a channel's
 * two ends are valid and different, Add, Delete, Defaults, Undo and List, and the channel limit.
 * ChannelsOpen builds the case with a chosen number of channels and marks the results valid. It
 * also keeps the case text at opening for Undo checks, then opens and loads the editor. The
 * scripted prompts record each question, warning and refusal as a transcript line, which Take
 * returns and clears.
 */
#include "editors/channels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "listing_fixture.h"

namespace {

using namespace casemodel;
using editors::ChannelEditor;
using editors::EditorOutcome;
using editortest::ScriptedEditorPrompts;
using Lines = std::vector<std::string>;

// Transcript lines of refused checks; Equal also appears at load when both ends of channel 1 name
// the same segment.
const std::string Invalid = "tell: Invalid source or downstream segment";
const std::string Equal = "refuse: The inflow segment cannot equal the outflow segment";

// The chain case with count channels open in the channel editor.
struct ChannelsOpen {
  editortest::EditorProgram p;
  ScriptedEditorPrompts prompts;
  std::string atOpening;
  std::unique_ptr<ChannelEditor> editor;

  // Channel 1 runs from segment 2 to firstTo, so a firstTo of 2 makes both ends equal.
  explicit ChannelsOpen(int channels = 1, int firstTo = 3) {
    editortest::BuildChainCase(*p);
    editortest::SetChannelCount(*p, channels);
    if (channels > 0) p->caseData.channels[1].toSegment = static_cast<Int>(firstTo);
    p->resultsValid = 1;
    // Case text at opening, compared with the case after Undo.
    atOpening = editortest::CaseText(*p);
    editor = std::make_unique<ChannelEditor>(*p, prompts);
    editor->Load();
  }
  std::string& Box(int b) { return editor->screen.boxes[b]; }
  const Channel& Pipe(int c) { return p->caseData.channels[c]; }
};

TEST(ChannelEditor, LoadShowsChannelOneAndTheBlankEntry) {
  ChannelsOpen o;
  EXPECT_TRUE(o.prompts.Take().empty());
  EXPECT_EQ(o.editor->screen.records, (Lines{"01 Side Cut", " "}));
  EXPECT_EQ(o.editor->screen.count, "Total Channels = 1");
  EXPECT_EQ(o.editor->screen.fromSegments, (Lines{"None", "01 Upper Arm", "02 Mid Basin", "03 Dam Basin"}));
  // Position 0 of each segment list is "None", so a list position equals a segment number.
  EXPECT_EQ(o.editor->screen.fromPosition, 2);
  EXPECT_EQ(o.editor->screen.toPosition, 3);
  EXPECT_EQ(o.editor->screen.boxes, (editors::BoxTexts{"Side Cut", "2", "0.2", "3", "0.5", "2", "3"}));
}

TEST(ChannelEditor, EqualEndsWarnAtLoadAndTheCheckRefusesOk) {
  ChannelsOpen o(1, 2);
  EXPECT_EQ(o.prompts.Take(), (Lines{Equal}));
  // OK runs the end check, refuses and keeps the editor open.
  EXPECT_EQ(o.editor->Command("OK"), EditorOutcome::Stay);
  EXPECT_EQ(o.prompts.Take(), (Lines{Invalid}));
  o.editor->ToSegmentChosen(3);
  EXPECT_EQ(o.Box(editors::ToSegmentBox), "3");
  EXPECT_EQ(o.Pipe(1).toSegment, 2);  // the list only sets the box
  EXPECT_EQ(o.editor->Command("OK"), EditorOutcome::Accepted);
  EXPECT_EQ(o.Pipe(1).toSegment, 3);
  EXPECT_EQ(o.p->resultsValid, 0);
}

TEST(ChannelEditor, AddInACaseWithoutChannelsNeedsBothEndsBeforeLeaving) {
  ChannelsOpen o(0);
  EXPECT_EQ(o.editor->screen.records, (Lines{" "}));
  // With no channels only the blank entry is listed, and record 1 is selected.
  EXPECT_EQ(o.editor->CurrentRecord(), 1);
  o.editor->Command("Add");
  EXPECT_TRUE(o.prompts.Take().empty());  // no question, no check, no warning
  EXPECT_EQ(o.p->caseData.Npipe, 1);
  EXPECT_EQ(o.Pipe(1).name, "New Channel");
  EXPECT_EQ(o.editor->screen.records, (Lines{"01 New Channel", " "}));
  EXPECT_EQ(o.editor->screen.fromPosition, 0);
  EXPECT_EQ(o.editor->screen.toPosition, 0);

  o.editor->FromSegmentChosen(1);
  // RecordChosen takes a zero-based entry, so entry 1 is record 2, the blank entry. With the to
  // segment still at None the switch is refused and record 1 stays selected.
  o.editor->RecordChosen(1);
  EXPECT_EQ(o.prompts.Take(), (Lines{Invalid}));
  EXPECT_EQ(o.editor->CurrentRecord(), 1);
  EXPECT_EQ(o.Pipe(1).fromSegment, 1);  // stored as shown
  o.editor->ToSegmentChosen(3);
  o.editor->RecordChosen(1);
  EXPECT_TRUE(o.prompts.Take().empty());
  EXPECT_EQ(o.editor->CurrentRecord(), 2);  // the blank entry
  // The blank entry shows an empty name and zeros.
  EXPECT_EQ(o.editor->screen.boxes, (editors::BoxTexts{"", "0", "0", "0", "0", "0", "0"}));
}

TEST(ChannelEditor, TheBlankEntryIsNeverStoredAndAddAndOkRefuseIt) {
  ChannelsOpen o;
  o.editor->RecordChosen(1);
  EXPECT_EQ(o.editor->CurrentRecord(), 2);
  // Text typed into the blank entry never reaches the case, as Pipe(2) staying a default Channel
  // shows below.
  o.Box(0) = "typed into the free slot";
  EXPECT_EQ(o.editor->Command("OK"), EditorOutcome::Stay);
  EXPECT_EQ(o.prompts.Take(), (Lines{Invalid}));
  o.editor->Command("Add");
  EXPECT_EQ(o.prompts.Take(), (Lines{Invalid}));
  // Delete on the blank entry neither asks nor deletes.
  o.editor->Command("Delete");
  EXPECT_TRUE(o.prompts.Take().empty());
  EXPECT_EQ(o.p->caseData.Npipe, 1);
  EXPECT_EQ(o.Pipe(2), Channel{});
}

TEST(ChannelEditor, ChannelLimits) {
  struct Case {
    int channels;
    Lines addTranscript;
    int channelsAfterAdd;
    std::size_t entries;  // the selector's, before Add
  };
  // With 0 channels only the blank entry is listed. With 9 there are 10 entries, and after Add 10
  // channels with no blank entry. With 10, Add is refused.
  const std::vector<Case> cases = {
      {0, {}, 1, 1},
      {9, {}, 10, 10},
      {10, {"refuse: Too many channels!"}, 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channels);
    ChannelsOpen o(c.channels);
    o.prompts.Take();
    EXPECT_EQ(o.editor->screen.records.size(), c.entries);
    // Entry 10 would be record 11, so the selection stays on record 1.
    o.editor->RecordChosen(10);  // the eleventh entry exists in no list
    EXPECT_EQ(o.editor->CurrentRecord(), 1);
    o.editor->Command("Add");
    EXPECT_EQ(o.prompts.Take(), c.addTranscript);
    EXPECT_EQ(o.p->caseData.Npipe, c.channelsAfterAdd);
    EXPECT_LE(o.editor->CurrentRecord(), MaxChannels);
    // A full table offers no blank entry.
    EXPECT_EQ(o.editor->screen.records.size(),
              static_cast<std::size_t>(c.channelsAfterAdd + (c.channelsAfterAdd < MaxChannels ? 1 : 0)));
  }
}

TEST(ChannelEditor, DeleteMovesTheLaterChannelsDown) {
  ChannelsOpen o(3);
  const Channel third = o.Pipe(3);
  // Entry 1 selects channel 2; after the delete, channel 3 moves into slot 2 keeping its own name,
  // and slot 3 is cleared.
  o.editor->RecordChosen(1);
  o.Box(1) = "99";  // not stored: the deleted channel's boxes are dropped
  o.prompts.Answer(true);
  o.editor->Command("Delete");
  EXPECT_EQ(o.prompts.Take(), (Lines{"ask: Delete This Channel? -> yes"}));
  EXPECT_EQ(o.p->caseData.Npipe, 2);
  EXPECT_EQ(o.Pipe(2), third);
  EXPECT_EQ(o.Pipe(3), Channel{});
  // After the deletion record 1 is selected.
  EXPECT_EQ(o.editor->CurrentRecord(), 1);
  EXPECT_EQ(o.editor->screen.records, (Lines{"01 Side Cut", "02 Channel 3", " "}));
}

TEST(ChannelEditor, DefaultsZeroTheFlowsAndStoreThem) {
  ChannelsOpen o;
  o.Box(0) = "Renamed Cut";
  o.prompts.Answer(true);
  // The typed name is stored along with the cleared flows, while the segment ends keep their
  // values.
  o.editor->Command("Defaults");
  EXPECT_EQ(o.prompts.Take(), (Lines{"ask: Clear Values for Current Channel? -> yes"}));
  EXPECT_EQ(o.Pipe(1).name, "Renamed Cut");
  EXPECT_EQ(o.Pipe(1).advectiveFlow, (MeanCv{0, 0}));
  EXPECT_EQ(o.Pipe(1).exchangeFlow, (MeanCv{0, 0}));
  EXPECT_EQ(o.Pipe(1).fromSegment, 2);
  EXPECT_EQ(o.editor->screen.records[0], "01 Renamed Cut");
}

TEST(ChannelEditor, SegmentBoxesStoreRoundedAndClamped) {
  ChannelsOpen o;
  o.Box(editors::FromSegmentBox) = "1.6";
  o.Box(editors::ToSegmentBox) = "70000";
  // 1.6 is rounded to 2 and 70000 is clamped to 32767.
  o.editor->Store();
  EXPECT_EQ(o.Pipe(1).fromSegment, 2);
  EXPECT_EQ(o.Pipe(1).toSegment, 32767);
}

TEST(ChannelEditor, OkWithoutChannelsClosesAtOnceAndUndoRestores) {
  ChannelsOpen none(0);
  // With no channels OK skips the end check and closes.
  EXPECT_EQ(none.editor->Command("OK"), EditorOutcome::Accepted);
  EXPECT_TRUE(none.prompts.Take().empty());

  ChannelsOpen o(2);
  o.editor->Command("Add");
  // Undo returns to the case at opening and drops the added channel.
  o.editor->Command("Undo");
  EXPECT_EQ(editortest::CaseText(*o.p), o.atOpening);
  EXPECT_EQ(o.editor->CurrentRecord(), 1);
  EXPECT_EQ(o.editor->screen.records, (Lines{"01 Side Cut", "02 Channel 2", " "}));
}

TEST(ChannelEditor, ListDeliversTheNetworkWithoutStoring) {
  ChannelsOpen o;
  // List needs an installed report template and output to a text window; the single text it
  // delivers holds the channel network.
  listingtest::LinkInstalledTemplate(*o.p);
  o.p->caseData.modelOptions[OutputDestinationOption] = TextWindow;
  o.p.tp.host.Clear();
  o.Box(0) = "Not Stored";
  // List does not store the typed name.
  EXPECT_EQ(o.editor->Command("List"), EditorOutcome::Stay);
  EXPECT_EQ(o.Pipe(1).name, "Side Cut");
  EXPECT_EQ(o.p->run.helpTopic, 315);
  ASSERT_EQ(o.p.tp.host.texts.size(), 1u);
  EXPECT_NE(o.p.tp.host.texts[0].find("Side Cut"), std::string::npos);
}

}  // namespace
