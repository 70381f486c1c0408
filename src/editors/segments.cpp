/*
 * Edits the case's segments one at a time through 55 box texts, an outflow list and two derived
 * estimates. Show and Store share one box map: number in box 0, name in 1, group in 3, area in 4,
 * depth in 5 and length in 6. Three mean/CV pairs start at box 7, observed variables 2 to 9 at 13,
 * observed 1 at 29, nine calibration pairs at 31 and three internal-load pairs at 49. Leaving
 * boxes refreshes the mixed-depth and turbidity labels. Moving to another segment, adding or
 * inserting requires the stored segment to pass CheckSegmentValues.
 */
#include "editors/segments.h"

#include <algorithm>
#include <limits>

#include "case/edit_backup.h"
#include "case/estimates.h"
#include "case/field_stream.h"
#include "case/records.h"

namespace editors {

namespace {

using casemodel::MeanCv;
using casemodel::Segment;

// For example, v = 9 gives box 13 + 2 * 7 = 27 with its CV in 28, just before the observed-1 pair
// in 29 and 30.
constexpr int ObservedBox = 13;  // observed 2..9, then observed 1 at 29
constexpr int ConservativeBox = 29;
constexpr int CalibrationBox = 31;   // calibration factors 1..9
// The three internal-load pairs at 49 to 54 end at the last of the 55 boxes.
constexpr int InternalLoadBox = 49;  // internal loads 1..3
constexpr int ObservedPairs = 8;     // observed 2..9
constexpr int CalibrationPairs = 9;
constexpr int InternalLoadPairs = 3;

// Box of the mean of observed variable v (1..9); its CV is the next box.
int ObservedMeanBox(int v) { return v == 1 ? ConservativeBox : ObservedBox + 2 * (v - 2); }

// A number of a box as the estimates take it, within the range of a 32-bit real.
Real EstimateInput(const std::string& text, const BoxLocale& locale) {
  // A number beyond the range of Real is taken as the largest Real of its sign, so the cast stays
  // finite.
  const double largest = std::numeric_limits<Real>::max();
  return static_cast<Real>(std::clamp(BoxNumber(text, locale), -largest, largest));
}

}  // namespace

SegmentEditor::SegmentEditor(casemodel::Program& program, EditorPrompts& prompts, BoxLocale locale)
    : RecordEditor(program, prompts, std::move(locale),
                   {ListCommand | AddCommand | InsertCommand | DeleteCommand | ClearCommand | UndoCommand |
                        CancelCommand | OkCommand,
                    true, true}) {}

bool SegmentEditor::HasCurrent() const {
  // Both Nseg and MaxSegments bound the current record. With Nseg 0 there is no current segment,
  // and Show and Store do nothing.
  return currentRecord_ >= 1 && currentRecord_ <= program_.caseData.Nseg && currentRecord_ <= casemodel::MaxSegments;
}

void SegmentEditor::Load() {
  currentRecord_ = 1;
  casemodel::EditBackup(program_, casemodel::WriteEditBackup);
  UpdateCombos();
  Show();
}

void SegmentEditor::UpdateCombos() {
  const casemodel::CaseData& data = program_.caseData;
  screen.count = "Number of Segments = " + ShowInteger(data.Nseg);
  std::vector<std::string> choices = SegmentChoices(data, "Out of Reservoir");
  // The record list drops the first choice so that entry i - 1 names segment i. The outflow list
  // keeps all choices.
  screen.records.assign(choices.begin() + 1, choices.end());
  screen.outflows = std::move(choices);
  // The outflow list position is the outflow segment number itself.
  screen.outflowPosition = HasCurrent() ? data.segments[currentRecord_].outflowSegment : -1;
}

void SegmentEditor::ShowMixedDepth(double meanDepth) {
  screen.mixedDepth = ShowFixed(casemodel::EstimateMixedDepth(meanDepth), 1, locale_);
}

void SegmentEditor::Show() {
  if (!HasCurrent()) return;
  const Segment& seg = program_.caseData.segments[currentRecord_];
  BoxTexts& box = screen.boxes;
  auto pair = [&](int b, const MeanCv& value) {
    box[b] = ShowReal(value.mean, locale_);
    box[b + 1] = ShowReal(value.cv, locale_);
  };
  box[0] = ShowInteger(currentRecord_);
  box[SegmentNameBox] = seg.name;
  box[SegmentGroupBox] = ShowInteger(seg.segmentGroup);
  box[4] = ShowReal(seg.surfaceArea, locale_);
  box[MeanDepthBox] = ShowReal(seg.meanDepth, locale_);
  box[6] = ShowReal(seg.length, locale_);
  pair(7, seg.mixedLayerDepth);
  pair(9, seg.hypolimneticThickness);
  pair(11, seg.nonAlgalTurbidity);
  // The mixed-depth label follows the stored depth, not the box text.
  ShowMixedDepth(seg.meanDepth);
  for (int v = 2; v <= ObservedPairs + 1; ++v) pair(ObservedMeanBox(v), seg.observed[v]);
  pair(ObservedMeanBox(1), seg.observed[1]);
  // AssignTurb reads boxes 17 to 20, the pairs of observed variables 4 and 5, so it must run after
  // the loop above fills them.
  AssignTurb();
  for (int k = 1; k <= CalibrationPairs; ++k) pair(CalibrationBox + 2 * (k - 1), seg.calibrationFactors[k]);
  for (int j = 1; j <= InternalLoadPairs; ++j) pair(InternalLoadBox + 2 * (j - 1), seg.internalLoads[j]);
  screen.outflowPosition = seg.outflowSegment;
}

void SegmentEditor::Store() {
  if (!HasCurrent()) return;
  Segment& seg = program_.caseData.segments[currentRecord_];
  BoxTexts& box = screen.boxes;
  auto real = [&](int b) { return StoreReal(box[b], locale_); };
  auto pair = [&](int b) { return MeanCv{real(b), real(b + 1)}; };
  // The name box is rewritten with the AsFileField text, so the box, the selector entry and the
  // record all get the same name.
  box[SegmentNameBox] = casemodel::AsFileField(box[SegmentNameBox]);
  if (static_cast<int>(screen.records.size()) >= currentRecord_) {
    screen.records[currentRecord_ - 1] = RecordEntry(currentRecord_, box[SegmentNameBox]);
  }
  seg.outflowSegment = static_cast<Int>(
      ChosenPosition(screen.outflowPosition, static_cast<int>(screen.outflows.size()), seg.outflowSegment));
  seg.name = box[SegmentNameBox];
  seg.segmentGroup = StoreInteger(box[SegmentGroupBox], locale_);
  seg.surfaceArea = real(4);
  seg.meanDepth = real(MeanDepthBox);
  seg.length = real(6);
  seg.mixedLayerDepth = pair(7);
  seg.hypolimneticThickness = pair(9);
  seg.nonAlgalTurbidity = pair(11);
  // Store refreshes both estimate labels from the values just stored, as Show does.
  ShowMixedDepth(seg.meanDepth);
  for (int v = 2; v <= ObservedPairs + 1; ++v) seg.observed[v] = pair(ObservedMeanBox(v));
  seg.observed[1] = pair(ObservedMeanBox(1));
  AssignTurb();
  for (int k = 1; k <= CalibrationPairs; ++k) seg.calibrationFactors[k] = pair(CalibrationBox + 2 * (k - 1));
  for (int j = 1; j <= InternalLoadPairs; ++j) seg.internalLoads[j] = pair(InternalLoadBox + 2 * (j - 1));
}

bool SegmentEditor::CheckSegmentValues() {
  if (!HasCurrent()) return true;  // a case without segments: nothing to check
  const Segment& seg = program_.caseData.segments[currentRecord_];
  // A segment that flows into itself is refused first, before the area, length and depth rule.
  if (seg.outflowSegment == currentRecord_) {
    prompts_.Refuse("The outflow segment cannot equal the selected segment");
    return false;
  }
  // Written as a negated conjunction, so a NaN in any of the three also fails the check.
  if (!(seg.surfaceArea > 0 && seg.length > 0 && seg.meanDepth > 0)) {
    prompts_.Refuse("Positive values required for area, length, & depth");
    return false;
  }
  return true;
}

void SegmentEditor::AssignTurb() {
  const BoxTexts& box = screen.boxes;
  Real turbidity = 0;
  Real turbidityCv = 0;
  // The estimate reads the four box texts rather than the stored segment, so it reflects edits not
  // yet stored.
  casemodel::EstimateTurbidity(program_.caseData, EstimateInput(box[17], locale_), EstimateInput(box[18], locale_),
                               EstimateInput(box[19], locale_), EstimateInput(box[20], locale_), turbidity,
                               turbidityCv);
  screen.turbidity = ShowFixed(turbidity, 2, locale_);
  screen.turbidityCv = ShowFixed(turbidityCv, 2, locale_);
}

void SegmentEditor::BoxLeft(int box) {
  // The box text is parsed for the label only; the segment changes only on Store.
  if (box == MeanDepthBox) ShowMixedDepth(EstimateInput(screen.boxes[MeanDepthBox], locale_));
  if (box >= FirstTurbidityInputBox && box <= LastTurbidityInputBox) AssignTurb();
}

void SegmentEditor::RecordChosen(int entry) {
  const int chosen = entry + 1;
  if (chosen == currentRecord_ || chosen < 1 || chosen > program_.caseData.Nseg) return;
  // A failed check leaves the values stored in the current segment, which stays current.
  if (!StoreRecord() || !CheckSegmentValues()) return;
  currentRecord_ = chosen;
  Show();
}

void SegmentEditor::AddOrInsert(bool atEnd) {
  casemodel::CaseData& data = program_.caseData;
  // The limit is tested before any question, so a full case gets only the refusal.
  if (data.Nseg >= casemodel::MaxInsertSegments) {
    prompts_.Refuse("Too many segments");
    return;
  }
  // BoxesFit is asked before the question and Store runs after it. A refused box or a declined
  // question therefore leaves the segment untouched.
  if (!prompts_.BoxesFit()) return;
  if (!prompts_.Ask(atEnd ? "Add New Segment ?" : "Insert New Segment ?")) return;
  Store();
  if (!CheckSegmentValues()) return;
  // A case without segments gets its segment 1 from either command.
  const int after = atEnd || !HasCurrent() ? data.Nseg : currentRecord_;
  casemodel::InsertDeleteSegment(program_, after, casemodel::InsertRecord);
  // For example, Insert at segment 3 of 5 puts the new segment after 3 and makes it current as 4.
  // Add with 5 segments makes 6 current.
  currentRecord_ = after + 1;
  UpdateCombos();
  Show();
}

void SegmentEditor::DeleteRecord() {
  casemodel::CaseData& data = program_.caseData;
  // With one segment or none, the delete is refused before any question.
  if (data.Nseg <= 1) {
    prompts_.Refuse("You can't delete the only segment");
    return;
  }
  if (!HasCurrent()) return;
  const std::string question =
      "Delete Segment " + ShowInteger(currentRecord_) + " " + data.segments[currentRecord_].name + " ?";
  if (!prompts_.Ask(question)) return;
  casemodel::InsertDeleteSegment(program_, currentRecord_, casemodel::DeleteRecord);
  // Segment 1 becomes current after the delete, and the lists are rebuilt from the smaller case.
  currentRecord_ = 1;
  UpdateCombos();
  Show();
}

void SegmentEditor::ClearRecord() {
  if (!prompts_.Ask("Clear All Input Values for Selected Segment?")) return;
  if (!HasCurrent()) return;
  casemodel::CaseData& data = program_.caseData;
  // ClearSegment resets the whole record. The name and outflow are copied before it and put back
  // after, so only the values clear.
  const std::string name = data.segments[currentRecord_].name;
  const Int outflow = data.segments[currentRecord_].outflowSegment;
  casemodel::ClearSegment(data, currentRecord_);
  data.segments[currentRecord_].name = name;
  data.segments[currentRecord_].outflowSegment = outflow;
  // The lists are rebuilt so the outflow list shows the kept outflow.
  UpdateCombos();
  Show();
}

}  // namespace editors
