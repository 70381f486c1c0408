/*
 * Edits the case's tributaries one at a time through box texts, a segment list and a type list.
 * Box 0 holds the drainage area and boxes 1 and 2 the flow pair. Five concentration pairs follow
 * from box 3 in ConcentrationOrder, and land use k's area sits at TributaryNameBox + k. Store
 * reads the segment and type list positions back from the screen; the type position is tribType -
 * 1 because types count from 1. Record changes and OK run no value check.
 */
#include "editors/tributaries.h"

#include <algorithm>

#include "case/edit_backup.h"
#include "case/field_stream.h"
#include "case/records.h"

namespace editors {

namespace {

using casemodel::MeanCv;
using casemodel::Tributary;

// The concentration boxes, two each (mean, CV) from box 3 on, by SubstanceIndex.
constexpr int ConcentrationBox = 3;
// Five pairs from box 3 fill boxes 3 to 12.
constexpr int ConcentrationOrder[] = {casemodel::TotalP, casemodel::OrthoP, casemodel::TotalN, casemodel::InorganicN,
                                      casemodel::ConservativeSubstance};

}  // namespace

TributaryEditor::TributaryEditor(casemodel::Program& program, EditorPrompts& prompts, BoxLocale locale)
    : RecordEditor(program, prompts, std::move(locale),
                   {ListCommand | AddCommand | InsertCommand | DeleteCommand | ClearCommand | UndoCommand |
                        CancelCommand | OkCommand,
                    true, false}) {}

bool TributaryEditor::HasCurrent() const {
  // With Ntrib 0 there is no current tributary, and Show and Store do nothing.
  return currentRecord_ >= 1 && currentRecord_ <= program_.caseData.Ntrib &&
         currentRecord_ <= casemodel::MaxTributaries;
}

void TributaryEditor::Load() {
  casemodel::EditBackup(program_, casemodel::WriteEditBackup);
  currentRecord_ = 1;
  UpdateCombo1();
  UpdateSegBox();
  UpdateTribTypeBox();
  Show();
  // Land uses 1..LandUseCount fill captions 0..LandUseCount - 1.
  for (int k = 1; k <= casemodel::LandUseCount; ++k) screen.landUseCaptions[k - 1] = program_.caseData.landUses[k].name;
}

void TributaryEditor::UpdateCombo1() {
  const casemodel::CaseData& data = program_.caseData;
  screen.count = "Number of Tributaries = " + ShowInteger(data.Ntrib);
  screen.records.clear();
  // The count is clamped, so a stored count outside 0..MaxTributaries lists only indexable
  // tributaries.
  const int count = std::clamp<int>(data.Ntrib, 0, casemodel::MaxTributaries);
  for (int t = 1; t <= count; ++t) screen.records.push_back(RecordEntry(t, data.tributaries[t].name));
}

void TributaryEditor::UpdateSegBox() {
  screen.segments = SegmentChoices(program_.caseData, "No Segment - Trib. Ignored");
  // Without a current tributary, the segment position keeps its old value.
  if (HasCurrent()) screen.segmentPosition = program_.caseData.tributaries[currentRecord_].tribSegment;
}

void TributaryEditor::UpdateTribTypeBox() {
  const casemodel::LabelTables& labels = program_.labels;
  screen.types.clear();
  // The bound is size - 1 because tribTypeNames is read from index 1. For example, a table of size
  // 6 lists at most types 1 to 5.
  const int count = std::clamp<int>(labels.NtribTypes, 0, static_cast<int>(labels.tribTypeNames.size()) - 1);
  for (int type = 1; type <= count; ++type) screen.types.push_back(RecordEntry(type, labels.tribTypeNames[type]));
  // Type 1 is entry 0 of the list.
  if (HasCurrent()) screen.typePosition = program_.caseData.tributaries[currentRecord_].tribType - 1;
}

void TributaryEditor::Show() {
  if (!HasCurrent()) return;
  const Tributary& trib = program_.caseData.tributaries[currentRecord_];
  BoxTexts& box = screen.boxes;
  auto pair = [&](int b, const MeanCv& value) {
    box[b] = ShowReal(value.mean, locale_);
    box[b + 1] = ShowReal(value.cv, locale_);
  };
  box[TributaryNameBox] = trib.name;
  box[0] = ShowReal(trib.drainageArea, locale_);
  pair(1, trib.flow);
  int b = ConcentrationBox;
  for (int substance : ConcentrationOrder) {
    pair(b, trib.inflowConc[substance]);
    b += 2;
  }
  for (int k = 1; k <= casemodel::LandUseCount; ++k) {
    // Land-use areas follow the name box directly, one box per land use.
    box[TributaryNameBox + k] = ShowReal(trib.landUseAreas[k], locale_);
  }
  screen.segmentPosition = trib.tribSegment;
  screen.typePosition = trib.tribType - 1;
}

void TributaryEditor::Store() {
  if (!HasCurrent()) return;
  Tributary& trib = program_.caseData.tributaries[currentRecord_];
  BoxTexts& box = screen.boxes;
  auto real = [&](int b) { return StoreReal(box[b], locale_); };
  box[TributaryNameBox] = casemodel::AsFileField(box[TributaryNameBox]);
  if (static_cast<int>(screen.records.size()) >= currentRecord_) {
    screen.records[currentRecord_ - 1] = RecordEntry(currentRecord_, box[TributaryNameBox]);
  }
  trib.name = box[TributaryNameBox];
  trib.drainageArea = real(0);
  trib.flow = {real(1), real(2)};
  int b = ConcentrationBox;
  for (int substance : ConcentrationOrder) {
    trib.inflowConc[substance] = {real(b), real(b + 1)};
    b += 2;
  }
  for (int k = 1; k <= casemodel::LandUseCount; ++k) trib.landUseAreas[k] = real(TributaryNameBox + k);
  // The segment list position is the segment number itself, as in Show.
  trib.tribSegment = static_cast<Int>(
      ChosenPosition(screen.segmentPosition, static_cast<int>(screen.segments.size()), trib.tribSegment));
  // ChosenPosition works in list positions, so the current type goes in as tribType - 1 and the
  // result comes back with + 1.
  trib.tribType = static_cast<Int>(
      ChosenPosition(screen.typePosition, static_cast<int>(screen.types.size()), trib.tribType - 1) + 1);
}

void TributaryEditor::RecordChosen(int entry) {
  const int chosen = entry + 1;
  if (chosen == currentRecord_ || chosen < 1 || chosen > program_.caseData.Ntrib) return;
  // Only the box check gates the move; no value rule applies to tributaries.
  if (!StoreRecord()) return;
  currentRecord_ = chosen;
  // The segment and type lists are rebuilt for the newly current tributary before Show sets their
  // positions.
  UpdateSegBox();
  UpdateTribTypeBox();
  Show();
}

void TributaryEditor::AddOrInsert(bool atEnd) {
  casemodel::CaseData& data = program_.caseData;
  // The insert builds no tributary beyond 99, so the refusal comes there, before any
  // question, and the current record always stays a tributary of the case.
  if (data.Ntrib >= casemodel::MaxInsertTributaries) {
    prompts_.Refuse("Too many tributaries");
    return;
  }
  if (!prompts_.BoxesFit()) return;
  if (!prompts_.Ask(atEnd ? "Add New Tributary ?" : "Insert New Tributary ?")) return;
  // Store runs only after BoxesFit passed and the question was accepted.
  Store();
  // A case without tributaries gets its tributary 1 from either command.
  const int after = atEnd || !HasCurrent() ? data.Ntrib : currentRecord_;
  casemodel::InsertDeleteTributary(program_, after, casemodel::InsertRecord);
  // The clamp keeps the current number within 1..max(Ntrib, 1) after the insert. For example,
  // inserting after tributary 4 makes 5 current.
  currentRecord_ = std::clamp<int>(after + 1, 1, std::max<int>(data.Ntrib, 1));
  // Only the record list and count are rebuilt; the segment and type lists keep their contents.
  UpdateCombo1();
  Show();
}

void TributaryEditor::DeleteRecord() {
  // No refusal guards the only tributary; only a missing current record stops the delete.
  if (!HasCurrent()) return;
  casemodel::CaseData& data = program_.caseData;
  if (!prompts_.Ask("Delete Tributary " + data.tributaries[currentRecord_].name + " ?")) return;
  casemodel::InsertDeleteTributary(program_, currentRecord_, casemodel::DeleteRecord);
  // If no tributaries remain, HasCurrent is false and Show returns at once.
  currentRecord_ = 1;
  UpdateCombo1();
  Show();
}

void TributaryEditor::ClearRecord() {
  if (!prompts_.Ask("Clear All Input Values for Selected Tributary?")) return;
  if (!HasCurrent()) return;
  // ClearTributary resets the record. The name, segment and type are copied before it and written
  // back through the same reference, so only the numbers clear.
  Tributary& trib = program_.caseData.tributaries[currentRecord_];
  const std::string name = trib.name;
  const Int segment = trib.tribSegment;
  const Int type = trib.tribType;
  casemodel::ClearTributary(program_.caseData, currentRecord_);
  trib.name = name;
  trib.tribSegment = segment;
  trib.tribType = type;
  UpdateCombo1();
  Show();
}

}  // namespace editors
