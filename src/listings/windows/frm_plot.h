#pragma once
// frmPlot, the modeless plot window: one result variable at a time, predicted and
// observed values of every segment and of the whole water body with error bars, on a
// linear or logarithmic axis; List Data delivers the plotted values as "Plot".

#include <functional>

#include <QImage>
#include <QWidget>

#include "case/program.h"
#include "listings/chart_it.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace ui {
class NumericBoxFilter;
}

namespace listings {

class frmPlot : public QWidget {
  Q_OBJECT

 public:
  // help opens a help topic.
  frmPlot(casemodel::Program& program, std::function<void(int)> help, QWidget* parent = nullptr);

  // The window's load: the controls at their start values, the variable list filled
  // and the chart of the second variable drawn.
  void Load();
  // Shows the window modeless, loading it first when it is not open; an open window
  // is only raised.
  void Open();

  // Draws the chart of variable v and shows it; without a valid run the picture is
  // emptied and nothing is drawn.
  ChartResult ChartIt(int v);
  // The picture on display; null when none.
  const QImage& Picture() const { return picture_; }

 private:
  void BuildControls();
  // A Combo1 click: the chart of the selected variable; nothing while the bar width is
  // refused.
  ChartResult variableChosen();
  void toolbarClicked(QAction* button);
  // The toolbar's own redraw, which tells when there is no run to draw.
  ChartResult PlotCommand();
  void ShowPicture(const QImage& image);
  float BarWidth() const;

  casemodel::Program& program_;
  std::function<void(int)> help_;
  QImage picture_;
  QToolBar* toolbar_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QPushButton* btnListVar_ = nullptr;
  QLabel* label1_ = nullptr;
  QLineEdit* txtBarWidth_ = nullptr;
  ui::NumericBoxFilter* barWidthFilter_ = nullptr;
  QCheckBox* chkObserved_ = nullptr;
  QCheckBox* chkLogScale_ = nullptr;
  QLabel* image1_ = nullptr;
};

}  // namespace listings
