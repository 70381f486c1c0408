/*
 * Runs the plot window: it builds its controls once, fills the variable list on load and redraws
 * the chart whenever a control changes. Every redraw goes through variableChosen. It refuses an
 * out-of-range bar width, minimises the spreadsheet and passes the selected variable (list index +
 * 1) to ChartIt. ChartIt gathers the choices and hands listings::ChartIt a callback. The callback
 * draws the chart at the picture label's size and returns its PNG bytes and point size. The drawn
 * image is kept in picture_ for display and for Copy Chart, and toolbar actions are told apart by
 * caption.
 */
#include "listings/windows/frm_plot.h"

#include <algorithm>
#include <limits>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolBar>

#include "ui/chart_image.h"
#include "ui/entry_tests.h"
#include "ui/help_context.h"
#include "ui/numeric_box_filter.h"
#include "ui/twips.h"
#include "workbook/delivery.h"
#include "workbook/link.h"

namespace listings {

namespace {

// Set as this window's help context and opened by the toolbar's Help.
constexpr int HelpTopic = 22;
// Opened by the Variable Descriptions button.
constexpr int VariableDescriptionsTopic = 331;
// Shown only by PlotCommand when the chart reports no valid run.
constexpr const char* NoRunMessage = "You Must Run the Model First";

// A button whose caption wraps onto the lines its place leaves room for.
class WrappingButton final : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  // The frame is drawn with its caption cleared, then the caption is drawn word-wrapped inside an
  // inset of 4 pixels left and right and 2 top and bottom, so a long caption breaks over lines
  // instead of being cut.
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap, text());
  }
};

struct ToolbarButton {
  const char* caption;
  const char* toolTip;
};

// The captions are also the keys toolbarClicked compares, so a caption changed here must be
// changed there too.
constexpr ToolbarButton ToolbarButtons[] = {
    {"Plot", "View plot for selected variable"},       {"List Data", "List plotted data"}, {"Help", "Get help"},
    {"Copy Chart", "Copy chart to windows clipboard"}, {"Quit", "Return to program menu"},
};

}  // namespace

frmPlot::frmPlot(casemodel::Program& program, std::function<void(int)> help, QWidget* parent)
    : QWidget(parent, Qt::Window), program_(program), help_(std::move(help)) {
  setObjectName("frmPlot");
  setWindowTitle("Limnova Output Plot");
  ui::SetHelpContext(*this, HelpTopic);
  BuildControls();
}

void frmPlot::BuildControls() {
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName("Toolbar1");
  toolbar_->setMovable(false);
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const ToolbarButton& button : ToolbarButtons) toolbar_->addAction(button.caption)->setToolTip(button.toolTip);
  connect(toolbar_, &QToolBar::actionTriggered, this, &frmPlot::toolbarClicked);
  ui::PlaceTwips(*toolbar_, 0, 0, 9948, 552);

  combo1_ = new QComboBox(this);
  combo1_->setObjectName("Combo1");
  ui::PlaceTwips(*combo1_, 120, 1080, 3255, 360);
  // activated is emitted only for a user's choice, so the index Load sets does not draw through
  // here.
  connect(combo1_, &QComboBox::activated, this, [this] { variableChosen(); });

  btnListVar_ = new WrappingButton("Variable Descriptions", this);
  btnListVar_->setObjectName("btnListVar");
  btnListVar_->setToolTip("List discriptions of model output variables that can be plotted");
  ui::PlaceTwips(*btnListVar_, 3720, 960, 1455, 615);
  connect(btnListVar_, &QPushButton::clicked, this, [this] {
    if (help_) help_(VariableDescriptionsTopic);
  });

  label1_ = new QLabel("Error Bar Width:", this);
  label1_->setObjectName("Label1");
  label1_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ui::PlaceTwips(*label1_, 5280, 1080, 1575, 255);

  txtBarWidth_ = new QLineEdit(this);
  txtBarWidth_->setObjectName("txtBarWidth");
  txtBarWidth_->setAlignment(Qt::AlignCenter);
  txtBarWidth_->setToolTip("Width of error bars (number of standard errors)");
  ui::PlaceTwips(*txtBarWidth_, 6960, 1080, 495, 375);
  // Refused entries are reported in the host's message box; variableChosen checks the filter's
  // InRange before every redraw.
  barWidthFilter_ = &ui::InstallNumericFilter(
      *txtBarWidth_, casemodel::FieldKind::NonNegativeReal, [this](const std::string& message) {
        program_.host->MessageBox(message, casemodel::MessageIcon::Exclamation, "");
      });
  // Leaving the box redraws with the width typed.
  connect(barWidthFilter_, &ui::NumericBoxFilter::boxLeft, this, [this] { variableChosen(); });

  chkObserved_ = new QCheckBox("Plot Observed", this);
  chkObserved_->setObjectName("chkObserved");
  chkObserved_->setToolTip("Plot observed values");
  ui::PlaceTwips(*chkObserved_, 7800, 840, 1815, 375);
  connect(chkObserved_, &QCheckBox::clicked, this, [this] { variableChosen(); });

  chkLogScale_ = new QCheckBox("Log Scale", this);
  chkLogScale_->setObjectName("chkLogScale");
  ui::PlaceTwips(*chkLogScale_, 7800, 1320, 1815, 375);
  connect(chkLogScale_, &QCheckBox::clicked, this, [this] { variableChosen(); });

  image1_ = new QLabel(this);
  image1_->setObjectName("Image1");
  image1_->setFrameShape(QFrame::Box);
  image1_->setLineWidth(1);
  image1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ui::PlaceTwips(*image1_, 120, 1800, 9735, 6255);

  // These are widened to fit their captions before the window's size is set and fixed.
  for (QWidget* widget : std::initializer_list<QWidget*>{label1_, chkObserved_, chkLogScale_}) ui::WidenToFit(*widget);
  ui::ResizeTwips(*this, 9948, 8172);
  // The window keeps the size just set, so the layout in twips is never stretched.
  setFixedSize(size());
}

void frmPlot::Load() {
  txtBarWidth_->setText("1");
  chkObserved_->setChecked(true);
  chkLogScale_->setChecked(false);
  {
    // Signals are blocked while the list is rebuilt, so clearing and filling it draws nothing.
    const QSignalBlocker blocker(combo1_);
    combo1_->clear();
    const casemodel::ModelDictionary& dictionary = program_.dictionary;
    // Names are read from index 1 up to Nvars, and the count is kept below the name vector's size.
    // For example, Nvars 12 with 10 names gives a count of 9, and a negative Nvars gives none.
    const int count = std::clamp<int>(dictionary.Nvars, 0, static_cast<int>(dictionary.variableNames.size()) - 1);
    for (int v = 1; v <= count; ++v) combo1_->addItem(QString::fromStdString(dictionary.variableNames[v]));
  }
  // FirstPlotEntry picks the list index to show from the entry count; a negative result leaves the
  // picture empty.
  const int entry = FirstPlotEntry(combo1_->count());
  if (entry < 0) {
    ShowPicture(QImage());
    return;
  }
  {
    const QSignalBlocker blocker(combo1_);
    combo1_->setCurrentIndex(entry);
  }
  // Selecting the entry is the list's click: it draws.
  variableChosen();
}

void frmPlot::Open() {
  // Only a hidden window is reloaded, so an open one keeps the user's choices.
  if (!isVisible()) Load();
  show();
  raise();
  activateWindow();
}

ChartResult frmPlot::variableChosen() {
  // A bar width that a 32-bit real cannot hold is refused; the chart on display stays.
  if (!barWidthFilter_->InRange()) return ChartResult::NotDrawn;
  // Runs before a list check, so the spreadsheet is minimised even when nothing is selected.
  workbook::MinimiseExcel(program_);
  const int entry = combo1_->currentIndex();
  if (entry < 0) {
    ShowPicture(QImage());
    return ChartResult::NotDrawn;
  }
  // List index 0 is variable 1, matching Load filling names from index 1.
  return ChartIt(entry + 1);
}

ChartResult frmPlot::ChartIt(int v) {
  PlotChoices choices;
  choices.variable = v;
  choices.plotObserved = chkObserved_->isChecked();
  choices.barWidth = BarWidth();
  choices.logScale = chkLogScale_->isChecked();
  // The chart is drawn at the label's inner size, inside its box frame.
  const QSize size = image1_->contentsRect().size();
  QImage image;
  // The callback both keeps the drawn image for the window and returns the PNG that goes onto the
  // sheet.
  const ChartResult result = listings::ChartIt(program_, choices, [&](const sheets::Chart& chart) {
    image = ui::DrawChart(chart, size);
    // The picture on the sheet takes the window's size in points.
    ChartPicture picture;
    picture.bytes = ui::PngBytes(image);
    // Pixels become points at 72 per inch. For example, 640 pixels at 96 dpi give 640 × 72 / 96 =
    // 480 points.
    picture.widthPoints = size.width() * 72.0 / image1_->logicalDpiX();
    picture.heightPoints = size.height() * 72.0 / image1_->logicalDpiY();
    return picture;
  });
  // Any result but Drawn clears the picture, so an old chart is neither shown nor copied.
  ShowPicture(result == ChartResult::Drawn ? image : QImage());
  return result;
}

float frmPlot::BarWidth() const {
  // An empty box, or one holding only "." while it is typed, draws no bars; a width out
  // of range has been refused before a chart is drawn.
  const double width = ui::EntryNumber(txtBarWidth_->text()).value_or(0);
  // The value is clamped to 0 up to the largest float, so the narrowing to float cannot overflow.
  return static_cast<float>(std::clamp(width, 0.0, static_cast<double>(std::numeric_limits<float>::max())));
}

void frmPlot::ShowPicture(const QImage& image) {
  // The image is kept apart from the label, for Picture() and Copy Chart.
  picture_ = image;
  if (image.isNull()) {
    image1_->clear();
  } else {
    image1_->setPixmap(QPixmap::fromImage(image));
  }
}

ChartResult frmPlot::PlotCommand() {
  const ChartResult result = variableChosen();
  // Only the toolbar's redraws tell the user about a missing run; a list click or a changed
  // control draws silently.
  if (result == ChartResult::NoValidRun) {
    program_.host->MessageBox(NoRunMessage, casemodel::MessageIcon::Exclamation, "");
  }
  return result;
}

void frmPlot::toolbarClicked(QAction* button) {
  const QString caption = button->text();
  if (caption == "Plot") {
    PlotCommand();
  } else if (caption == "List Data") {
    // Only values drawn for the present results are delivered.
    if (PlotCommand() == ChartResult::Drawn) workbook::DeliverListing(program_, "Plot", program_.run.helpTopic);
  } else if (caption == "Help") {
    if (help_) help_(HelpTopic);
  } else if (caption == "Copy Chart") {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard is cleared first, so with no picture it holds nothing rather than an earlier
    // copy.
    clipboard->clear();
    if (!picture_.isNull()) clipboard->setImage(picture_);
  } else if (caption == "Quit") {
    close();
    // The host's status line is reset after the window closes.
    program_.host->ShowStatus("Ready");
  }
}

}  // namespace listings
