#pragma once
// The land-use editor below its window: the show, store and clear of land use
// currentRecord through the 13 box texts, the record selector and the toolbar commands.
// A case always holds the eight land uses, so nothing is added, deleted or refused.

#include <string>
#include <vector>

#include "case/program.h"
#include "editors/editor_kit.h"
#include "editors/record_editor.h"

namespace editors {

constexpr int LandUseBoxCount = 13;
constexpr int LandUseNameBox = 0;

// What the land-use window shows; the window writes boxes back before every call.
struct LandUseScreen {
  BoxTexts boxes = BoxTexts(LandUseBoxCount);  // Text1(0..12)
  std::vector<std::string> records;            // Combo1
};

class LandUseEditor : public RecordEditor {
 public:
  LandUseEditor(casemodel::Program& program, EditorPrompts& prompts, BoxLocale locale = PlainBoxLocale());

  LandUseScreen screen;

  // The window's load: land use 1 current, the edit backup written, the selector
  // filled and land use 1 shown.
  void Load();
  void UpdateCombo1();
  // Modes 1, 2 and 3 (the boxes only) for land use currentRecord.
  void Show() override;
  void Store() override;
  void ClearBoxes();
  // The user chose entry of Combo1.
  void RecordChosen(int entry);

 private:
  bool HasCurrent() const;
  void RefreshLists() override { UpdateCombo1(); }
  void ClearRecord() override;
};

}  // namespace editors
