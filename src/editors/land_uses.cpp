/*
 * Edits the case's fixed set of land uses one at a time. Load writes the edit backup, fills the
 * selector and shows land use 1. Show copies land use currentRecord_ into the 13 box texts, and
 * Store parses the boxes back into it. Both walk the same layout: the name in box 0, the runoff
 * mean and CV in boxes 1 and 2, then five mean/CV export pairs from box 3 in ConcentrationOrder.
 * Moving to another record stores first, and the toolbar commands are dispatched by
 * RecordEditor::Command.
 */
#include "editors/land_uses.h"

#include "case/edit_backup.h"
#include "case/field_stream.h"

namespace editors {

namespace {

// The export concentration boxes, two each (mean, CV) from box 3 on, by SubstanceIndex.
constexpr int ConcentrationBox = 3;
// Five substances times two boxes from box 3 fill boxes 3 to 12, the last of the 13. For example,
// ConservativeSubstance, the fifth, lands in boxes 11 and 12.
constexpr int ConcentrationOrder[] = {casemodel::TotalP, casemodel::OrthoP, casemodel::TotalN, casemodel::InorganicN,
                                      casemodel::ConservativeSubstance};

}  // namespace

LandUseEditor::LandUseEditor(casemodel::Program& program, EditorPrompts& prompts, BoxLocale locale)
    : RecordEditor(program, prompts, std::move(locale),
                   {ClearCommand | UndoCommand | CancelCommand | OkCommand, false, false}) {}

// Land uses are indexed from 1, so only 1..LandUseCount counts as a current record.
bool LandUseEditor::HasCurrent() const { return currentRecord_ >= 1 && currentRecord_ <= casemodel::LandUseCount; }

void LandUseEditor::Load() {
  currentRecord_ = 1;
  casemodel::EditBackup(program_, casemodel::WriteEditBackup);
  UpdateCombo1();
  Show();
}

void LandUseEditor::UpdateCombo1() {
  screen.records.clear();
  for (int u = 1; u <= casemodel::LandUseCount; ++u) {
    screen.records.push_back(RecordEntry(u, program_.caseData.landUses[u].name));
  }
}

void LandUseEditor::Show() {
  if (!HasCurrent()) return;
  const casemodel::LandUse& use = program_.caseData.landUses[currentRecord_];
  BoxTexts& box = screen.boxes;
  box[LandUseNameBox] = use.name;
  box[1] = ShowReal(use.runoff.mean, locale_);
  box[2] = ShowReal(use.runoff.cv, locale_);
  int b = ConcentrationBox;
  for (int substance : ConcentrationOrder) {
    box[b] = ShowReal(use.exportConc[substance].mean, locale_);
    box[b + 1] = ShowReal(use.exportConc[substance].cv, locale_);
    b += 2;
  }
}

void LandUseEditor::Store() {
  if (!HasCurrent()) return;
  casemodel::LandUse& use = program_.caseData.landUses[currentRecord_];
  BoxTexts& box = screen.boxes;
  auto real = [&](int b) { return StoreReal(box[b], locale_); };
  box[LandUseNameBox] = casemodel::AsFileField(box[LandUseNameBox]);
  // Entry currentRecord_ - 1 names land use currentRecord_. It is rewritten only when the list is
  // long enough to hold it.
  if (static_cast<int>(screen.records.size()) >= currentRecord_) {
    screen.records[currentRecord_ - 1] = RecordEntry(currentRecord_, box[LandUseNameBox]);
  }
  use.name = box[LandUseNameBox];
  use.runoff = {real(1), real(2)};
  int b = ConcentrationBox;
  for (int substance : ConcentrationOrder) {
    use.exportConc[substance] = {real(b), real(b + 1)};
    b += 2;
  }
}

void LandUseEditor::ClearBoxes() {
  // The name falls back to "Landuse N" for the current number, and boxes 1 to 12 become "0".
  // ClearRecord then stores them into the record.
  screen.boxes[LandUseNameBox] = "Landuse " + ShowInteger(currentRecord_);
  for (int b = 1; b < LandUseBoxCount; ++b) screen.boxes[b] = "0";
}

void LandUseEditor::RecordChosen(int entry) {
  // Selector entries count from 0 while land uses count from 1. Choosing the current entry or an
  // out-of-range entry does nothing.
  const int chosen = entry + 1;
  if (chosen == currentRecord_ || chosen < 1 || chosen > casemodel::LandUseCount) return;
  // When the window refuses a box, the old record stays current and shown.
  if (!StoreRecord()) return;
  currentRecord_ = chosen;
  Show();
}

void LandUseEditor::ClearRecord() {
  if (!prompts_.Ask("Clear all inputs for current land use?")) return;
  ClearBoxes();
  Store();
}

}  // namespace editors
