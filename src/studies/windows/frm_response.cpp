/*
 * Builds and drives the load-response window. Four lists choose the tributary, segment, variable
 * and method, two boxes set the low and high load scale, and a label shows the chart that
 * RunResponseStudy draws. Any change of choice or scale clears the shown chart through ClearIt.
 * resultShown_ lets List and Copy Chart act only while a chart for the current choices is shown.
 * Run and Metamodel first check both scales' ranges. Metamodel hands studies::RunMetamodels a
 * confirm prompt and a study callback that sets the lists and draws the same charted study. In
 * batch mode the first showing starts the metamodels.
 */
#include "studies/windows/frm_response.h"

#include <initializer_list>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalBlocker>
#include <QToolBar>

#include "studies/metamodels.h"
#include "ui/chart_image.h"
#include "ui/entry_tests.h"
#include "ui/help_context.h"
#include "ui/numeric_box_filter.h"
#include "ui/prompts.h"
#include "ui/twips.h"
#include "workbook/delivery.h"
#include "workbook/link.h"

namespace studies {

namespace {

constexpr int HelpTopic = 1009;
constexpr const char* ListingName = "load response";

struct ToolbarButton {
  const char* caption;
  const char* toolTip;  // null: none
};

// The caption is the key toolbarClicked matches on; a null tip leaves the button's own widget tip
// empty.
constexpr ToolbarButton ToolbarButtons[] = {
    {"Run", "Run Model"}, {"List", "List Results"},           {"Copy Chart", nullptr},
    {"Help", "Get Help"}, {"Quit", "Return to program menu"}, {"Metamodel", nullptr},
};

// Refuses a scale box's loss of the focus to another control of its window while
// leave() says no. A menu or another window taking over is no leaving.
class LeaveGuard final : public QObject {
 public:
  // Parented to the box, so it is deleted with it.
  LeaveGuard(QLineEdit& box, std::function<bool()> leave) : QObject(&box), box_(box), leave_(std::move(leave)) {
    box_.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &box_ && event->type() == QEvent::FocusOut) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      const QWidget* next = QApplication::focusWidget();
      // Leaving means the focus went to another widget of the same window while the box is
      // visible; a popup or a window switch does not count.
      const bool leaving = reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && next &&
                           next != &box_ && next->window() == box_.window() && box_.isVisible();
      if (leaving && !leave_()) {
        box_.setFocus(Qt::OtherFocusReason);
        // Returning true swallows the FocusOut after focus has been put back, so the box never
        // sees itself left.
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QLineEdit& box_;
  std::function<bool()> leave_;
};

QLabel* Caption(QWidget* parent, const char* name, const char* text, int left, int top, int width) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  // Right-aligned so each caption ends against the control beside it.
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ui::PlaceTwips(*label, left, top, width, 255);
  ui::WidenToFit(*label);
  return label;
}

QComboBox* List(QWidget* parent, const char* name, const char* toolTip, int left, int top) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  list->setToolTip(toolTip);
  ui::PlaceTwips(*list, left, top, 3735, 360);
  return list;
}

}  // namespace

frmResponse::frmResponse(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help,
                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      program_(program),
      prompts_(prompts),
      help_(std::move(help)) {
  setObjectName("frmResponse");
  setWindowTitle("Load Response");
  setModal(true);
  ui::SetHelpContext(*this, HelpTopic);
  BuildControls();
  Load();
}

// Two columns of choices over the chart, placed in twips.
void frmResponse::BuildControls() {
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName("Toolbar1");
  toolbar_->setMovable(false);
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const ToolbarButton& button : ToolbarButtons) {
    QAction* action = toolbar_->addAction(button.caption);
    if (button.toolTip) {
      action->setToolTip(button.toolTip);
    } else if (QWidget* widget = toolbar_->widgetForAction(action)) {
      widget->setToolTip(QString());
    }
  }
  connect(toolbar_, &QToolBar::actionTriggered, this, &frmResponse::toolbarClicked);
  ui::PlaceTwips(*toolbar_, 0, 0, 9948, 552);

  Caption(this, "lblTribCaption", "Tributary:", 120, 780, 1095);
  cmbTrib_ = List(this, "cmbTrib", "Vary P load in this tributary", 1260, 720);
  Caption(this, "lblSegmentCaption", "Segment:", 5100, 780, 855);
  cmbSegment_ = List(this, "cmbSegment", "Test response of this segment", 6060, 720);
  Caption(this, "lblVariableCaption", "Variable:", 120, 1260, 1095);
  cmbVariable_ = List(this, "cmbVariable", "Test this response variable", 1260, 1200);
  Caption(this, "lblOptionCaption", "Method:", 5100, 1260, 855);
  cmbOption_ = List(this, "cmbOption", "Select method for varying loads", 6060, 1200);
  for (QComboBox* list : {cmbTrib_, cmbSegment_, cmbVariable_, cmbOption_}) {
    // activated fires only on the user's choice, not on setCurrentIndex, so Load and the metamodel
    // settings do not clear through it.
    connect(list, &QComboBox::activated, this, &frmResponse::listChosen);
  }

  Caption(this, "lblLowCaption", "TP Load Scale   Low:", 120, 1740, 2235);
  Caption(this, "lblHighCaption", "High:", 3240, 1740, 615);
  const int boxLeft[2] = {2400, 3900};
  for (int i = 0; i < 2; ++i) {
    QLineEdit* box = new QLineEdit(this);
    box->setObjectName(QString("txtScale%1").arg(i));
    box->setAlignment(Qt::AlignCenter);
    ui::PlaceTwips(*box, boxLeft[i], 1680, 735, 360);
    // textEdited fires only on typing, not on setText, so the initial 0.2 and 2.0 clear nothing.
    connect(box, &QLineEdit::textEdited, this, [this, i] { scaleEdited(i); });
    // The guard is owned by the box and asks scaleLeft before the focus may leave.
    new LeaveGuard(*box, [this, i] { return scaleLeft(i); });
    txtScale_[i] = box;
  }
  txtScale_[0]->setToolTip("Scale factors applied to existing loads");
  txtScale_[0]->setText(ui::BoxNumberText("0.2"));
  txtScale_[1]->setText(ui::BoxNumberText("2.0"));

  Caption(this, "lblStatusCaption", "Status:", 5100, 1740, 855);
  lblStatus_ = new QLabel("Ready", this);
  lblStatus_->setObjectName("lblStatus");
  ui::PlaceTwips(*lblStatus_, 6060, 1740, 3735, 255);

  image1_ = new QLabel(this);
  image1_->setObjectName("Image1");
  image1_->setToolTip("Load/Response Plot");
  image1_->setFrameShape(QFrame::Box);
  image1_->setLineWidth(1);
  image1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ui::PlaceTwips(*image1_, 120, 2220, 9735, 6255);

  ui::ResizeTwips(*this, 9948, 8595);
  setFixedSize(size());
}

void frmResponse::Load() {
  // Set so that the ClearIt at the end of Load runs and leaves a blank chart with resultShown_
  // false.
  resultShown_ = true;
  const casemodel::CaseData& data = program_.caseData;
  {
    const QSignalBlocker blocker(cmbTrib_);
    cmbTrib_->clear();
    // Entry 0 comes before the Ntrib tributaries, so the list index is the tributary number
    // Choices passes on.
    for (int t = 0; t <= data.Ntrib; ++t) cmbTrib_->addItem(QString::fromStdString(TributaryEntry(program_, t)));
    cmbTrib_->setCurrentIndex(0);
  }
  {
    const QSignalBlocker blocker(cmbSegment_);
    cmbSegment_->clear();
    // Segments 1..Nseg + 1 sit at indexes 0..Nseg, so index Nseg selects the last entry, segment
    // Nseg + 1.
    for (int s = 1; s <= data.Nseg + 1; ++s) cmbSegment_->addItem(QString::fromStdString(SegmentEntry(program_, s)));
    cmbSegment_->setCurrentIndex(data.Nseg);
  }
  {
    const QSignalBlocker blocker(cmbVariable_);
    cmbVariable_->clear();
    const casemodel::ModelDictionary& dictionary = program_.dictionary;
    for (int v = 1; v <= dictionary.Nvars && v < static_cast<int>(dictionary.variableNames.size()); ++v) {
      cmbVariable_->addItem(QString::fromStdString(dictionary.variableNames[v]));
    }
    // The second variable is chosen when there are two or more; one entry gives index 0, and none
    // gives -1, which clears the list's selection.
    cmbVariable_->setCurrentIndex(cmbVariable_->count() > 1 ? 1 : cmbVariable_->count() - 1);
  }
  {
    const QSignalBlocker blocker(cmbOption_);
    cmbOption_->clear();
    for (const char* method : MethodNames) cmbOption_->addItem(method);
    cmbOption_->setCurrentIndex(VaryInflowConcs);
  }
  ClearIt();
}

void frmResponse::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // shownOnce_ keeps a later re-show from starting the batch again.
  if (shownOnce_) return;
  shownOnce_ = true;
  // The window's load starts the batch in batch mode.
  if (program_.run.InBatchMode()) RunMetamodels();
}

void frmResponse::ClearIt() {
  workbook::MinimiseExcel(program_);
  ShowPicture(QImage());
  resultShown_ = false;
}

void frmResponse::listChosen() {
  // Only the first change after a shown result clears; later ones find nothing to clear.
  if (resultShown_) ClearIt();
}

void frmResponse::scaleEdited(int box) {
  ClearIt();
  QLineEdit* edit = txtScale_[box];
  // Any edit clears the chart, and text that is not a non-negative entry empties the box.
  if (!ui::IsNonNegativeEntry(edit->text())) edit->clear();
}

bool frmResponse::scaleLeft(int box) {
  // An unfinished exponent ("1e") holds the box as an empty one does; a scale that a
  // 32-bit real cannot hold is refused with its range.
  const QString text = txtScale_[box]->text();
  // The chart is cleared whether or not the focus may leave.
  const bool allowed = !text.isEmpty() && !ui::IsUnfinishedExponent(text) && ScaleFits(box);
  ClearIt();
  return allowed;
}

bool frmResponse::ScaleFits(int box) {
  return ui::RefuseOutOfRange(*txtScale_[box], casemodel::FieldKind::NonNegativeReal, [this](const std::string& text) {
    prompts_.Message(text, ui::Buttons::Ok, ui::Icon::Exclamation, "");
  });
}

bool frmResponse::ScalesFit() {
  const int focused = txtScale_[1]->hasFocus() ? 1 : 0;
  // The focused box is checked first, and && stops at the first refusal, so at most one range
  // message appears.
  return ScaleFits(focused) && ScaleFits(1 - focused);
}

ResponseChoices frmResponse::Choices() const {
  ResponseChoices choices;
  choices.tributary = cmbTrib_->currentIndex();
  // The combo indexes start at 0 while segments and variables start at 1, hence the + 1.
  choices.segment = cmbSegment_->currentIndex() + 1;
  choices.variable = cmbVariable_->currentIndex() + 1;
  choices.method = cmbOption_->currentIndex();
  choices.low = ScaleValue(ui::EntryNumber(txtScale_[0]->text()));
  choices.high = ScaleValue(ui::EntryNumber(txtScale_[1]->text()));
  return choices;
}

bool frmResponse::StudyWithChart(const ResponseChoices& choices, StudyCaller caller, ComputedStudy* computed,
                                 StudyFailure* failure) {
  ClearIt();
  const QSize size = image1_->contentsRect().size();
  // Filled by the chart callback and shown only when the study reports success.
  QImage image;
  const bool shown = RunResponseStudy(
      program_, choices,
      [&](const sheets::Chart& chart) {
        image = ui::DrawChart(chart, size);
        // The picture on the sheet takes the window's size in points.
        listings::ChartPicture picture;
        picture.bytes = ui::PngBytes(image);
        // Pixels to points at 72 per inch: 640 pixels at 96 dpi gives 480 points.
        picture.widthPoints = size.width() * 72.0 / image1_->logicalDpiX();
        picture.heightPoints = size.height() * 72.0 / image1_->logicalDpiY();
        return picture;
      },
      [this](const std::string& text) { ShowStatus(text); }, caller, computed, failure);
  if (shown) ShowPicture(image);
  resultShown_ = shown;
  return shown;
}

void frmResponse::RunMetamodels() {
  const auto confirm = [this] {
    return prompts_.Message(ConfirmText, ui::Buttons::YesNo, ui::Icon::Question, ConfirmTitle) == ui::Answer::Yes;
  };
  const auto study = [this](const ResponseChoices& choices, ComputedStudy* computed, StudyFailure& failure) {
    {
      // The blockers keep the index changes from firing the lists' handlers; listChosen then
      // clears once, as a click would.
      const QSignalBlocker variableBlocker(cmbVariable_);
      const QSignalBlocker optionBlocker(cmbOption_);
      cmbVariable_->setCurrentIndex(choices.variable - 1);
      cmbOption_->setCurrentIndex(choices.method);
    }
    // Choosing the entries is the lists' click.
    listChosen();
    return StudyWithChart(choices, StudyCaller::Metamodels, computed, &failure);
  };
  // The window's choices are read once and handed on as the base of every study.
  studies::RunMetamodels(program_, Choices(), confirm, study);
}

void frmResponse::ShowPicture(const QImage& image) {
  // Kept for Copy Chart; a null image clears the label.
  picture_ = image;
  if (image.isNull()) {
    image1_->clear();
  } else {
    image1_->setPixmap(QPixmap::fromImage(image));
  }
}

void frmResponse::ShowStatus(const std::string& text) {
  lblStatus_->setText(QString::fromStdString(text));
  // The study runs inside this handler: the label is painted now or not at all.
  lblStatus_->repaint();
}

void frmResponse::toolbarClicked(QAction* button) {
  const QString caption = button->text();
  if (caption == "Run") {
    if (ScalesFit()) StudyWithChart(Choices(), StudyCaller::Window);
  } else if (caption == "List") {
    // Listing is delivered only while a chart for the current choices is shown.
    if (resultShown_) workbook::DeliverListing(program_, ListingName, program_.run.helpTopic);
  } else if (caption == "Metamodel") {
    if (ScalesFit()) RunMetamodels();
  } else if (caption == "Help") {
    if (help_) help_(HelpTopic);
  } else if (caption == "Quit") {
    // close() ends the window as the close box does, with no further step of its own.
    close();
  } else if (caption == "Copy Chart") {
    if (resultShown_) {
      QClipboard* clipboard = QGuiApplication::clipboard();
      // The clipboard is emptied before the chart is placed on it.
      clipboard->clear();
      clipboard->setImage(picture_);
    }
  }
}

}  // namespace studies
