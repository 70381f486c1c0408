/*
 * Drives the channel dialog on top of RecordEditor. UpdateChannelCombos and Show fill the list,
 * segment combos and text boxes from program_.caseData, and Store writes the boxes back into the
 * current record. currentRecord_ is 1-based and may sit on the blank entry after the last channel,
 * which is a slot but no channel; storing, checking and deleting act only on real channels. Before
 * leaving a channel, by choosing another or adding one, the edits are stored and checked, and a
 * failed check keeps the current record.
 */
#include "editors/channels.h"

#include <algorithm>

#include "case/edit_backup.h"
#include "case/field_stream.h"
#include "case/records.h"

namespace editors {

namespace {

constexpr const char* NewChannelName = "New Channel";

// Clamped so that a damaged Npipe never drives a loop or the list past the table.
int ChannelCount(const casemodel::CaseData& data) { return std::clamp<int>(data.Npipe, 0, casemodel::MaxChannels); }

}  // namespace

ChannelEditor::ChannelEditor(casemodel::Program& program, EditorPrompts& prompts, BoxLocale locale)
    : RecordEditor(
          program, prompts, std::move(locale),
          {ListCommand | AddCommand | DeleteCommand | DefaultsCommand | UndoCommand | CancelCommand | OkCommand, false,
           true}) {}

bool ChannelEditor::IsChannel() const {
  return currentRecord_ >= 1 && currentRecord_ <= ChannelCount(program_.caseData);
}

// Includes the first free slot after the last channel, which the blank list entry selects.
bool ChannelEditor::InSlots() const { return currentRecord_ >= 1 && currentRecord_ <= casemodel::MaxChannels; }

void ChannelEditor::Load() {
  currentRecord_ = 1;
  UpdateChannelCombos();
  // The backup is written as the dialog opens, before any record is changed.
  casemodel::EditBackup(program_, casemodel::WriteEditBackup);
  Show();
}

void ChannelEditor::UpdateChannelCombos() {
  const casemodel::CaseData& data = program_.caseData;
  const int count = ChannelCount(data);
  screen.records.clear();
  for (int c = 1; c <= count; ++c) screen.records.push_back(RecordEntry(c, data.channels[c].name));
  // The blank entry stands for the first free slot; a full table has none.
  if (count < casemodel::MaxChannels) screen.records.push_back(" ");
  screen.count = "Total Channels = " + ShowInteger(data.Npipe);
  screen.toSegments = SegmentChoices(data, "None");
  screen.fromSegments = screen.toSegments;
  if (!InSlots()) return;
  const casemodel::Channel& channel = data.channels[currentRecord_];
  screen.toPosition = channel.toSegment;
  screen.fromPosition = channel.fromSegment;
  // The blank entry is no channel, so it draws no warning.
  if (IsChannel() && channel.fromSegment == channel.toSegment && channel.name != NewChannelName) {
    prompts_.Refuse("The inflow segment cannot equal the outflow segment");
  }
}

void ChannelEditor::Show() {
  if (!InSlots()) return;
  const casemodel::Channel& channel = program_.caseData.channels[currentRecord_];
  BoxTexts& box = screen.boxes;
  box[ChannelNameBox] = channel.name;
  box[1] = ShowReal(channel.advectiveFlow.mean, locale_);
  box[2] = ShowReal(channel.advectiveFlow.cv, locale_);
  box[3] = ShowReal(channel.exchangeFlow.mean, locale_);
  box[4] = ShowReal(channel.exchangeFlow.cv, locale_);
  box[FromSegmentBox] = ShowInteger(channel.fromSegment);
  box[ToSegmentBox] = ShowInteger(channel.toSegment);
  screen.toPosition = channel.toSegment;
  screen.fromPosition = channel.fromSegment;
}

void ChannelEditor::Store() {
  if (!IsChannel()) return;
  casemodel::Channel& channel = program_.caseData.channels[currentRecord_];
  BoxTexts& box = screen.boxes;
  auto real = [&](int b) { return StoreReal(box[b], locale_); };
  // The name is normalized for the case file and written back to its box, so the screen shows what
  // was stored.
  box[ChannelNameBox] = casemodel::AsFileField(box[ChannelNameBox]);
  channel.name = box[ChannelNameBox];
  channel.advectiveFlow = {real(1), real(2)};
  channel.exchangeFlow = {real(3), real(4)};
  channel.fromSegment = StoreInteger(box[FromSegmentBox], locale_);
  channel.toSegment = StoreInteger(box[ToSegmentBox], locale_);
  // The list is 0-based, hence the entry at currentRecord_ - 1.
  if (static_cast<int>(screen.records.size()) >= currentRecord_) {
    screen.records[currentRecord_ - 1] = RecordEntry(currentRecord_, box[ChannelNameBox]);
  }
}

void ChannelEditor::ZeroFlows() {
  for (int b = 1; b <= 4; ++b) screen.boxes[b] = "0";
}

bool ChannelEditor::CheckValues() {
  if (ChannelCount(program_.caseData) == 0) return true;
  if (InSlots()) {
    const casemodel::Channel& channel = program_.caseData.channels[currentRecord_];
    // Checks the stored record, not the boxes, so it follows StoreRecord. Both ends must be set
    // and differ; a blank slot, cleared to 0 and 0, fails.
    if (channel.fromSegment != 0 && channel.toSegment != 0 && channel.fromSegment != channel.toSegment) return true;
  }
  prompts_.Tell("Invalid source or downstream segment");
  return false;
}

void ChannelEditor::RecordChosen(int entry) {
  // List entries are 0-based, records 1-based.
  const int chosen = entry + 1;
  if (chosen == currentRecord_ || chosen < 1 || chosen > static_cast<int>(screen.records.size()) ||
      chosen > casemodel::MaxChannels) {
    return;
  }
  // Only a real channel is stored and checked before leaving; from the blank slot any choice is
  // taken.
  if (IsChannel()) {
    if (!StoreRecord()) return;
    if (!CheckValues()) {
      Show();
      return;
    }
  }
  currentRecord_ = chosen;
  Show();
}

void ChannelEditor::FromSegmentChosen(int position) {
  // The position is written as the segment number; a negative position leaves the box as it was.
  if (position >= 0) screen.boxes[FromSegmentBox] = ShowInteger(position);
}

void ChannelEditor::ToSegmentChosen(int position) {
  if (position >= 0) screen.boxes[ToSegmentBox] = ShowInteger(position);
}

// atEnd is ignored: a new channel always goes after the last one.
void ChannelEditor::AddOrInsert(bool /*atEnd*/) {
  casemodel::CaseData& data = program_.caseData;
  if (ChannelCount(data) >= casemodel::MaxChannels) {
    prompts_.Refuse("Too many channels!");
    return;
  }
  if (ChannelCount(data) > 0 && (!StoreRecord() || !CheckValues())) return;
  // Counting from the clamped count also brings an out-of-range Npipe back into range.
  data.Npipe = static_cast<Int>(ChannelCount(data) + 1);
  currentRecord_ = data.Npipe;
  casemodel::ClearChannel(data, data.Npipe);
  data.channels[data.Npipe].name = NewChannelName;
  UpdateChannelCombos();
  Show();
}

void ChannelEditor::DeleteRecord() {
  casemodel::CaseData& data = program_.caseData;
  if (!IsChannel()) return;
  if (!prompts_.Ask("Delete This Channel?")) return;
  const int count = ChannelCount(data);
  int to = 1;
  // Compacts by copying every other channel down in order. With 3 channels, deleting 2 copies 1 to
  // 1 and 3 to 2, then clears slot 3 and leaves Npipe at 2. No other record is renumbered, and the
  // last channel can be deleted.
  for (int c = 1; c <= count; ++c) {
    if (c != currentRecord_) casemodel::CopyChannel(data, c, to++);
  }
  casemodel::ClearChannel(data, count);
  data.Npipe = static_cast<Int>(count - 1);
  currentRecord_ = 1;
  UpdateChannelCombos();
  Show();
}

void ChannelEditor::ClearRecord() {
  if (!prompts_.Ask("Clear Values for Current Channel?")) return;
  // Only the flow boxes are zeroed, while name and segments keep their box values. Store writes
  // them only when the current record is a real channel.
  ZeroFlows();
  Store();
  UpdateChannelCombos();
}

}  // namespace editors
