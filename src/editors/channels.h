#pragma once
// The channel editor below its window: the show and store of channel slot currentRecord
// through the 7 box texts and the two segment lists, the check of a stored channel, the
// record selector with its blank entry, and the toolbar commands.

#include <string>
#include <vector>

#include "case/program.h"
#include "editors/editor_kit.h"
#include "editors/record_editor.h"

namespace editors {

constexpr int ChannelBoxCount = 7;
constexpr int ChannelNameBox = 0;
constexpr int FromSegmentBox = 5;  // the from-segment as a number, under Combo3
constexpr int ToSegmentBox = 6;    // the to-segment as a number, under Combo2

// What the channel window shows; the window writes boxes and the two positions back
// before every call, as the user left them.
struct ChannelScreen {
  BoxTexts boxes = BoxTexts(ChannelBoxCount);  // Text1(0..6)
  int fromPosition = -1;                       // Combo3
  int toPosition = -1;                         // Combo2
  std::vector<std::string> records;            // Combo1: the channels, then " " while a slot is free
  std::vector<std::string> fromSegments;       // Combo3
  std::vector<std::string> toSegments;         // Combo2
  std::string count;                           // Label2
};

class ChannelEditor : public RecordEditor {
 public:
  ChannelEditor(casemodel::Program& program, EditorPrompts& prompts, BoxLocale locale = PlainBoxLocale());

  // CurrentRecord() is a channel 1..Npipe, or Npipe + 1 for the blank entry (only while
  // Npipe < 10).
  ChannelScreen screen;

  // The window's load: record 1 current, the lists filled, the edit backup written and
  // record 1 shown.
  void Load();
  // Combo1, Label2 and both segment lists rebuilt, with the equal-segments warning.
  void UpdateChannelCombos();
  // Modes 1, 2 and 3 (zero flows in the boxes) for slot currentRecord.
  void Show() override;
  void Store() override;
  void ZeroFlows();
  // The stored slot currentRecord: false after its message.
  bool CheckValues();
  // The user chose entry of Combo1, Combo3 (from) or Combo2 (to).
  void RecordChosen(int entry);
  void FromSegmentChosen(int position);
  void ToSegmentChosen(int position);

 private:
  bool IsChannel() const;
  bool InSlots() const;
  bool CheckRecord() override { return CheckValues(); }
  void RefreshLists() override { UpdateChannelCombos(); }
  // Defaults: zero flows for the current channel.
  void ClearRecord() override;
  // Channels are only added at the end.
  void AddOrInsert(bool atEnd) override;
  void DeleteRecord() override;
};

}  // namespace editors
