/*
 * Tests the transport-channel editor over the chain case built by the shared helpers. Channels
 * builds the case, sets its channel count, opens the window and checks that every prompt expected
 * during opening was shown. The tests then read captions, tips and list contents, pick list
 * entries and click toolbar buttons. They judge each result by the scripted prompt transcript and
 * by the case data after OK.
 */
#include "editors/windows/frm_channels.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <string>
#include <vector>

#include "editor_window_fixture.h"
#include "ui/help_context.h"

namespace {

using editors::frmChannels;
using editortest::Child;
using editortest::Choose;
using editortest::Click;

struct Channels {
  editortest::WindowProgram w;
  std::unique_ptr<frmChannels> window;
  // channels is the channel count the case gets before opening. equalEnds makes channel 1 flow
  // into segment 2, the segment the upstream list shows for it, so opening the window must show
  // the inflow/outflow message.
  explicit Channels(int channels = 1, bool equalEnds = false) {
    editortest::BuildChainCase(*w.p);
    editortest::SetChannelCount(*w.p, channels);
    if (equalEnds) {
      w.p->caseData.channels[1].toSegment = 2;
      w.prompts.ExpectMessage("The inflow segment cannot equal the outflow segment");
    }
    window = editortest::OpenWindow<frmChannels>(w);
    w.prompts.Verify();
  }
  // Segment and name boxes are named Text1_ followed by their index, and Child finds each by that
  // object name.
  QLineEdit& Box(int b) { return *Child<QLineEdit>(*window, QString("Text1_%1").arg(b)); }
  QComboBox& List(const char* name) { return *Child<QComboBox>(*window, name); }
};

TEST(frmChannels, CaptionsTipsAndLists) {
  Channels c;
  EXPECT_EQ(c.window->windowTitle(), "Edit Transport Channels");
  EXPECT_EQ(ui::HelpContext(*c.window), 8);
  using Texts = std::vector<std::pair<std::string, std::string>>;
  const Texts toolbar = {
      {"List", "List segment, tributary, & channel network"},
      {"Add", "Add a new channel"},
      {"Delete", "Delete selected channel"},
      {"Defaults", "Assign default values to all input values for selected channel"},
      {"Undo", "Restore initial values for all channels"},
      {"Help", "Get Help"},
      {"Cancel", "Ignore all edits & return to program menu"},
      {"OK", "Save edits & return to program menu"},
  };
  EXPECT_EQ(editortest::ToolbarTexts(*c.window), toolbar);
  EXPECT_EQ(c.List("Combo3").toolTip(), "Select Upstream Segment ");
  EXPECT_EQ(c.List("Combo2").toolTip(), "Select Downstream Segment");
  EXPECT_EQ(c.List("Combo3").currentText(), "02 Mid Basin");
  EXPECT_EQ(c.List("Combo2").currentText(), "03 Dam Basin");
  // With room for more channels, the selector holds the one channel plus a blank entry at index 1.
  EXPECT_EQ(c.List("Combo1").count(), 2);
  EXPECT_EQ(c.List("Combo1").itemText(1), " ");
  EXPECT_EQ(Child<QLabel>(*c.window, "Label2")->text(), "Total Channels = 1");
  EXPECT_EQ(c.Box(5).toolTip(), "Source Segment");
  editortest::GrabPages(*c.window, "frmChannels");
}

TEST(frmChannels, TheListsSetTheSegmentBoxesThatTheStoreReads) {
  Channels c(1, true);
  // Entry 1 of the downstream list writes 1 into box 6 at once, but the case keeps segment 2 until
  // OK reads the boxes.
  Choose(c.List("Combo2"), 1);
  EXPECT_EQ(c.Box(6).text(), "1");
  EXPECT_EQ(c.w.p->caseData.channels[1].toSegment, 2);
  Click(*c.window, "OK");
  EXPECT_EQ(c.w.p->caseData.channels[1].toSegment, 1);
  EXPECT_EQ(c.window->result(), QDialog::Accepted);
}

TEST(frmChannels, AFullTableOffersNoBlankEntry) {
  Channels c(10);
  EXPECT_EQ(c.List("Combo1").count(), 10);
  EXPECT_EQ(c.List("Combo1").itemText(9), "10 Channel 10");
  // Ten channels fill the table, so the selector has no blank entry, and Add only shows this
  // exclamation message while Npipe stays at 10.
  c.w.prompts.ExpectMessage("Too many channels!");
  Click(*c.window, "Add");
  c.w.prompts.Verify();
  EXPECT_EQ(c.w.prompts.Transcript().back(), "message [ok, exclamation, \"\"] Too many channels! -> ok");
  EXPECT_EQ(c.w.p->caseData.Npipe, 10);
}

TEST(frmChannels, AnInvalidChannelIsRefusedWithoutAnIcon) {
  Channels c(0);
  // With no channels, Add starts a "New Channel" entry. Leaving it by the selector before its
  // segments are set brings a refusal without an icon, and the selector stays on index 0.
  Click(*c.window, "Add");
  c.w.prompts.ExpectMessage("Invalid source or downstream segment");
  Choose(c.List("Combo1"), 1);
  c.w.prompts.Verify();
  EXPECT_EQ(c.w.prompts.Transcript().back(), "message [ok, no icon, \"\"] Invalid source or downstream segment -> ok");
  EXPECT_EQ(c.List("Combo1").currentIndex(), 0);
  EXPECT_EQ(c.Box(0).text(), "New Channel");
}

}  // namespace
