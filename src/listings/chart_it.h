#pragma once
// The plot window's sheet work: the plotted values of one result variable on the
// template sheet "Plot", the names the chart of "plot_plot" reads, the chart read again
// with its value axis set, and the chart's picture pasted below the values. The window
// draws the picture; it stays in memory, no picture file is written.

#include <functional>
#include <optional>
#include <vector>

#include "case/program.h"
#include "sheets/chart.h"

namespace listings {

// What the window's controls say at the start of a chart.
struct PlotChoices {
  int variable = 2;  // ResultVariable
  bool plotObserved = true;
  float barWidth = 1;  // standard errors; 0 draws no error bars
  bool logScale = false;
};

// A multiplicative error bar that runs from x / f to x * f, f = exp(cv * width) in
// single precision; lower and upper are the extents below and above x.
struct ErrorBar {
  float f = 1;
  float low = 0;    // x / f, the bar's lower end
  float lower = 0;  // x - x / f
  float upper = 0;  // (f - 1) * x
};

// A bar beyond single precision is drawn to the edge of the value axis: when f or the
// upper extent overflows, the upper extent is the single-precision maximum, which the
// chart draws to the top of the axis (a cell holds no infinity); when the lower end
// x / f underflows to 0, the lower extent is x, so the bar reaches 0 (the axis's edge).
// Nothing when f is not a number or not above 0, or the lower extent is not finite
// (no CV, 0 times an infinite width, a negative CV beyond range).
std::optional<ErrorBar> MultiplicativeBar(float x, float cv, float width);

// The log axis minimum for the lowest plotted value L: 10 ^ Int(ln L / 2.303), the
// divisor as the chart has always used it. Always above 0. L takes a bar's lower end
// only when it is above 0: a bar that runs to the edge leaves the minimum to the
// values and the finite bars, and runs down to it.
double LogAxisMinimum(float lowest);

// The lowest plotted value before any data lowers it.
inline constexpr float NoDataLowest = 1e7f;

// The list entry the window selects when it loads: the second variable, else the first,
// else none (-1).
int FirstPlotEntry(int entryCount);

// The picture of the chart as the window drew it.
struct ChartPicture {
  std::vector<unsigned char> bytes;  // PNG
  double widthPoints = 0;
  double heightPoints = 0;
};
using DrawPicture = std::function<ChartPicture(const sheets::Chart&)>;

enum class ChartResult {
  Drawn,
  NoValidRun,  // the results do not belong to the case as it stands: nothing done
  NotDrawn,    // a template sheet or its chart is missing, or the variable is none
};

// ChartIt's sheet part for the variable: fills "Plot", points "p_segs", "p_pred" and
// "p_obs" at the rows, reads the chart of "plot_plot" again (CurrentWkChart) with its
// value axis set, has draw make its picture, which replaces every picture on "Plot",
// then clears G7:Z100 and, for the workbook destination, extends the used range.
ChartResult ChartIt(casemodel::Program& program, const PlotChoices& choices, const DrawPicture& draw);

}  // namespace listings
