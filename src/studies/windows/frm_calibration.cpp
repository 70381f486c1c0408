/*
 * Builds and drives the calibration window. BuildControls lays out the toolbar, definition label,
 * option frames, segment list and read-only progress pane in twips. Load then fills them from
 * LoadCalibrationWindow with signals blocked, so loading fires no handler. toolbarClicked maps
 * each caption to a calibration function. It passes the program and, where needed, the Calibration
 * Type index and the Choices read from the controls, then FitUpdate refreshes the definition
 * label. While Run lasts, ProgressHook routes the calibration state's showProgress into the
 * progress pane.
 */
#include "studies/windows/frm_calibration.h"

#include <utility>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolBar>

#include "studies/calibration_state.h"
#include "studies/calibration_window_logic.h"
#include "ui/help_context.h"
#include "ui/twips.h"

namespace studies {

namespace {

struct ToolbarButton {
  const char* caption;
  const char* toolTip;
};

// Each caption is also the key toolbarClicked matches on. The object name is "Toolbar1_" plus the
// caption without spaces, for example "Toolbar1_ResetAll".
constexpr ToolbarButton ToolbarButtons[] = {
    {"Run", "Run calibration"},
    {"Reset", "Reset calibration factors for selected variables and segments"},
    {"Reset All", "Reset calibration factors for all segments and variables"},
    {"List", "List calibration results"},
    {"Help", "Get help"},
    {"Quit", "Return to program menu"},
};

// Entry k captions chkVariable_[k], which stands for calibrated variable k + 1.
constexpr const char* VariableCaptions[] = {"Conservative Subst", "Total P", "Total N", "Chlorophyll-a"};
// The index is the button id, so optM returns an index into this array.
constexpr const char* MethodCaptions[] = {"Global", "By Segment Group", "By Segment"};
constexpr const char* FactorTargetCaptions[] = {"Sedimentation Rates (default)", "Predicted Concentrations"};

// Rows of option buttons and check boxes inside a frame, in twips from its top left.
constexpr int RowLeft = 240;
// Row r sits at RowTop + r * RowStep: row 2 is at 300 + 660 = 960 twips.
constexpr int RowTop = 300;
constexpr int RowStep = 330;
constexpr int RowWidth = 3000;
constexpr int RowHeight = 300;

// The window's hook into the fit's progress while one Run lasts: the calibration state
// outlives the window, so the hook never stays behind.
class ProgressHook {
 public:
  // std::exchange installs show and keeps the previous callback. The destructor puts it back, even
  // when RunCalibration leaves by an exception, so an earlier hook returns once Run ends.
  ProgressHook(CalibrationState& state, std::function<void(const std::string&)> show)
      : state_(state), saved_(std::exchange(state.showProgress, std::move(show))) {}
  ~ProgressHook() { state_.showProgress = std::move(saved_); }
  // Copying is deleted because a copy would restore the saved callback a second time.
  ProgressHook(const ProgressHook&) = delete;
  ProgressHook& operator=(const ProgressHook&) = delete;

 private:
  CalibrationState& state_;
  std::function<void(const std::string&)> saved_;
};

QGroupBox* Frame(QWidget* parent, const char* name, const char* title, int left, int top, int width, int height) {
  auto* frame = new QGroupBox(title, parent);
  frame->setObjectName(name);
  ui::PlaceTwips(*frame, left, top, width, height);
  return frame;
}

template <typename Button>
Button* Row(QGroupBox* frame, const QString& name, const char* caption, int row) {
  auto* button = new Button(caption, frame);
  button->setObjectName(name);
  ui::PlaceTwips(*button, RowLeft, RowTop + row * RowStep, RowWidth, RowHeight);
  ui::WidenToFit(*button);
  return button;
}

}  // namespace

frmCalibration::frmCalibration(casemodel::Program& program, ui::Prompts& /*prompts*/, std::function<void(int)> help,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      program_(program),
      help_(std::move(help)) {
  setObjectName("frmCalibration");
  setWindowTitle("Calibration");
  setModal(true);
  ui::SetHelpContext(*this, CalibrationHelpTopic);
  // The controls must exist before Load fills them.
  BuildControls();
  Load();
}

// The choices stand in a column beside the segment list, the progress listing across
// the foot of the window, wide enough for a line of several factors.
void frmCalibration::BuildControls() {
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName("Toolbar1");
  toolbar_->setMovable(false);
  toolbar_->setFloatable(false);
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const ToolbarButton& button : ToolbarButtons) {
    QAction* action = toolbar_->addAction(button.caption);
    action->setToolTip(button.toolTip);
    action->setObjectName("Toolbar1_" + QString(button.caption).remove(' '));
  }
  // One connection serves every button; the handler tells them apart by their text.
  connect(toolbar_, &QToolBar::actionTriggered, this, &frmCalibration::toolbarClicked);
  ui::PlaceTwips(*toolbar_, 0, 0, 9720, 552);

  lblDefinitions_ = new QLabel(this);
  lblDefinitions_->setObjectName("lblDefinitions");
  lblDefinitions_->setFrameShape(QFrame::Panel);
  lblDefinitions_->setFrameShadow(QFrame::Sunken);
  lblDefinitions_->setAlignment(Qt::AlignCenter);
  ui::PlaceTwips(*lblDefinitions_, 120, 660, 9480, 300);

  QGroupBox* variables = Frame(this, "fraVariables", "Calibration Variables", 120, 1080, 3480, 1680);
  for (int k = 0; k < 4; ++k) {
    chkVariable_[k] = Row<QCheckBox>(variables, QString("chkVariable%1").arg(k), VariableCaptions[k], k);
    chkVariable_[k]->setToolTip("Select variables to be calibrated (in sequence)");
  }

  QGroupBox* method = Frame(this, "fraMethod", "Calibration Type", 120, 2880, 3480, 1380);
  optMethod_ = new QButtonGroup(this);
  for (int k = 0; k < 3; ++k) {
    // The id given is k, so checkedId matches the MethodCaptions index.
    optMethod_->addButton(Row<QRadioButton>(method, QString("optMethod%1").arg(k), MethodCaptions[k], k), k);
  }
  optMethod_->button(SegmentMethod)->setToolTip("Global applies to all segments");
  connect(optMethod_, &QButtonGroup::idClicked, this, &frmCalibration::methodClicked);

  QGroupBox* factors = Frame(this, "fraFactorTarget", "Calibration Factors Apply To", 120, 4380, 3480, 1050);
  optOption_ = new QButtonGroup(this);
  for (int k = 0; k < 2; ++k) {
    QRadioButton* button = Row<QRadioButton>(factors, QString("OptOption%1").arg(k), FactorTargetCaptions[k], k);
    button->setToolTip("Calibration Method");
    optOption_->addButton(button, k);
  }
  connect(optOption_, &QButtonGroup::idClicked, this, &frmCalibration::factorTargetClicked);

  QGroupBox* segments = Frame(this, "fraSegments", "Select Segments", 3720, 1080, 5880, 4350);
  list1_ = new QListWidget(segments);
  list1_->setObjectName("List1");
  // In MultiSelection each click toggles a row; Choices reads every row's selection.
  list1_->setSelectionMode(QAbstractItemView::MultiSelection);
  list1_->setToolTip("Select Segments to be Used in Calibration (not available if calibration type = global)");
  ui::PlaceTwips(*list1_, 120, 300, 5640, 3930);

  QGroupBox* calculations = Frame(this, "fraCalculations", "Calculations", 120, 5550, 9480, 2730);
  txtCalib_ = new QPlainTextEdit(calculations);
  txtCalib_->setObjectName("txtCalib");
  txtCalib_->setReadOnly(true);
  txtCalib_->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtCalib_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtCalib_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtCalib_->setToolTip("Shows progress of calibration calculations");
  // The progress lines are columns: a fixed-pitch face stands in where this one is missing.
  QFont courier("Courier New");
  courier.setStyleHint(QFont::TypeWriter);
  courier.setFixedPitch(true);
  courier.setPointSizeF(8.4);
  txtCalib_->setFont(courier);
  ui::PlaceTwips(*txtCalib_, 120, 300, 9240, 2310);

  ui::ResizeTwips(*this, 9720, 8400);
  // The size is fixed after the twips resize, so the laid-out window cannot be resized.
  setFixedSize(size());
}

void frmCalibration::Load() {
  const CalibrationWindowStart start = LoadCalibrationWindow(program_);
  {
    // Showing the case's code is no choice of the user's: options 7 and 8 stay.
    const QSignalBlocker blocker(optOption_);
    optOption_->button(start.factorOption)->setChecked(true);
  }
  ShowDefinition("Ready");
  txtCalib_->clear();
  // Variable v is box v - 1. Each box is blocked on its own, so setting its state fires no
  // handler.
  for (int v = 1; v <= CalibratedVariableCount; ++v) {
    QCheckBox* box = chkVariable_[v - 1];
    const QSignalBlocker blocker(box);
    box->setChecked(start.variableChecked[v]);
    box->setEnabled(start.variableEnabled[v]);
  }
  {
    const QSignalBlocker blocker(list1_);
    list1_->clear();
    for (const std::string& entry : start.segmentEntries) list1_->addItem(QString::fromStdString(entry));
    if (start.currentSegmentEntry >= 0) {
      // NoUpdate moves the current row without selecting it, so the freshly cleared list starts
      // with no segment selected.
      list1_->selectionModel()->setCurrentIndex(list1_->model()->index(start.currentSegmentEntry, 0),
                                                QItemSelectionModel::NoUpdate);
    }
  }
  {
    const QSignalBlocker blocker(optMethod_);
    optMethod_->button(start.method)->setChecked(true);
  }
  // The enablement comes from the start data, set after the method button, since blocked signals
  // would not update it.
  list1_->setEnabled(start.segmentListEnabled);
}

int frmCalibration::optM() const { return optMethod_->checkedId(); }

// List row r is segment r + 1. Reading stops at the shorter of the list and the segments array: an
// array of size 5 takes rows 0..3.
CalibrationChoices frmCalibration::Choices() const {
  CalibrationChoices choices;
  for (int v = 1; v <= CalibratedVariableCount; ++v) choices.variables[v] = chkVariable_[v - 1]->isChecked();
  for (int row = 0; row < list1_->count() && row + 1 < static_cast<int>(choices.segments.size()); ++row) {
    choices.segments[row + 1] = list1_->item(row)->isSelected();
  }
  return choices;
}

// A method click changes only whether segments can be chosen; nothing is fitted until Run.
void frmCalibration::methodClicked(int index) { list1_->setEnabled(SegmentListEnabled(index)); }

// The factor target goes into the case at once, not on Run.
void frmCalibration::factorTargetClicked(int index) { ChooseFactorTarget(program_, index); }

void frmCalibration::toolbarClicked(QAction* button) {
  const QString caption = button->text();
  if (caption == "Run") {
    {
      // The inner block ends the hook before the final ShowProgress, so the earlier showProgress
      // is back in place when the finished text and statistics are shown.
      const ProgressHook hook(Calibration(program_), [this](const std::string& text) { ShowProgress(text); });
      RunCalibration(program_, optM(), Choices());
    }
    ShowProgress(Calibration(program_).progressText);
    FitUpdate();
  } else if (caption == "Reset All") {
    // Old progress is cleared, since after a reset it no longer matches the factors.
    txtCalib_->clear();
    ResetAllCalibration(program_);
    FitUpdate();
  } else if (caption == "Reset") {
    txtCalib_->clear();
    ResetCalibration(program_, optM(), Choices());
    FitUpdate();
  } else if (caption == "List") {
    PrepareCalibrationListing(program_);
    FitUpdate();
  } else if (caption == "Help") {
    // help_ may be empty, in which case Help does nothing.
    if (help_) help_(CalibrationHelpTopic);
  } else if (caption == "Quit") {
    QuitCalibration(program_);
    // QuitCalibration runs before accept, so the toolbar's Quit clears the results while the close
    // box only closes the window.
    accept();
  }
}

void frmCalibration::ShowProgress(const std::string& text) {
  // Carriage returns are dropped, so only '\n' breaks the lines.
  txtCalib_->setPlainText(QString::fromStdString(text).remove('\r'));
  txtCalib_->moveCursor(QTextCursor::Start);
  // The caret stays at the start while the scroll bar shows the last lines.
  txtCalib_->verticalScrollBar()->setValue(txtCalib_->verticalScrollBar()->maximum());
  txtCalib_->repaint();
}

void frmCalibration::ShowDefinition(const std::string& text) {
  lblDefinitions_->setText(QString::fromStdString(text));
  // Painted at once, like the progress pane, because FitUpdate may run without returning to the
  // event loop.
  lblDefinitions_->repaint();
}

void frmCalibration::FitUpdate() {
  // Qualified so that it calls the free FitUpdate, not this member, which would call itself.
  studies::FitUpdate(program_, [this](const std::string& text) { ShowDefinition(text); });
}

void frmCalibration::keyPressEvent(QKeyEvent* event) {
  // Escape is accepted here so QDialog never rejects the window on it; only Quit or the close box
  // end it.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace studies
