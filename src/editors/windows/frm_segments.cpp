/*
 * Builds the segment editor on RecordWindow: a segment selector, a count label, a hidden number
 * box, a definition label and four tab pages (morphometry, observed water quality, calibration
 * factors, internal load). The boxes on those pages are indexed to match editor_.screen.boxes.
 * ReadScreen and WriteScreen move box texts, the outflow list position, the count and the estimate
 * labels between the widgets and SegmentEditor's screen. Leaving a numeric box sends that box's
 * index to SegmentEditor::BoxLeft through Drive. No box is made for index 2, where the outflow
 * list sits between boxes 1 and 3, so every loop over boxes_ skips null entries.
 */
#include "editors/windows/frm_segments.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "ui/entry_tests.h"
#include "ui/numeric_box_filter.h"
#include "ui/twips.h"

namespace editors {

namespace {

constexpr int SegmentsHelpTopic = 3;

// Twips: the window, the controls above the tabs, and the columns of every page.
constexpr int WindowWidth = 9100;
constexpr int WindowHeight = 7150;
constexpr int TabTop = 1400;
// Tabs run from 1400 to 7000 twips, leaving 150 below them inside WindowHeight.
constexpr int TabHeight = 5600;
constexpr int CaptionLeft = 240;
constexpr int CaptionWidth = 4000;
constexpr int MeanLeft = 4400;
constexpr int MeanWidth = 1300;
constexpr int CvLeft = 5800;
constexpr int CvWidth = 1000;
constexpr int NoteLeft = 6900;
// A segment calibration writes the factors of the first four rows back as fitted, seven
// digits and all ("0.0008888888", "4.539993e-05"): those boxes are wider, and the CV
// column of that page moves over.
constexpr int FittedFactors = 4;
constexpr int FittedMeanWidth = 1500;
// 4400 + 1500 + 100 = 6000, which keeps the same 100-twip gap after the wider fitted mean box that
// CvLeft (5800) keeps after a normal one.
constexpr int FittedCvLeft = MeanLeft + FittedMeanWidth + 100;
constexpr int WideWidth = 3600;
constexpr int FirstRow = 200;
constexpr int RowPitch = 390;
constexpr int BoxHeight = 315;

// Measured from the top of the tab page, not the window body: row 0 is at 200 and row 8 at 3320.
int RowTop(int row) { return FirstRow + row * RowPitch; }

// The mean boxes are the odd indexes 13 to 29, each followed by its CV, so boxes 13 to 30 fill
// page rows 3 to 11.
constexpr BoxPairRow ObservedRows[] = {
    {"Total Phosphorus (ppb):", 13, "Observed Mean Total Phosphorus (ppb)",
     "Coefficient of Variation for Observed Mean Phosphorus"},
    {"Total Nitrogen  (ppb):", 15, "Observed Mean Total Nitrogen(ppb)",
     "Coefficient of Variation for Observed Mean Nitrogen"},
    {"Chlorophyll-a  (ppb):", 17, "Observed Mean Chlorophyll-A (ppb)",
     "Coefficient of Variation for Observed Mean Chlorophyll-a"},
    {"Secchi Depth (m):", 19, "Observed Mean Secchi Depth (meters)",
     "Coefficient of Variation for Observed Mean Secchi"},
    {"Organic Nitrogen (ppb):", 21, "Observed Mean Organic Nitrogen(ppb)",
     "Coefficient of Variation for Observed Mean Organic Nitrogen"},
    {"Total P - Ortho P (ppb):", 23, "Observed Total P - Ortho P (ppb)",
     "Coefficient of Variation for Observed Total P - Ortho P"},
    {"Hypolimnetic O2 Depletion (ppb/d):", 25, "Hypolimnetic Oxygen Depletion (mg/m3 - day)",
     "Coefficient of Variation for Hypolimnetic Oxygen Depletion"},
    {"Metalimnetic O2 Depletion (ppb/d):", 27, "Metalimnetic Oxygen Depletion (mg/m3 - day)",
     "Coefficient of Variation for Metalimnetic Oxygen Depletion"},
    {"Conservative Substance (ppb):", 29, "Observed Mean Conservative Substance Conc (-)",
     "Coefficient of Variation for Observed Mean Conservative Substance"},
};

// Boxes 31 to 48 on rows 1 to 9. The first four (dispersion, phosphorus, nitrogen, chlorophyll-a)
// get the wider mean box.
constexpr BoxPairRow CalibrationRows[] = {
    {"Dispersion Rate:", 31, "Dispersion Calibration Factor (-)",
     "Coefficient of Variation for Dispersion Calibration Factor"},
    {"Total Phosphorus:", 33, "Calibration Factor for Total Phosphorus (1.0)",
     "Coefficient of Variation for Phosphorus Calibration Factor"},
    {"Total Nitrogen:", 35, "Calibration Factor for Total Nitrogen (1.0)",
     "Coefficient of Variation for Nitrogen Calibration Factor"},
    {"Chlorophyll-a:", 37, "Calibration Factor for Chlorophyll-A (1.0)",
     "Coefficient of Variation for Chlorophyll-A Calibration Factor"},
    {"Secchi Depth:", 39, "Calibration Factor for Secchi Depth (1.0)",
     "Coefficient of Variation for Secchi Depth Calibration Factor"},
    {"Organic Nitrogen:", 41, "Calibration Factor for Organic Nitrogen (1.0)",
     "Coefficient of Variation for Organic Nitrogen Calibration Factor"},
    {"Particulate (Total P - Ortho P):", 43, "Calibration Factor for Total P - Ortho P (1.0)",
     "Coefficient of Variation for Total P - Ortho P Calibration Factor"},
    {"Hypolimnetic O2 Depletion:", 45, "Calibration Factor for Hypolimnetic Oxygen Depletion (1.0)",
     "Coefficient of Variation for Oxygen Depletion Calibration Factor"},
    {"Metalimnetic O2 Depletion:", 47, "Calibration Factor for Metalimnetic Oxygen Depletion (1.0)",
     "Coefficient of Variation for Oxygen Depletion Calibration Factor"},
};

// Boxes 49 to 54 on rows 2 to 4 of the internal-load page.
constexpr BoxPairRow InternalLoadRows[] = {
    {"Conservative Substance:", 49, "Internal Load of Conservative Substance (mg/m2-day)",
     "Coefficient of Variation for Internal Load of Conservative Substance"},
    {"Total Phosphorus:", 51, "Internal Load for Total Phosphorus (mg/m2-day)",
     "Coefficient of Variation for Internal Load of Total Phosphorus"},
    {"Total Nitrogen:", 53, "Internal Load for Total Nitrogen (mg/m2-day)",
     "Coefficient of Variation for Internal Load of Total Nitrogen"},
};

QString BoxName(int box) { return QString("txtSegment_%1").arg(box); }

// A value the window shows and never stores, framed like a box.
QLabel* ValueLabel(QWidget& page, const QString& objectName, const QString& text, int left, int top, int width) {
  auto* label = new QLabel(text, &page);
  label->setObjectName(objectName);
  label->setAlignment(Qt::AlignCenter);
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  ui::PlaceTwips(*label, left, top, width, BoxHeight);
  return label;
}

}  // namespace

frmSegments::frmSegments(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help,
                         QWidget* parent)
    : RecordWindow(program, prompts, std::move(help),
                   FrameLayout{"frmSegments",
                               "Edit Segment Data",
                               SegmentsHelpTopic,
                               {{"List", "List segment & tributary network"},
                                {"Add", "Add a new segment at end of the segment list"},
                                {"Insert", "Insert a new segment after the selected one"},
                                {"Delete", "Delete selected segment"},
                                {"Clear", "Assign default values to all input values for selected segment"},
                                {"Undo", "Restore initial values for all segments"},
                                {"Help", "Get Help"},
                                {"Cancel", "Ignore edits & return to menu"},
                                {"OK", "Keep edits & return to program menu"}},
                               true,
                               true,
                               true},
                   parent) {
  BuildControls();
  editor_.Load();
  WriteScreen();
  // Index 2 is the third page added, Calibration Factors, so the window opens there.
  tabs_->setCurrentIndex(2);
}

void frmSegments::BuildControls() {
  const int top = BodyTopTwips();
  recordList_ = AddList(*this, "Combo1", "Select Segment to Be Edited", 120, top + 120, 3600, 330);
  connect(recordList_, &QComboBox::activated, this, &frmSegments::recordActivated);
  // Its text comes from screen.count, and WriteScreen widens it to fit.
  countLabel_ = AddCaption(*this, QString(), 3900, top + 150, 3000, 300, "lblCount");
  // The number box only repeats the selector's number; it stays under the selector.
  boxes_[0] = AddBox(*this, BoxName(0), BoxKind::NonNegative, "Segment Number", 120, top + 120, 900, BoxHeight);
  // Read-only and hidden, but still read and written with the others at index 0.
  boxes_[0]->setReadOnly(true);
  boxes_[0]->hide();
  ui::PlaceTwips(*DefinitionLabel(), 120, top + 560, WindowWidth - 240, 300);

  tabs_ = AddTabs(120, TabTop, WindowWidth - 240, TabHeight);

  auto box = [&](QWidget& page, int index, BoxKind kind, const char* definition, int left, int row, int width) {
    boxes_[index] = AddBox(page, BoxName(index), kind, definition, left, RowTop(row), width, BoxHeight);
  };
  auto caption = [&](QWidget& page, const QString& text, int row) {
    AddCaption(page, text, CaptionLeft, RowTop(row) + 30, CaptionWidth, BoxHeight - 30);
  };
  // The calibration page passes FittedCvLeft so its CV heading sits over the moved CV column.
  auto columnCaptions = [&](QWidget& page, int row, int cvLeft = CvLeft) {
    AddCaption(page, "Mean", MeanLeft, RowTop(row) + 60, MeanWidth, BoxHeight - 30)->setAlignment(Qt::AlignCenter);
    AddCaption(page, "CV", cvLeft, RowTop(row) + 60, CvWidth, BoxHeight - 30)->setAlignment(Qt::AlignCenter);
  };
  // Places a caption, then the mean box at meanBox and the CV box at meanBox + 1, both on the same
  // row.
  auto pairRow = [&](QWidget& page, const BoxPairRow& pair, int row, int meanWidth = MeanWidth, int cvLeft = CvLeft) {
    caption(page, pair.caption, row);
    box(page, pair.meanBox, BoxKind::NonNegative, pair.meanDefinition, MeanLeft, row, meanWidth);
    box(page, pair.meanBox + 1, BoxKind::NonNegative, pair.cvDefinition, cvLeft, row, CvWidth);
  };

  QWidget& morphometry = *AddTabPage(*tabs_, "Morphometry");
  caption(morphometry, "Segment Name:", 0);
  box(morphometry, 1, BoxKind::FreeText, "Name of the Segment", MeanLeft, 0, WideWidth);
  caption(morphometry, "Outflow Segment:", 1);
  // The outflow list holds row 1, in place of box 2.
  outflowList_ = AddList(morphometry, "Combo2", "Segment Downstream of Current Segment ( 0 = Out of Reservoir )",
                         MeanLeft, RowTop(1), WideWidth, 330);
  caption(morphometry, "Segment Group:", 2);
  box(morphometry, 3, BoxKind::NonNegativeWhole, "Segment Group Number (=1 if all segments are in same reservoir)",
      MeanLeft, 2, MeanWidth);
  caption(morphometry, "Surface Area (km2):", 3);
  box(morphometry, 4, BoxKind::NonNegative, "Surface area (km2)", MeanLeft, 3, MeanWidth);
  caption(morphometry, "Mean Depth (m):", 4);
  box(morphometry, 5, BoxKind::NonNegative, "Mean depth (meters)", MeanLeft, 4, MeanWidth);
  caption(morphometry, " Length (km):", 5);
  box(morphometry, 6, BoxKind::NonNegative, "Segment length (km2)", MeanLeft, 5, MeanWidth);
  columnCaptions(morphometry, 6);
  pairRow(
      morphometry,
      {"Mixed Layer Depth (m):", 7, "Mean Depth of Mixed Layer (meters)", "Coefficient of Variation for Mixed Layer"},
      7);
  caption(morphometry, "Estimated Mixed Depth (m):", 8);
  // Shows screen.mixedDepth and is refreshed only by WriteScreen.
  mixedDepthLabel_ = ValueLabel(morphometry, "lblSegments_22", QString(), MeanLeft, RowTop(8), MeanWidth);
  mixedDepthLabel_->setToolTip("Mixed Layer Depth Predicted from Mean Depth");
  // The estimate's CV, a fixed number, written as the estimate beside it is.
  ValueLabel(morphometry, "lblSegments_23", ui::BoxNumberText("0.12"), CvLeft, RowTop(8), CvWidth);
  pairRow(morphometry,
          {"Hypolimnetic Thickness (m):", 9, "Mean Hypolimnetic Depth (meters)",
           "Coefficient of Variation for Hypolimnetic Depth"},
          9);

  QWidget& observed = *AddTabPage(*tabs_, "Observed WQ");
  columnCaptions(observed, 0);
  pairRow(observed,
          {"Non-Algal Turb. (1/m):", 11, "Non-Algal Turbidity = 1/secchi - .025x chla",
           "Coefficient of Variation for Non-Agal Turbidity"},
          1);
  caption(observed, "Non-Algal Turb Est. (1/Secchi - 0.025*Chl):", 2);
  // These two labels show screen.turbidity and screen.turbidityCv; nothing on the page can edit
  // them.
  turbidityLabel_ = ValueLabel(observed, "lblSegments_35", QString(), MeanLeft, RowTop(2), MeanWidth);
  turbidityLabel_->setToolTip("Non-algal turbidity estimated from observed chl-a & secchi");
  turbidityCvLabel_ = ValueLabel(observed, "lblSegments_36", QString(), CvLeft, RowTop(2), CvWidth);
  AddCaption(observed, "(min = 0.08/m)", NoteLeft, RowTop(2) + 30, 1400, BoxHeight - 30);
  // The nine observed rows take page rows 3 to 11.
  int row = 3;
  for (const BoxPairRow& pair : ObservedRows) pairRow(observed, pair, row++);

  QWidget& calibration = *AddTabPage(*tabs_, "&Calibration Factors");
  columnCaptions(calibration, 0, FittedCvLeft);
  row = 1;
  for (const BoxPairRow& pair : CalibrationRows) {
    // Rows 1 to 4 get the 1500-twip mean box and later rows the 1300 one. Every CV uses
    // FittedCvLeft, so row 5's CV still sits at 6000.
    pairRow(calibration, pair, row, row <= FittedFactors ? FittedMeanWidth : MeanWidth, FittedCvLeft);
    ++row;
  }
  // After nine rows, row is 10, so the defaults line sits just below the last factor.
  caption(calibration, "Defaults:", row);
  ValueLabel(calibration, "lblCalibrationDefaultMean", "1", MeanLeft, RowTop(row), MeanWidth);
  ValueLabel(calibration, "lblCalibrationDefaultCv", "0", FittedCvLeft, RowTop(row), CvWidth);

  QWidget& internalLoad = *AddTabPage(*tabs_, "Internal Load");
  AddCaption(internalLoad, "Units:  mg/m2-day", MeanLeft, RowTop(0) + 30, WideWidth, BoxHeight - 30);
  columnCaptions(internalLoad, 1);
  row = 2;
  for (const BoxPairRow& pair : InternalLoadRows) pairRow(internalLoad, pair, row++);
  // After three rows, row is 5.
  caption(internalLoad, "Defaults:", row);
  ValueLabel(internalLoad, "lblInternalLoadDefaultMean", "0", MeanLeft, RowTop(row), MeanWidth);
  ValueLabel(internalLoad, "lblInternalLoadDefaultCv", "0", CvLeft, RowTop(row), CvWidth);

  // Leaving a box may show an estimate; the filter has put "0" into an empty box first.
  for (int b = 3; b < SegmentBoxCount; ++b) {
    if (boxes_[b] == nullptr) continue;
    if (ui::NumericBoxFilter* filter = FilterOf(*boxes_[b])) {
      // The captured b tells BoxLeft which box lost focus.
      connect(filter, &ui::NumericBoxFilter::boxLeft, this, [this, b] { boxLeft(b); });
    }
  }
  // The outflow list is linked by hand between the name and box 3, because the loop below skips
  // any pair with a null entry, such as 1 and 2.
  setTabOrder(boxes_[1], outflowList_);
  setTabOrder(outflowList_, boxes_[3]);
  for (int b = 3; b + 1 < SegmentBoxCount; ++b) {
    if (boxes_[b] && boxes_[b + 1]) setTabOrder(boxes_[b], boxes_[b + 1]);
  }
  FinishLayout(WindowWidth, WindowHeight);
}

void frmSegments::ReadScreen() {
  SegmentScreen& screen = editor_.screen;
  for (int b = 0; b < SegmentBoxCount; ++b) {
    // Index 2 and any other null entry keep whatever value the screen already holds.
    if (boxes_[b]) screen.boxes[b] = boxes_[b]->text().toStdString();
  }
  // Stored as a list position, and WriteScreen hands it straight back to FillList.
  screen.outflowPosition = outflowList_->currentIndex();
}

void frmSegments::WriteScreen() {
  const SegmentScreen& screen = editor_.screen;
  // Record 1 selects position 0.
  FillList(*recordList_, screen.records, editor_.CurrentRecord() - 1);
  FillList(*outflowList_, screen.outflows, screen.outflowPosition);
  countLabel_->setText(QString::fromStdString(screen.count));
  ui::WidenToFit(*countLabel_);
  for (int b = 0; b < SegmentBoxCount; ++b) {
    if (boxes_[b]) ShowBoxText(*boxes_[b], screen.boxes[b]);
  }
  mixedDepthLabel_->setText(QString::fromStdString(screen.mixedDepth));
  turbidityLabel_->setText(QString::fromStdString(screen.turbidity));
  turbidityCvLabel_->setText(QString::fromStdString(screen.turbidityCv));
}

void frmSegments::boxLeft(int box) {
  // Passes the index of the box that lost focus to SegmentEditor::BoxLeft by way of RecordWindow's
  // Drive.
  Drive([box](SegmentEditor& editor) { editor.BoxLeft(box); });
}

}  // namespace editors
