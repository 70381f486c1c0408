#pragma once
// The segment editor below its window: the show and store of segment currentRecord
// through the 55 box texts and the outflow list, the check of a stored segment, the two
// estimates beside the boxes, the record selector and the toolbar commands.

#include <string>
#include <vector>

#include "case/program.h"
#include "editors/editor_kit.h"
#include "editors/record_editor.h"

namespace editors {

constexpr int SegmentBoxCount = 55;
constexpr int SegmentNameBox = 1;
constexpr int SegmentGroupBox = 3;
constexpr int MeanDepthBox = 5;
// Chlorophyll-a mean and CV, Secchi mean and CV: the boxes of the turbidity estimate.
constexpr int FirstTurbidityInputBox = 17;
constexpr int LastTurbidityInputBox = 20;

// What the segment window shows; the window writes boxes and outflowPosition back
// before every call, as the user left them.
struct SegmentScreen {
  BoxTexts boxes = BoxTexts(SegmentBoxCount);  // txtSegment(0..54); box 2 holds no field
  int outflowPosition = -1;                    // Combo2
  std::vector<std::string> records;            // Combo1, entry i - 1 for segment i
  std::vector<std::string> outflows;           // Combo2
  std::string count;                           // lblCount
  std::string mixedDepth;                      // lblSegments(22)
  std::string turbidity;                       // lblSegments(35)
  std::string turbidityCv;                     // lblSegments(36)
};

class SegmentEditor : public RecordEditor {
 public:
  SegmentEditor(casemodel::Program& program, EditorPrompts& prompts, BoxLocale locale = PlainBoxLocale());

  SegmentScreen screen;

  // The window's load: segment 1 current, the edit backup written, the lists filled and
  // segment 1 shown.
  void Load();
  // lblCount, Combo1 and Combo2 rebuilt; Combo2 at the current segment's outflow.
  void UpdateCombos();
  // Mode 1 and mode 2 for segment currentRecord.
  void Show() override;
  void Store() override;
  // The stored segment currentRecord: false after its refusal; true when the case has
  // no segment, as there is nothing to check.
  bool CheckSegmentValues();
  // The turbidity estimate from boxes 17 to 20.
  void AssignTurb();
  // Leaving box 5 shows the mixed-depth estimate of its number; leaving 17 to 20 the
  // turbidity estimate.
  void BoxLeft(int box);
  // The user chose entry of Combo1.
  void RecordChosen(int entry);

 private:
  bool HasCurrent() const;
  void ShowMixedDepth(double meanDepth);
  bool CheckRecord() override { return CheckSegmentValues(); }
  void RefreshLists() override { UpdateCombos(); }
  void ClearRecord() override;
  void AddOrInsert(bool atEnd) override;
  void DeleteRecord() override;
};

}  // namespace editors
