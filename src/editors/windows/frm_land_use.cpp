/*
 * Builds the land-use export window on RecordWindow: a land-use selector, a definition label, a
 * name box and six mean/CV box pairs. It then loads the editor and shows its screen. ReadScreen
 * and WriteScreen move text between each box and editor_.screen.boxes by the same index, so a
 * box's position in boxes_ is the link between widget and data. The constructor must run
 * BuildControls before editor_.Load and WriteScreen, because WriteScreen dereferences recordList_
 * and the boxes_ entries.
 */
#include "editors/windows/frm_land_use.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "ui/twips.h"

namespace editors {

namespace {

constexpr int LandUseHelpTopic = 6;

// Twips: the window and the columns of the boxes.
constexpr int WindowWidth = 7300;
constexpr int CaptionLeft = 240;
constexpr int CaptionWidth = 3300;
constexpr int MeanLeft = 3700;
constexpr int MeanWidth = 1300;
constexpr int CvLeft = 5100;
constexpr int CvWidth = 1000;
constexpr int WideWidth = 3300;
constexpr int RowPitch = 390;
constexpr int BoxHeight = 315;
// Eight rows: 0 is the name, 1 the Mean/CV headings and 2 to 7 the six value pairs. RowTop(Rows)
// is therefore just below the last row and sets the window height.
constexpr int Rows = 8;

// meanBox is the mean's box index and meanBox + 1 its CV, so the odd numbers 1 to 11 fill boxes 1
// to 12 in pairs.
constexpr BoxPairRow ValueRows[] = {
    {"Runoff (m/yr):", 1, "Unit Area Runoff (m/yr)", "CV of Unit Area Runoff (m/yr)"},
    {"Total P Conc (mg/m3):", 3, "Runoff Total P Conc (ppb)", "CV of Runoff Total P Conc (ppb)"},
    {"Ortho P Conc (mg/m3):", 5, "Runoff Ortho P Conc (ppb)", "CV of Runoff Ortho P Conc (ppb)"},
    {"Total N Conc (mg/m3):", 7, "Runoff Total N Conc (ppb)", "CV of Runoff Total N Conc (ppb)"},
    {"Inorganic N Conc (mg/m3):", 9, "Runoff Inorganic N Conc (ppb)", "CV of Runoff Inorganic N Conc (ppb)"},
    {"Conservative Subst. Conc (-):", 11, "Runoff Conservative Substance Conc (ppb)",
     "CV of Runoff Conservative Substance Conc (ppb)"},
};

// The selector sits at body top + 120 and the definition label at + 560 (300 tall), so rows start
// 1000 twips down, below both.
int FirstRowTop() { return EditorFrame::BodyTopTwips() + 1000; }
int RowTop(int row) { return FirstRowTop() + row * RowPitch; }

QString BoxName(int box) { return QString("Text1_%1").arg(box); }

}  // namespace

frmLandUse::frmLandUse(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help,
                       QWidget* parent)
    : RecordWindow(program, prompts, std::move(help),
                   FrameLayout{"frmLandUse",
                               "Edit NonPoint Source Export Coefficients",
                               LandUseHelpTopic,
                               {{"Clear", "Clear values for current land use"},
                                {"Undo", "Restore initial values for all land uses"},
                                {"Help", "Get Help"},
                                {"Cancel", "Ignore edits & return to program menu"},
                                {"OK", "Save edits & return to program menu"}},
                               true,
                               true,
                               false},
                   parent) {
  BuildControls();
  editor_.Load();
  WriteScreen();
}

void frmLandUse::BuildControls() {
  const int top = BodyTopTwips();
  recordList_ = AddList(*this, "Combo1", "Select Land Use to be Edited", 120, top + 120, 3600, 330);
  connect(recordList_, &QComboBox::activated, this, &frmLandUse::recordActivated);
  ui::PlaceTwips(*DefinitionLabel(), 120, top + 560, WindowWidth - 240, 300);

  auto box = [&](int index, BoxKind kind, const char* definition, int left, int row, int width) {
    boxes_[index] = AddBox(*this, BoxName(index), kind, definition, left, RowTop(row), width, BoxHeight);
  };
  auto caption = [&](const QString& text, int row) {
    AddCaption(*this, text, CaptionLeft, RowTop(row) + 30, CaptionWidth, BoxHeight - 30);
  };
  caption("Landuse Category Name:", 0);
  box(LandUseNameBox, BoxKind::FreeText, "Land Use Name", MeanLeft, 0, WideWidth);
  AddCaption(*this, "Mean", MeanLeft, RowTop(1) + 60, MeanWidth, BoxHeight - 30)->setAlignment(Qt::AlignCenter);
  AddCaption(*this, "CV", CvLeft, RowTop(1) + 60, CvWidth, BoxHeight - 30)->setAlignment(Qt::AlignCenter);
  int row = 2;
  for (const BoxPairRow& pair : ValueRows) {
    caption(pair.caption, row);
    box(pair.meanBox, BoxKind::NonNegative, pair.meanDefinition, MeanLeft, row, MeanWidth);
    box(pair.meanBox + 1, BoxKind::NonNegative, pair.cvDefinition, CvLeft, row, CvWidth);
    ++row;
  }
  // Tab order follows box index. With paired indexes, each mean is followed by its own CV.
  for (int b = 0; b + 1 < LandUseBoxCount; ++b) setTabOrder(boxes_[b], boxes_[b + 1]);
  // The height is 200 twips below the start of row 8, which leaves a margin under row 7.
  FinishLayout(WindowWidth, RowTop(Rows) + 200);
}

void frmLandUse::ReadScreen() {
  for (int b = 0; b < LandUseBoxCount; ++b) editor_.screen.boxes[b] = boxes_[b]->text().toStdString();
}

void frmLandUse::WriteScreen() {
  // Records are numbered from 1 and list positions from 0, so record 1 selects position 0.
  FillList(*recordList_, editor_.screen.records, editor_.CurrentRecord() - 1);
  for (int b = 0; b < LandUseBoxCount; ++b) ShowBoxText(*boxes_[b], editor_.screen.boxes[b]);
}

}  // namespace editors
