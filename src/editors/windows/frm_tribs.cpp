/*
 * Builds the tributary editor window: a tributary picker and count caption above a two-page tab
 * control, the first page holding the name, the segment and type lists, the watershed area and six
 * mean/CV box pairs, the second the land-use drainage areas. The constructor builds the widgets,
 * loads the editor, writes its screen into them, then sets the land-use captions and shows the
 * first page. ReadScreen and WriteScreen copy between the widgets and editor_.screen, indexing
 * boxes_ by the same box numbers the screen uses. RecordWindow calls them around every editor
 * call.
 */
#include "editors/windows/frm_tribs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "ui/twips.h"

namespace editors {

namespace {

// Given to the frame layout as the window's help topic.
constexpr int TribsHelpTopic = 4;

// Twips: the window, the controls above the tabs, and the columns of both pages.
constexpr int WindowWidth = 8100;
constexpr int WindowHeight = 6850;
constexpr int TabTop = 1400;
constexpr int TabHeight = 5300;
constexpr int CaptionLeft = 240;
constexpr int CaptionWidth = 3400;
constexpr int MeanLeft = 3800;
constexpr int MeanWidth = 1300;
constexpr int CvLeft = 5200;
constexpr int CvWidth = 1000;
constexpr int WideWidth = 3600;
constexpr int FirstRow = 200;
constexpr int RowPitch = 390;
constexpr int BoxHeight = 315;

// Twips from the top of a tab page to a row: row 5 is 200 + 5 * 390 = 2150.
int RowTop(int row) { return FirstRow + row * RowPitch; }

// Each mean box is followed by its CV box, so the pairs use boxes 1 and 2, 3 and 4, up to 11 and
// 12. Box 0 is the watershed area.
constexpr BoxPairRow InputRows[] = {
    {"Annual Flow Rate (hm3/yr):", 1, "Flow (hm3/yr)", "Coefficient of Variation for Total Flow"},
    {"Total P Conc (ppb):", 3, "Total Phosphorus Conc (ppb)", "Coefficient of Variation for Total P Concentration"},
    {"Ortho P Conc (ppb):", 5, "Ortho Phosphorus Conc (ppb)", "Coefficient of Variation for Ortho P Concentration"},
    {"Total N Conc (ppb):", 7, "Total Nitrogen Conc (ppb)", "Coefficient of Variation for Total P Nitrogen"},
    {"Inorganic N Conc (ppb):", 9, "Inorganic Nitrogen Conc (ppb)",
     "Coefficient of Variation for Inorganic N Concentration"},
    {"Conservative Subst. Conc (ppb):", 11, "Conservative Substance Conc (ppb)",
     "Coefficient of Variation for Conservative Substance Concentration"},
};

// Object name of a box by its index, e.g. box 3 is txtText_3.
QString BoxName(int box) { return QString("txtText_%1").arg(box); }

}  // namespace

frmTribs::frmTribs(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help, QWidget* parent)
    : RecordWindow(program, prompts, std::move(help),
                   FrameLayout{"frmTribs",
                               "Edit Tributary Data",
                               TribsHelpTopic,
                               {{"List", "List segment & tributary network"},
                                {"Add", "Add a new tributary at end of the current list"},
                                {"Insert", "Insert a new tributary after the currently selected one"},
                                {"Delete", "Delete the selected tributary"},
                                {"Clear", "Assign default values to selected tributary"},
                                {"Undo", "Restore initial values"},
                                {"Help", "Get help"},
                                {"Cancel", "Ignore edits & return to program menu"},
                                {"OK", "Save edits & return to program menu"}},
                               true,
                               true,
                               true},
                   parent) {
  // The widgets must exist before WriteScreen fills them.
  BuildControls();
  editor_.Load();
  WriteScreen();
  // The land-use captions come from the editor once, here, and WriteScreen never touches them, so
  // they stay the same for every tributary.
  for (int k = 0; k < casemodel::LandUseCount; ++k) {
    landUseCaptions_[k]->setText(QString::fromStdString(editor_.screen.landUseCaptions[k]));
    ui::WidenToFit(*landUseCaptions_[k]);
  }
  tabs_->setCurrentIndex(0);
}

void frmTribs::BuildControls() {
  // The picker, the count and the definition label are placed below the frame's body top.
  const int top = BodyTopTwips();
  recordList_ = AddList(*this, "Combo1", "Select Tributary to be Edited", 120, top + 120, 3600, 330);
  // Choosing a tributary reads the screen, calls RecordChosen and writes the screen back.
  connect(recordList_, &QComboBox::activated, this, &frmTribs::recordActivated);
  countLabel_ = AddCaption(*this, QString(), 3900, top + 150, 3000, 300, "lblCount");
  ui::PlaceTwips(*DefinitionLabel(), 120, top + 560, WindowWidth - 240, 300);

  tabs_ = AddTabs(120, TabTop, WindowWidth - 240, TabHeight);

  // Stores each box in boxes_ under its screen index, so index must be below TributaryBoxCount.
  auto box = [&](QWidget& page, int index, BoxKind kind, const char* definition, int left, int row, int width) {
    boxes_[index] = AddBox(page, BoxName(index), kind, definition, left, RowTop(row), width, BoxHeight);
  };
  // Captions sit 30 twips lower and 30 shorter than a box so their text lines up with the box
  // beside them.
  auto caption = [&](QWidget& page, const QString& text, int row) {
    return AddCaption(page, text, CaptionLeft, RowTop(row) + 30, CaptionWidth, BoxHeight - 30);
  };

  QWidget& inputs = *AddTabPage(*tabs_, "Monitored Inputs");
  caption(inputs, "Tributary Name:", 0);
  // The land-use boxes are numbered on from this one, at TributaryNameBox + k.
  box(inputs, TributaryNameBox, BoxKind::FreeText, "Tributary Name", MeanLeft, 0, WideWidth);
  caption(inputs, "Segment:", 1);
  segmentList_ = AddList(inputs, "cmbTribSeg", "Select Segment Associated with This Tributary", MeanLeft, RowTop(1),
                         WideWidth, 330);
  caption(inputs, "Tributary Type:", 2);
  typeList_ = AddList(inputs, "cmbTribType", "Select Tributary Type", MeanLeft, RowTop(2), WideWidth, 330);
  caption(inputs, "Total Watershed Area (km2):", 3);
  box(inputs, 0, BoxKind::NonNegative, "Total Drainage Area (km2)", MeanLeft, 3, MeanWidth);
  AddCaption(inputs, "Mean", MeanLeft, RowTop(4) + 60, MeanWidth, BoxHeight - 30)->setAlignment(Qt::AlignCenter);
  QLabel* cv = AddCaption(inputs, "CV", CvLeft, RowTop(4) + 60, CvWidth, BoxHeight - 30);
  cv->setAlignment(Qt::AlignCenter);
  cv->setToolTip("Coefficient of Variation = Standard Error / Mean");
  // Row 4 holds the Mean and CV headings, so the pairs take rows 5 to 10.
  int row = 5;
  for (const BoxPairRow& pair : InputRows) {
    caption(inputs, pair.caption, row);
    box(inputs, pair.meanBox, BoxKind::NonNegative, pair.meanDefinition, MeanLeft, row, MeanWidth);
    box(inputs, pair.meanBox + 1, BoxKind::NonNegative, pair.cvDefinition, CvLeft, row, CvWidth);
    ++row;
  }

  QWidget& landUses = *AddTabPage(*tabs_, "Land Uses");
  caption(landUses, " Landuse Category", 0);
  AddCaption(landUses, " Drainage Area (km2)", MeanLeft, RowTop(0) + 30, WideWidth, BoxHeight - 30);
  for (int k = 1; k <= casemodel::LandUseCount; ++k) {
    // Category k gets row k and the object name lblLabel_(11 + k), e.g. category 1 is lblLabel_12.
    landUseCaptions_[k - 1] = caption(landUses, QString("Category %1:").arg(k), k);
    landUseCaptions_[k - 1]->setObjectName(QString("lblLabel_%1").arg(11 + k));
    const std::string definition = "Drainage Area in LandUse Category " + std::to_string(k);
    box(landUses, TributaryNameBox + k, BoxKind::NonNegative, definition.c_str(), MeanLeft, k, MeanWidth);
  }

  // Tab order follows box index across both pages, not position on screen.
  for (int b = 0; b + 1 < TributaryBoxCount; ++b) setTabOrder(boxes_[b], boxes_[b + 1]);
  FinishLayout(WindowWidth, WindowHeight);
}

void frmTribs::ReadScreen() {
  TributaryScreen& screen = editor_.screen;
  // An empty combo list gives position -1.
  for (int b = 0; b < TributaryBoxCount; ++b) screen.boxes[b] = boxes_[b]->text().toStdString();
  screen.segmentPosition = segmentList_->currentIndex();
  screen.typePosition = typeList_->currentIndex();
}

void frmTribs::WriteScreen() {
  const TributaryScreen& screen = editor_.screen;
  // Records are numbered from 1 and list entries from 0, so record 1 selects entry 0.
  FillList(*recordList_, screen.records, editor_.CurrentRecord() - 1);
  FillList(*segmentList_, screen.segments, screen.segmentPosition);
  FillList(*typeList_, screen.types, screen.typePosition);
  countLabel_->setText(QString::fromStdString(screen.count));
  // The count text changes with the records, so the caption is resized each time.
  ui::WidenToFit(*countLabel_);
  for (int b = 0; b < TributaryBoxCount; ++b) ShowBoxText(*boxes_[b], screen.boxes[b]);
}

}  // namespace editors
