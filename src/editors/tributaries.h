#pragma once
// The tributary editor below its window: the show and store of tributary currentRecord
// through the 22 box texts and the segment and type lists, the land-use captions, the
// record selector and the toolbar commands. Nothing is checked here; the model's input
// checks judge the tributaries at the next run.

#include <array>
#include <string>
#include <vector>

#include "case/program.h"
#include "editors/editor_kit.h"
#include "editors/record_editor.h"

namespace editors {

constexpr int TributaryBoxCount = 22;
constexpr int TributaryNameBox = 13;
constexpr int FirstLandUseAreaBox = 14;  // land use k in box 13 + k

// What the tributary window shows; the window writes boxes and the two positions back
// before every call, as the user left them.
struct TributaryScreen {
  BoxTexts boxes = BoxTexts(TributaryBoxCount);                        // txtText(0..21)
  int segmentPosition = -1;                                            // cmbTribSeg
  int typePosition = -1;                                               // cmbTribType
  std::vector<std::string> records;                                    // Combo1
  std::vector<std::string> segments;                                   // cmbTribSeg
  std::vector<std::string> types;                                      // cmbTribType
  std::string count;                                                   // lblCount
  std::array<std::string, casemodel::LandUseCount> landUseCaptions{};  // lblLabel(12..19)
};

class TributaryEditor : public RecordEditor {
 public:
  TributaryEditor(casemodel::Program& program, EditorPrompts& prompts, BoxLocale locale = PlainBoxLocale());

  TributaryScreen screen;

  // The window's load: the edit backup written, tributary 1 current, the lists filled,
  // tributary 1 shown and the land-use captions named after the land uses.
  void Load();
  void UpdateCombo1();
  void UpdateSegBox();
  void UpdateTribTypeBox();
  // Mode 1 and mode 2 for tributary currentRecord.
  void Show() override;
  void Store() override;
  // The user chose entry of Combo1.
  void RecordChosen(int entry);

 private:
  bool HasCurrent() const;
  void RefreshLists() override { UpdateCombo1(); }
  void ClearRecord() override;
  void AddOrInsert(bool atEnd) override;
  void DeleteRecord() override;
};

}  // namespace editors
