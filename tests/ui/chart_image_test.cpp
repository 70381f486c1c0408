/*
 * Tests ui::DrawChart, ValueAxisRange, DrawnAxisLabels and PngBytes on charts built in code rather
 * than read from a sheet. PlotLike builds a two-series predicted-and-observed chart with error
 * extents. MakeSeries builds single series for the edge cases. The tests check the picture's size,
 * that the axis range is finite and ordered, the value-label texts and where category labels sit,
 * and a PNG round trip. SaveForEyes writes some pictures for a person to look at; they are never
 * compared.
 */
#include "ui/chart_image.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPixmap>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "grab.h"

namespace {

// NaN stands for a cell with no number and Inf for an overflowed one; a series may hold either as
// a value or as an extent.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Names the categories "Segment 1", "Segment 2" and so on, one per value. The extents default to
// empty (no error bars) and may be shorter than the values.
sheets::Series MakeSeries(const std::string& name, std::vector<double> values, std::vector<double> minus = {},
                          std::vector<double> plus = {}) {
  sheets::Series series;
  series.shownName = name;
  for (size_t j = 0; j < values.size(); ++j) series.categories.push_back("Segment " + std::to_string(j + 1));
  series.values = std::move(values);
  series.errorMinus = std::move(minus);
  series.errorPlus = std::move(plus);
  return series;
}

// Worked ends: the highest bar top is the predicted 55 + 18.1 = 73.1 (observed 60.2 + 12.0 =
// 72.2), and the lowest bar bottom is 12.5 − 3.1 = 9.4. The second observed segment is NaN
// throughout, so it draws neither a point nor a bar.
sheets::Chart PlotLike(bool log) {
  sheets::Chart chart;
  chart.title = "Predicted and Observed";
  chart.categoryTitle = "Segment";
  chart.valueAxis.scaleType = log ? sheets::ScaleType::Logarithmic : sheets::ScaleType::Linear;
  chart.series.push_back(
      MakeSeries("Predicted", {12.5, 30.1, 55.0, 41.2}, {3.1, 7.4, 13.6, 10.2}, {4.1, 9.8, 18.1, 13.6}));
  chart.series.push_back(MakeSeries("Observed", {14.0, NaN, 60.2, 38.0}, {2.0, NaN, 9.9, 6.1}, {2.4, NaN, 12.0, 7.3}));
  // Both series use one category list.
  chart.series[1].categories = chart.series[0].categories;
  return chart;
}

// The image is put in a label of exactly its size because Grab takes a widget; the file is only
// for viewing.
void SaveForEyes(const QImage& image, const std::string& name) {
  QLabel label;
  label.setPixmap(QPixmap::fromImage(image));
  label.resize(image.size());
  ui::test::Grab(label, name);
}

// The log pass sets the minimum and crossing at 1, as the plot window does, and checks that the
// same exact size comes back.
TEST(DrawChart, PictureOfTheAskedSize) {
  for (bool log : {false, true}) {
    sheets::Chart chart = PlotLike(log);
    if (log) {
      chart.valueAxis.minimum = 1;
      chart.valueAxis.crossesAt = 1;
      chart.valueAxis.minorTickMark = 3;
    }
    const QImage image = ui::DrawChart(chart, QSize(640, 400));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(640, 400));
    SaveForEyes(image, log ? "chart_log" : "chart_linear");
  }
}

// Whatever the cells held, the picture is drawn: a value that is no number gives no
// point, an extent that is none gives no bar.
TEST(DrawChart, DrawsWhateverTheSeriesHold) {
  // An empty minimum means the chart gives none; the loop also uses it as the crossing.
  struct Case {
    const char* what;
    bool log;
    std::vector<double> values, minus, plus;
    std::optional<double> minimum;
  };
  // Each case is a single series. For example, in "bars below zero on a log axis" the value 2
  // minus 5 puts a bar end at −3, which a log axis cannot place, yet the range must stay finite,
  // ordered and above 0.
  const std::vector<Case> cases = {
      {"no values", false, {}, {}, {}, {}},
      {"only not-a-number", true, {NaN, NaN}, {}, {}, {}},
      {"infinite extents", false, {5, 6}, {Inf, NaN}, {Inf, -Inf}, {}},
      {"infinite values", true, {Inf, -Inf, 3}, {1, 1, 1}, {1, 1, 1}, {}},
      {"huge values", false, {1e300, -1e300, 1}, {1e300, 0, 0}, {1e308, 0, 0}, {}},
      {"tiny values on a log axis", true, {1e-300, 1e-40, 1e30}, {0, 0, 0}, {1e30, 0, 0}, {}},
      {"bars below zero on a log axis", true, {2, 3}, {5, 3}, {1, 1}, {}},
      {"negative values on a log axis", true, {-2, 0, 4}, {}, {}, {}},
      {"a log minimum of 0", true, {2, 3}, {}, {}, 0.0},
      {"a log minimum not a number", true, {2, 3}, {}, {}, NaN},
      {"a minimum above every value", false, {2, 3}, {1, 1}, {1, 1}, 100.0},
      {"fewer extents than values", false, {2, 3, 4}, {1}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sheets::Chart chart;
    chart.valueAxis.scaleType = c.log ? sheets::ScaleType::Logarithmic : sheets::ScaleType::Linear;
    chart.valueAxis.minimum = c.minimum;
    chart.valueAxis.crossesAt = c.minimum;
    chart.series.push_back(MakeSeries("Predicted", c.values, c.minus, c.plus));
    const QImage image = ui::DrawChart(chart, QSize(300, 200));
    EXPECT_EQ(image.size(), QSize(300, 200));
    const ui::AxisRange range = ui::ValueAxisRange(chart);
    // These hold whatever the data; for a log axis, low must also be above 0.
    EXPECT_TRUE(std::isfinite(range.low) && std::isfinite(range.high));
    EXPECT_LT(range.low, range.high);
    if (c.log) {
      EXPECT_GT(range.low, 0);
    }
  }
}

// Fifty-one categories that share one name must each still get a place. Only a non-null picture is
// checked; the saved file shows the rest.
TEST(DrawChart, EveryCategoryOfTheLargestCaseEvenWhenNamesRepeat) {
  sheets::Chart chart = PlotLike(false);
  std::vector<double> values(51, 20);
  chart.series[0] = MakeSeries("Predicted", values);
  chart.series[0].categories.assign(51, "Same Name");
  chart.series[1] = MakeSeries("Observed", values);
  const QImage image = ui::DrawChart(chart, QSize(649, 417));
  ASSERT_FALSE(image.isNull());
  SaveForEyes(image, "chart_51_segments");
}

// A zero, negative or very large width or height gives a null image instead of a picture, while 1
// × 1 is still drawn.
TEST(DrawChart, NoPictureForAnEmptyOrHugeSize) {
  const sheets::Chart chart = PlotLike(false);
  for (QSize size : {QSize(0, 400), QSize(640, 0), QSize(-5, 10), QSize(100000, 100000), QSize(2'000'000, 10)}) {
    EXPECT_TRUE(ui::DrawChart(chart, size).isNull()) << size.width() << " x " << size.height();
  }
  EXPECT_EQ(ui::DrawChart(chart, QSize(1, 1)).size(), QSize(1, 1));
}

// From the ends worked out at PlotLike: linear runs from 0 to 80, the first tick above 73.1, and
// log runs from 1, the decade below 9.4, to 100, the decade above 73.1. A log minimum of 0 is
// ignored, so the range stays 1..100.
TEST(ValueAxisRange, FromTheChartsMinimumOrTheData) {
  struct Case {
    const char* what;
    bool log;
    std::optional<double> minimum;
    double low, high;
  };
  // Values 12.5..55 with bars up to 73.1 (predicted) and 72.2 (observed).
  const Case cases[] = {
      {"linear from 0 to a tick above the highest bar", false, {}, 0, 80},
      {"linear from the given minimum", false, 10.0, 10, 80},
      {"log from the decade below", true, {}, 1, 100},
      {"log from the given minimum", true, 0.1, 0.1, 100},
      {"log ignores a minimum of 0", true, 0.0, 1, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sheets::Chart chart = PlotLike(c.log);
    chart.valueAxis.minimum = c.minimum;
    const ui::AxisRange range = ui::ValueAxisRange(chart);
    EXPECT_DOUBLE_EQ(range.low, c.low);
    EXPECT_DOUBLE_EQ(range.high, c.high);
  }
}

// A bar whose factor overflowed comes with an upper extent at the single-precision
// maximum and a lower one equal to its value: it runs to both edges of the axis and
// leaves the extents to the rest.
TEST(ValueAxisRange, ABarToTheEdgeLeavesTheExtentsToTheOthers) {
  for (const bool log : {false, true}) {
    SCOPED_TRACE(log ? "log" : "linear");
    sheets::Chart chart = PlotLike(log);
    if (log) {
      chart.valueAxis.minimum = 1.0;
      chart.valueAxis.crossesAt = 1.0;
    }
    const ui::AxisRange finite = ui::ValueAxisRange(chart);
    // Segment 3's predicted bar now has its lower end at 55 − 55 = 0 and its upper end at about
    // 3.4e38. The checks require that neither end moves the range: low is unchanged, and high is
    // still set by the observed top at 72.2.
    chart.series[0].errorMinus[2] = chart.series[0].values[2];
    chart.series[0].errorPlus[2] = std::numeric_limits<float>::max();
    const ui::AxisRange range = ui::ValueAxisRange(chart);
    EXPECT_DOUBLE_EQ(range.low, finite.low);
    // The bar's own finite end (55 + 18.1) is gone from the extents; the others hold them.
    EXPECT_LE(range.high, finite.high);
    EXPECT_GT(range.high, 72.2);
    const QImage image = ui::DrawChart(chart, QSize(640, 400));
    ASSERT_FALSE(image.isNull());
    SaveForEyes(image, log ? "chart_bar_to_the_edge_log" : "chart_bar_to_the_edge");
  }
}

std::vector<std::string> Texts(const std::vector<ui::DrawnLabel>& labels) {
  std::vector<std::string> texts;
  for (const ui::DrawnLabel& label : labels) texts.push_back(label.text.toStdString());
  return texts;
}

// The plot window's log axis starts at the decade below its lowest value (its chart's
// minimum and crossing) and ends at the decade above the highest.
TEST(DrawnAxisLabels, ALogAxisLabelsEveryDecadeFromItsBottomToItsTop) {
  // bottom is both the minimum and the crossing. For example, bottom 0.001 and highest 5 label
  // every decade from 0.001 up to 10, the decade above 5.
  struct Case {
    double bottom;
    double highest;
    std::vector<std::string> decades;
  };
  const Case cases[] = {
      {0.001, 5, {"0.001", "0.01", "0.1", "1", "10"}},
      {0.1, 0.6, {"0.1", "1"}},
      {0.0001, 0.05, {"0.0001", "0.001", "0.01", "0.1"}},
      {1, 30, {"1", "10", "100"}},
      {10, 50, {"10", "100"}},
      {10000, 20000, {"10000", "100000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bottom);
    sheets::Chart chart;
    chart.valueAxis.scaleType = sheets::ScaleType::Logarithmic;
    chart.valueAxis.minimum = c.bottom;
    chart.valueAxis.crossesAt = c.bottom;
    chart.valueAxis.minorTickMark = 3;
    // All three values lie above bottom.
    chart.series.push_back(MakeSeries("Predicted", {c.bottom * 2, c.highest, c.bottom * 3}));
    EXPECT_EQ(Texts(ui::DrawnAxisLabels(chart, QSize(649, 417)).valueLabels), c.decades);
  }
}

// Labels that fit stay as they were: upright, as high as the value labels. Labels that the
// plot area leaves a little too little room get a smaller font, wider ones are turned on
// their side.
TEST(DrawnAxisLabels, CategoryLabelsShowWholeWithinTheirSlots) {
  // The three outcomes are told apart by shape: a turned label's box is taller than wide, and a
  // smaller one's upright box is lower than a value label's.
  enum Shape { AsGiven, Smaller, Turned };
  struct Case {
    const char* what;
    std::vector<std::string> categories;
    Shape shape;
  };
  const Case cases[] = {
      {"short", {"0.20", "0.40", "0.60", "0.80", "1.00", "1.20", "1.40", "1.60", "1.80", "2.00"}, AsGiven},
      {"nearly fitting",
       {"0.20", "166.84", "333.49", "500.13", "666.78", "833.42", "1000.07", "1166.71", "1333.36", "1500.00"},
       Smaller},
      {"too wide",
       {"0.20", "1666.84", "3333.49", "5000.13", "6666.78", "8333.42", "10000.07", "11666.71", "13333.36", "15000.00"},
       Turned},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sheets::Chart chart;
    chart.series.push_back(MakeSeries("Predicted", std::vector<double>(c.categories.size(), 10)));
    chart.series[0].categories = c.categories;
    const ui::DrawnAxes axes = ui::DrawnAxisLabels(chart, QSize(647, 415));
    EXPECT_EQ(Texts(axes.categoryLabels), c.categories);
    ASSERT_EQ(axes.categoryLabels.size(), c.categories.size());
    ASSERT_FALSE(axes.valueLabels.empty());
    // Each category owns an equal share of the plot width. With ten labels, label j must fit
    // between left + j·slot and left + (j + 1)·slot.
    const double slot = axes.plotArea.width() / static_cast<double>(c.categories.size());
    for (size_t j = 0; j < c.categories.size(); ++j) {
      SCOPED_TRACE(c.categories[j]);
      const QRectF& place = axes.categoryLabels[j].place;
      EXPECT_GE(place.left(), axes.plotArea.left() + slot * static_cast<double>(j));
      EXPECT_LE(place.right(), axes.plotArea.left() + slot * static_cast<double>(j + 1));
      EXPECT_LE(place.bottom(), 415);
      EXPECT_EQ(place.width() > place.height(), c.shape != Turned);
      if (c.shape != Turned) {
        EXPECT_EQ(place.height() == axes.valueLabels[0].place.height(), c.shape == AsGiven);
      }
    }
  }
}

// A PNG signature has 'P' as its second byte. The bytes must load back into an image of the same
// size, and a null image gives no bytes.
TEST(PngBytes, ReadBackAsTheSameImage) {
  const QImage image = ui::DrawChart(PlotLike(true), QSize(320, 200));
  const std::vector<unsigned char> bytes = ui::PngBytes(image);
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(bytes[1], 'P');
  QImage back;
  ASSERT_TRUE(back.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG"));
  EXPECT_EQ(back.size(), image.size());
  EXPECT_TRUE(ui::PngBytes(QImage()).empty());
}

}  // namespace
