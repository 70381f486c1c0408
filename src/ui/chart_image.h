#pragma once
// Chart descriptions of the sheets layer drawn as pictures: the plot window's chart of
// predicted and observed values and the load-response chart.

#include <vector>

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include "sheets/chart.h"

namespace ui {

// Pictures larger than this many pixels are not drawn.
inline constexpr long long kMaxChartPixels = 16'000'000;

// The chart as a picture of size pixels: the categories along the x axis, each series
// as points with its custom error bars, on a linear or logarithmic value axis with the
// chart's minimum, crossing and minor tick marks. A value that is not a number, or not
// above 0 on a log axis, gives no point. An empty size, or one beyond kMaxChartPixels,
// gives a null image.
QImage DrawChart(const sheets::Chart& chart, QSize size);

struct AxisRange {
  double low = 0;
  double high = 1;
};

// The value axis as the picture draws it: from the chart's minimum when it has a usable
// one, else from 0 (linear) or the power of ten below the lowest value (log), up to the
// highest value or bar end, rounded up to a tick (linear) or a power of ten (log).
AxisRange ValueAxisRange(const sheets::Chart& chart);

// A label as the picture draws it: its text and where it lies in the picture.
struct DrawnLabel {
  QString text;
  QRectF place;
};

struct DrawnAxes {
  QRectF plotArea;
  std::vector<DrawnLabel> categoryLabels;  // left to right
  std::vector<DrawnLabel> valueLabels;     // bottom to top
};

// The axes' labels as DrawChart draws the chart at size, for a look at what they show.
// An empty or too large size gives none.
DrawnAxes DrawnAxisLabels(const sheets::Chart& chart, QSize size);

// The image as the bytes of a PNG file; empty for a null image.
std::vector<unsigned char> PngBytes(const QImage& image);

}  // namespace ui
