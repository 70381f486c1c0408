#include "listings/chart_it.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/run_driver.h"
#include "listing_fixture.h"
#include "sheets/model.h"
#include "workbook/delivery.h"
#include "workbook/link.h"

namespace {

using namespace casemodel;
using listings::ChartResult;
using listings::PlotChoices;

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float Top = std::numeric_limits<float>::max();

sheets::Worksheet& PlotSheet(Program& program) { return *workbook::TemplateWorkbook(program)->Sheet("Plot"); }
sheets::Worksheet& ChartSheet(Program& program) { return *workbook::TemplateWorkbook(program)->Sheet("plot_plot"); }

std::string NameTarget(Program& program, const std::string& name) {
  auto range = PlotSheet(program).FindName(name);
  return range ? range->Address(false) : "(none)";
}

// Stands in for the window's drawing: keeps what the chart and the sheet held at the
// time of the picture, and gives fixed bytes.
struct Drawer {
  int calls = 0;
  sheets::Chart chart;
  std::string sheetAtPicture;
  listings::DrawPicture Callback(Program& program) {
    return [this, &program](const sheets::Chart& drawn) {
      ++calls;
      chart = drawn;
      sheetAtPicture = listingtest::Dump(PlotSheet(program));
      return listings::ChartPicture{{0x89, 'P', 'N', 'G'}, 480, 310};
    };
  }
};

// A run's results without the engine: nseg segments, variable 2 predicted as given
// (the whole water body last), observed values where given.
struct SyntheticCase {
  std::vector<float> predicted;
  std::vector<float> predictedCv;
  std::vector<float> observed;
  std::vector<float> observedCv;
};

void Fill(Program& program, const SyntheticCase& c) {
  const int nseg = static_cast<int>(c.predicted.size()) - 1;
  program.caseData.Nseg = static_cast<Int>(nseg);
  for (int i = 1; i <= nseg + 1; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    Segment& segment = program.caseData.segments[i];
    segment.name = i <= nseg ? "Basin " + std::to_string(i) : "Area-Wtd Mean";
    const float P = c.predicted[k];
    const float cv = k < c.predictedCv.size() ? c.predictedCv[k] : 0.f;
    program.results.predicted[i][TotalPConc] = P;
    program.results.predictedVariance[i][TotalPConc] = (cv * P) * (cv * P);
    segment.observed[TotalPConc] = {k < c.observed.size() ? c.observed[k] : 0.f,
                                    k < c.observedCv.size() ? c.observedCv[k] : 0.f};
  }
  program.resultsValid = 1;
}

SyntheticCase Uniform(int nseg, float value, float cv) {
  SyntheticCase c;
  for (int i = 0; i <= nseg; ++i) {
    c.predicted.push_back(value + static_cast<float>(i));
    c.predictedCv.push_back(cv);
    c.observed.push_back(value + 0.5f * static_cast<float>(i));
    c.observedCv.push_back(cv);
  }
  return c;
}

struct PlotTest : ::testing::Test {
  testsupport::TestProgram tp;
  Drawer drawer;
  void SetUp() override { listingtest::LinkInstalledTemplate(*tp); }
  ChartResult Chart(const PlotChoices& choices) { return listings::ChartIt(*tp, choices, drawer.Callback(*tp)); }
  PlotChoices Choices(float width, bool observed = true, bool log = false) {
    PlotChoices choices;
    choices.variable = TotalPConc;
    choices.barWidth = width;
    choices.plotObserved = observed;
    choices.logScale = log;
    return choices;
  }
};

TEST(MultiplicativeBar, RunsFromXOverFToXTimesF) {
  const auto bar = listings::MultiplicativeBar(10, 0.2f, 2);
  ASSERT_TRUE(bar);
  EXPECT_NEAR(bar->lower, 3.2968, 5e-5);
  EXPECT_NEAR(bar->upper, 4.9182, 5e-5);
  EXPECT_FLOAT_EQ(bar->f, std::exp(0.4f));
  EXPECT_FLOAT_EQ(bar->low, 10 - bar->lower);
  const auto flat = listings::MultiplicativeBar(10, 0, 2);
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->lower, 0);
  EXPECT_EQ(flat->upper, 0);
}

// Single-precision factors and extents overflow long before the arithmetic does: such a
// bar runs to the edge of the axis (an upper extent at the single-precision maximum, a
// lower extent of x, so it reaches 0); a factor that is no number gives no bar.
TEST(MultiplicativeBar, BeyondSinglePrecisionTheBarRunsToTheEdge) {
  struct Case {
    float x, cv, width;
    const char* why;
    bool drawn;
    float lower, upper;  // expected extents of a drawn bar; upper Top for the top edge
  };
  const Case cases[] = {
      {10, 0.5f, 200, "f = e^100 beyond single precision", true, 10, Top},
      {25, 1, 500, "a bar width of 500", true, 25, Top},
      {1e30f, 1, 60, "f finite, the upper extent not", true, 1e30f * (1 - std::exp(-60.f)), Top},
      {10, 0.2f, Inf, "infinite width", true, 10, Top},
      {10, 0, Inf, "0 times an infinite width", false, 0, 0},
      {10, std::numeric_limits<float>::quiet_NaN(), 1, "no CV", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto bar = listings::MultiplicativeBar(c.x, c.cv, c.width);
    ASSERT_EQ(bar.has_value(), c.drawn);
    if (!bar) continue;
    EXPECT_FLOAT_EQ(bar->lower, c.lower);
    EXPECT_EQ(bar->upper, c.upper);
  }
  // The lower end underflows while the upper stays finite: down to 0, up to x * f.
  const auto low = listings::MultiplicativeBar(1e-30f, 1, 80);
  ASSERT_TRUE(low);
  EXPECT_EQ(low->low, 0);
  EXPECT_EQ(low->lower, 1e-30f);
  EXPECT_FLOAT_EQ(low->upper, 1e-30f * (std::exp(80.f) - 1));
}

TEST(LogAxisMinimum, PowerOfTenBelowTheLowestValue) {
  struct Case {
    float lowest;
    double minimum;
  };
  // ln 10 / 2.303 lies just below 1, so 10 and 100 start a decade lower.
  const Case cases[] = {{100, 10}, {10, 1}, {0.5f, 0.1}, {listings::NoDataLowest, 1e6}, {12, 10}, {1e-40f, 1e-40}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(listings::LogAxisMinimum(c.lowest), c.minimum) << c.lowest;
  for (float bad : {0.f, -3.f, Inf, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_GT(listings::LogAxisMinimum(bad), 0) << bad;
  }
}

TEST(FirstPlotEntry, SecondVariableElseFirstElseNone) {
  EXPECT_EQ(listings::FirstPlotEntry(28), 1);
  EXPECT_EQ(listings::FirstPlotEntry(2), 1);
  EXPECT_EQ(listings::FirstPlotEntry(1), 0);
  EXPECT_EQ(listings::FirstPlotEntry(0), -1);
}

// The sheet as the picture is made, and what is left of it afterwards.
TEST_F(PlotTest, ChainCaseRowsBarsAndTheChartTheyFeed) {
  listingtest::ReadFixtureCase(*tp, "chain.lvc");
  tp->run.caseFile = "chain.lvc";
  engine::RunModel(*tp);
  ASSERT_EQ(tp->resultsValid, 1) << tp->log.messageText;
  ASSERT_EQ(Chart(Choices(1)), ChartResult::Drawn);
  listingtest::ExpectGolden(drawer.sheetAtPicture, "plot_chain.txt");

  const int nseg = tp->caseData.Nseg;
  const sheets::Series& predicted = drawer.chart.series.at(0);
  ASSERT_EQ(predicted.values.size(), static_cast<size_t>(nseg + 1));
  for (int i = 1; i <= nseg + 1; ++i) {
    SCOPED_TRACE(i);
    const size_t k = static_cast<size_t>(i - 1);
    const float P = tp->results.predicted[i][TotalPConc];
    EXPECT_EQ(predicted.categories[k], tp->caseData.segments[i].name);
    EXPECT_FLOAT_EQ(static_cast<float>(predicted.values[k]), P);
    const float cv = std::sqrt(tp->results.predictedVariance[i][TotalPConc]) / P;
    const auto bar = listings::MultiplicativeBar(P, cv, 1);
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(static_cast<float>(predicted.errorMinus[k]), bar->lower);
    EXPECT_FLOAT_EQ(static_cast<float>(predicted.errorPlus[k]), bar->upper);
  }
  EXPECT_EQ(workbook::Link(*tp).CurrentWkChart, &ChartSheet(*tp).Charts().front());
  // The extents were for the picture; the values stay.
  const std::string after = listingtest::Dump(PlotSheet(*tp));
  EXPECT_EQ(after.find("\nH7 |"), std::string::npos);
  EXPECT_NE(after.find("\nB7 |"), std::string::npos);
}

TEST_F(PlotTest, NamesSpanEverySegmentAndTheWholeWaterBody) {
  for (int nseg : {1, 3, 32, 33, 50}) {
    SCOPED_TRACE(nseg);
    Fill(*tp, Uniform(nseg, 20, 0.3f));
    const std::string last = std::to_string(7 + nseg);
    ASSERT_EQ(Chart(Choices(1)), ChartResult::Drawn);
    EXPECT_EQ(NameTarget(*tp, "p_segs"), "A7:A" + last);
    EXPECT_EQ(NameTarget(*tp, "p_pred"), "B7:B" + last);
    EXPECT_EQ(NameTarget(*tp, "p_obs"), "D7:D" + last);
    EXPECT_EQ(drawer.chart.series.at(0).values.size(), static_cast<size_t>(nseg + 1));
    EXPECT_EQ(drawer.chart.series.at(1).values.size(), static_cast<size_t>(nseg + 1));
    EXPECT_EQ(PlotSheet(*tp).Range("A" + last).Text(), "Area-Wtd Mean");

    // Without observed values "p_obs" names A40, inside the names from 33 segments on:
    // nothing of the observed series is drawn.
    ASSERT_EQ(Chart(Choices(1, false)), ChartResult::Drawn);
    EXPECT_EQ(NameTarget(*tp, "p_obs"), "A40");
    EXPECT_TRUE(drawer.chart.series.at(1).values.empty());
    EXPECT_TRUE(drawer.chart.series.at(1).categories.empty());
    EXPECT_EQ(drawer.chart.series.at(0).values.size(), static_cast<size_t>(nseg + 1));
  }
}

TEST_F(PlotTest, EachRedrawLeavesOnePictureBelowTheRows) {
  for (int destination : {casemodel::ExcelWorkbook, casemodel::TextWindow}) {
    SCOPED_TRACE(destination);
    Fill(*tp, Uniform(4, 20, 0.3f));
    tp->caseData.modelOptions[OutputDestinationOption] = static_cast<Int>(destination);
    for (int redraw = 0; redraw < 3; ++redraw) ASSERT_EQ(Chart(Choices(1)), ChartResult::Drawn);
    sheets::Worksheet& sheet = PlotSheet(*tp);
    ASSERT_EQ(sheet.Pictures().size(), 1u);
    const sheets::Picture& picture = sheet.Pictures().front();
    EXPECT_EQ(sheets::CellAddress(picture.anchor), "A13");
    EXPECT_EQ(picture.data, (std::vector<unsigned char>{0x89, 'P', 'N', 'G'}));
    EXPECT_EQ(picture.widthPoints, 480);
    // The blank at J(39 + Nseg) carries the picture into a delivered workbook sheet.
    const bool toWorkbook = destination == casemodel::ExcelWorkbook;
    EXPECT_EQ(sheet.Range("J43").IsEmpty(), !toWorkbook);
    EXPECT_EQ(sheet.UsedRange().Address(false), toWorkbook ? "A1:J43" : "A1:E11");
  }
}

// The lowest plotted value L, bar ends and observed values included, sets a log axis;
// a linear axis is left to choose its own minimum.
TEST_F(PlotTest, LogAxisStartsAtThePowerOfTenBelowTheLowestValue) {
  struct Case {
    const char* what;
    SyntheticCase data;
    float width;
    bool observed;
    double minimum;
  };
  const std::vector<Case> cases = {
      {"lowest 100", {{100, 300, 200}, {}, {}, {}}, 0, true, 10},
      {"lowest 10", {{40, 10, 25}, {}, {}, {}}, 0, true, 1},
      {"lowest 0.5", {{0.5f, 3, 2}, {}, {}, {}}, 0, true, 0.1},
      {"no positive value", {{0, -1, 0}, {}, {}, {}}, 0, true, 1e6},
      {"width 0 draws no bar", {{15, 15, 15}, {0.5f, 0.5f, 0.5f}, {}, {}}, 0, true, 10},
      {"the bar's end lowers it", {{15, 15, 15}, {0.5f, 0.5f, 0.5f}, {}, {}}, 2, true, 1},
      {"observed values lower it unplotted", {{15, 15, 15}, {}, {2, 0, 0}, {}}, 0, false, 1},
      {"observed bars lower it", {{15, 15, 15}, {}, {20, 0, 0}, {2, 0, 0}}, 2, true, 0.1},
      {"observed bars unplotted do not", {{15, 15, 15}, {}, {20, 0, 0}, {2, 0, 0}}, 2, false, 10},
      {"a bar beyond single precision does not", {{15, 15, 15}, {0.5f, 0.5f, 0.5f}, {}, {}}, 1e30f, true, 10},
      {"a width of 500 beyond it for one segment only", {{15, 15, 15}, {0.5f, 0.004f, 0.004f}, {}, {}}, 500, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(*tp, c.data);
    ASSERT_EQ(Chart(Choices(c.width, c.observed, true)), ChartResult::Drawn);
    const sheets::ValueAxis& axis = drawer.chart.valueAxis;
    EXPECT_EQ(axis.scaleType, sheets::ScaleType::Logarithmic);
    ASSERT_TRUE(axis.minimum);
    EXPECT_DOUBLE_EQ(*axis.minimum, c.minimum);
    EXPECT_EQ(axis.crossesAt, axis.minimum);
    EXPECT_EQ(axis.minorTickMark, 3);
  }
  ASSERT_EQ(Chart(Choices(1)), ChartResult::Drawn);
  const sheets::ValueAxis& linear = drawer.chart.valueAxis;
  EXPECT_EQ(linear.scaleType, sheets::ScaleType::Linear);
  EXPECT_FALSE(linear.minimum);
  EXPECT_FALSE(linear.crossesAt);
  EXPECT_EQ(linear.minorTickMark, sheets::kTickMarkNone);
}

// Every factor beyond single precision: each bar runs from 0 to the top edge, and the log
// axis starts below the lowest value as if there were no bars.
TEST_F(PlotTest, AHugeWidthDrawsBarsToTheEdgeAndKeepsTheAxisAboveZero) {
  for (float width : {1e30f, std::numeric_limits<float>::max(), 300.f, 500.f}) {
    SCOPED_TRACE(width);
    Fill(*tp, Uniform(3, 8, 0.4f));
    ASSERT_EQ(Chart(Choices(width, true, true)), ChartResult::Drawn);
    ASSERT_GE(drawer.chart.series.size(), 2u);
    for (const sheets::Series& series : drawer.chart.series) {
      ASSERT_GE(series.errorPlus.size(), series.values.size());
      ASSERT_GE(series.errorMinus.size(), series.values.size());
      for (size_t k = 0; k < series.values.size(); ++k) {
        // The cell holds the float's shortest decimal, at or just above its maximum.
        EXPECT_GE(series.errorPlus[k], static_cast<double>(Top));
        EXPECT_EQ(series.errorMinus[k], series.values[k]);
      }
    }
    ASSERT_TRUE(drawer.chart.valueAxis.minimum);
    EXPECT_DOUBLE_EQ(*drawer.chart.valueAxis.minimum, 1);
  }
}

// Only observed values are written where observed values exist, and only positive
// predictions; the observed bars go with the box.
TEST_F(PlotTest, CellsWrittenOnlyForPositiveValues) {
  Fill(*tp, {{12, 0, 30}, {0.2f, 0.2f, 0.2f}, {0, 9, 11}, {0, 0.1f, 0.1f}});
  ASSERT_EQ(Chart(Choices(1, false)), ChartResult::Drawn);
  const std::string& sheet = drawer.sheetAtPicture;
  for (const char* cell : {"B7 |", "C7 |", "H7 |", "I7 |", "D8 |", "E8 |", "B9 |", "D9 |"}) {
    EXPECT_NE(sheet.find(std::string("\n") + cell), std::string::npos) << cell;
  }
  for (const char* cell : {"D7 |", "B8 |", "C8 |", "H8 |", "J8 |", "K8 |", "J9 |"}) {
    EXPECT_EQ(sheet.find(std::string("\n") + cell), std::string::npos) << cell;
  }
  ASSERT_EQ(Chart(Choices(1, true)), ChartResult::Drawn);
  EXPECT_NE(drawer.sheetAtPicture.find("\nJ8 |"), std::string::npos);
  EXPECT_NE(drawer.sheetAtPicture.find("\nK9 |"), std::string::npos);
}

// Results of a case since changed (an edit, a read, New) are not drawn.
TEST_F(PlotTest, NothingWithoutAValidRun) {
  Fill(*tp, Uniform(2, 20, 0.3f));
  ASSERT_EQ(Chart(Choices(1)), ChartResult::Drawn);
  const std::string before = listingtest::Dump(PlotSheet(*tp));
  tp->resultsValid = 0;
  tp.host.Clear();
  EXPECT_EQ(Chart(Choices(2)), ChartResult::NoValidRun);
  EXPECT_EQ(drawer.calls, 1);
  EXPECT_TRUE(tp.host.events.empty());
  EXPECT_EQ(listingtest::Dump(PlotSheet(*tp)), before);
}

TEST_F(PlotTest, NotDrawnWithoutAVariableOrTheTemplateChart) {
  Fill(*tp, Uniform(2, 20, 0.3f));
  for (int v : {0, -1, MaxVariables + 1}) {
    PlotChoices choices = Choices(1);
    choices.variable = v;
    EXPECT_EQ(Chart(choices), ChartResult::NotDrawn) << v;
  }
  ChartSheet(*tp).Charts().clear();
  tp.host.Clear();
  EXPECT_EQ(Chart(Choices(1)), ChartResult::NotDrawn);
  EXPECT_EQ(tp.host.boxes, std::vector<std::string>{"PgmErr 22: plot_plot Is not in the Template?"});
  EXPECT_EQ(workbook::Link(*tp).CurrentWkChart, nullptr);
  EXPECT_EQ(drawer.calls, 0);
}

}  // namespace
