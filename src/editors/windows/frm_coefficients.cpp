/*
 * Builds the model-coefficient window and shuttles coefficient texts between the case and its
 * boxes. The constructor lays out one caption row per coefficient and shows the case's values
 * through ShowCoefficients. Defaults and Undo refill the boxes from the default or the stored
 * values. OK stores the box texts only once BoxesFit passes. Boxes returns the texts in box-index
 * order, the same order ShowBoxes writes them in.
 */
#include "editors/windows/frm_coefficients.h"

#include <QLabel>
#include <QLineEdit>

#include "ui/twips.h"

namespace editors {

namespace {

FrameLayout CoefficientsSpec() {
  FrameLayout layout;
  layout.objectName = "frmCoefficients";
  layout.caption = "Edit Model Coefficients";
  layout.helpTopic = CoefficientsHelpTopic;
  layout.toolbar = {
      {"Defaults", "Assign default values to all input values"},
      {"Undo", "Restore initial values"},
      {"Help", "Get Help"},
      {"Cancel", "Ignore edits & return to menu"},
      {"OK", "Save edits & return to menu"},
  };
  layout.fixedDialog = true;
  layout.definitionLabel = true;
  return layout;
}

// Coefficients 1..12 on the left with a mean and a CV box, 13..17 on the right with a
// mean box only.
constexpr int LeftCaption = 120;
constexpr int LeftCaptionWidth = 2640;
constexpr int LeftMean = 2880;
constexpr int MeanWidth = 900;
constexpr int CvWidth = 900;
// A calibration writes coefficients 1 to 4 back as fitted, seven digits and all
// ("0.0008888888", "4.539993e-05"), which a 900-twip box cuts; those four are wider.
constexpr int FittedCoefficients = 4;
constexpr int FittedMeanWidth = 1500;
// The derived columns work out as LeftCv = 2880 + 1500 + 120 = 4500, RightCaption = 4500 + 900 +
// 240 = 5640, RightMean = 5640 + 2280 + 120 = 8040, and WindowWidth = 8040 + 900 + 180 = 9120
// twips.
constexpr int LeftCv = LeftMean + FittedMeanWidth + 120;
constexpr int RightCaption = LeftCv + CvWidth + 240;
constexpr int RightCaptionWidth = 2280;
constexpr int RightMean = RightCaption + RightCaptionWidth + 120;
constexpr int HeadingTop = 360;
constexpr int FirstRowTop = 660;
constexpr int RowStep = 375;
constexpr int RowHeight = 315;
constexpr int WindowWidth = RightMean + MeanWidth + 180;

}  // namespace

frmCoefficients::frmCoefficients(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help,
                                 QWidget* parent)
    : EditorFrame(program, prompts, std::move(help), CoefficientsSpec(), parent) {
  BuildControls();
  // locale() is the frame's copy, made in the EditorFrame constructor.
  ShowBoxes(ShowCoefficients(program, locale()));
}

void frmCoefficients::BuildControls() {
  const int body = BodyTopTwips();
  ui::PlaceTwips(*DefinitionLabel(), 120, body + 30, WindowWidth - 240, 270);
  AddCaption(*this, "Mean", LeftMean, body + HeadingTop, MeanWidth, 255, "lblMean");
  AddCaption(*this, "CV", LeftCv, body + HeadingTop, CvWidth, 255, "lblCv");
  AddCaption(*this, "Mean", RightMean, body + HeadingTop, MeanWidth, 255, "lblMeanRight");

  const casemodel::ModelDictionary& dictionary = program().dictionary;
  auto addBox = [&](int box, int left, int top, int width) {
    QLineEdit* edit = AddBox(*this, "Text1_" + QString::number(box), BoxKind::NonNegative,
                             QString::fromStdString(CoefficientDefinition(box)), left, top, width, RowHeight);
    // A box without a field under this dictionary stays empty and is never stored.
    edit->setEnabled(CoefficientBoxField(dictionary, box).has_value());
    boxes_[box] = edit;
  };
  // Coefficient k keeps its mean in box k-1. A left-column coefficient also keeps its CV in box k
  // + CoefficientMeanBoxes - 1.
  for (int k = 1; k <= CoefficientMeanBoxes; ++k) {
    const bool left = k <= CoefficientCvBoxes;
    // Right-column rows restart at 0, so coefficient CoefficientCvBoxes + 1 sits on row 0.
    const int row = left ? k - 1 : k - CoefficientCvBoxes - 1;
    const int top = body + FirstRowTop + row * RowStep;
    AddCaption(*this, QString::fromStdString(CoefficientCaption(k)), left ? LeftCaption : RightCaption, top + 30,
               left ? LeftCaptionWidth : RightCaptionWidth, RowHeight - 60, "Label1_" + QString::number(k - 1));
    // Only coefficients 1 to FittedCoefficients get the wider mean box.
    addBox(k - 1, left ? LeftMean : RightMean, top, k <= FittedCoefficients ? FittedMeanWidth : MeanWidth);
    if (left) addBox(k + CoefficientMeanBoxes - 1, LeftCv, top, CvWidth);
  }
  // The height follows the left column, which has CoefficientCvBoxes rows.
  FinishLayout(WindowWidth, body + FirstRowTop + CoefficientCvBoxes * RowStep + 180);
}

void frmCoefficients::ShowBoxes(const BoxTexts& texts) {
  // Boxes are written by index, so texts must hold at least CoefficientBoxes entries.
  for (int box = 0; box < CoefficientBoxes; ++box) ShowBoxText(*boxes_[box], texts[box]);
}

BoxTexts frmCoefficients::Boxes() const {
  BoxTexts texts;
  for (const QLineEdit* box : boxes_) texts.push_back(box->text().toStdString());
  return texts;
}

void frmCoefficients::commandClicked(const QString& caption) {
  if (caption == "Defaults") {
    // Defaults are shown only after a Yes. Undo shows the case's stored values without asking, and
    // nothing is stored until OK.
    if (Ask(CoefficientsDefaultsQuestion)) ShowBoxes(ShowDefaultCoefficients(program(), locale()));
  } else if (caption == "Undo") {
    ShowBoxes(ShowCoefficients(program(), locale()));
  } else if (caption == "Cancel") {
    CloseWithCancel();
  } else if (caption == "OK") {
    // When a box is out of range, nothing is stored and the window stays open.
    if (!BoxesFit()) return;
    StoreCoefficients(program(), Boxes(), locale());
    CloseWithOk();
  }
}

}  // namespace editors
