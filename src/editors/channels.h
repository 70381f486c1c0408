#pragma once
// The channel editor below its window: the show and store of channel slot currentRecord
// through the 7 box texts and the two segment lists, the check of a stored channel, the
// record selector with its blank entry, and the toolbar commands.

#include <string>
#include <vector>

#include "case/program.h"
#include "editors/editor_kit.h"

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

class ChannelEditor {
 public:
  ChannelEditor(casemodel::Program& program, EditorPrompts& prompts, BoxLocale locale = PlainBoxLocale());

  ChannelScreen screen;
  // A channel 1..Npipe, or Npipe + 1 for the blank entry (only while Npipe < 10).
  int CurrentRecord() const { return currentRecord_; }

  // The window's load: record 1 current, the lists filled, the edit backup written and
  // record 1 shown.
  void Load();
  // Combo1, Label2 and both segment lists rebuilt, with the equal-segments warning.
  void UpdateChannelCombos();
  // Modes 1, 2 and 3 (zero flows in the boxes) for slot currentRecord.
  void Show();
  void Store();
  void ZeroFlows();
  // The stored slot currentRecord: false after its message.
  bool CheckValues();
  // The user chose entry of Combo1, Combo3 (from) or Combo2 (to).
  void RecordChosen(int entry);
  void FromSegmentChosen(int position);
  void ToSegmentChosen(int position);
  // A toolbar command by caption; an unknown caption does nothing.
  EditorOutcome Command(const std::string& caption);

 private:
  bool IsChannel() const;
  bool InSlots() const;
  void Add();
  void Delete();

  casemodel::Program& program_;
  EditorPrompts& prompts_;
  BoxLocale locale_;
  int currentRecord_ = 1;
};

}  // namespace editors
