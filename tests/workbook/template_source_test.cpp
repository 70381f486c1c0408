/*
 * Checks that BuildTemplate turns template text into a workbook inside a sheets::Application, and
 * that chart blocks are both attached to their sheet and kept in Template::charts. ChartsText
 * writes charts out as text and ReadCharts parses them back, so a round trip can be compared as
 * text. Bad input must raise a TemplateError that says where it failed, and it must leave no
 * workbook in the application.
 */
#include "workbook/template_source.h"

#include <gtest/gtest.h>

#include <string>

using namespace workbook;

namespace {

// Uses each directive once. It covers sheet order, a cells row split on bars, quotes that keep
// spaces and a bar, an empty field, styles on ranges, a sheet-local and a book-wide name, and a
// chart whose indented series closes with end.
const char* Source = R"(# two sheets and a chart
sheet Plot
width A:C 12.5
cells A4: Segment | "  Predicted |" | 42 | -1e-5 | | "42"
bold A4:C4
align B4 center
format C4:D4 0.00
localname p_label B3
sheet key
cells B2: 0.00001
name tolerance B2
sheet plot_plot
chart plot
  title Predicted and Observed
  scale log
  minimum 1
  series Predicted
    categories Plot!$A$5:$A$6
    values Plot!$C$5:$C$6
    error-plus Plot!$D$5:$D$6
end
)";

// The source is a single file named test.txt, so error messages read test.txt followed by the
// line.
Template Build(sheets::Application& app, const std::string& text) { return BuildTemplate(app, {{"test.txt", text}}); }

}  // namespace

TEST(TemplateSource, BuildsSheetsCellsFormatsAndNames) {
  sheets::Application app;
  Template t = Build(app, Source);
  auto& book = *t.workbook;
  ASSERT_EQ(book.SheetCount(), 3);
  EXPECT_EQ(book.Sheet(1)->Name(), "Plot");
  EXPECT_EQ(book.Sheet(3)->Name(), "plot_plot");
  auto plot = book.Sheet("Plot");
  EXPECT_EQ(plot->Range("A4").AsText(), "Segment");
  EXPECT_EQ(plot->Range("B4").AsText(), "  Predicted |");
  EXPECT_EQ(plot->Range("C4").AsReal(), 42);
  EXPECT_EQ(plot->Range("D4").AsReal(), -1e-5);
  // The fifth field is empty, between two bars.
  EXPECT_TRUE(plot->Range("E4").IsEmpty());
  // A quoted number stays text.
  EXPECT_TRUE(std::holds_alternative<std::string>(plot->Range("F4").Value()));
  EXPECT_TRUE(plot->Range("C4").Bold());
  EXPECT_EQ(plot->Range("B4").Alignment(), sheets::HorizontalAlignment::Center);
  EXPECT_EQ(plot->Range("D4").NumberFormat(), "0.00");
  // The width was set on A:C, and column 3 is C; the stored width is 12.5 after quantizing.
  EXPECT_DOUBLE_EQ(plot->ColumnWidth(3), sheets::QuantizeColumnWidth(12.5));
  EXPECT_TRUE(plot->FindName("p_label"));
  // p_label was declared with localname under Plot, so only that sheet finds it.
  EXPECT_FALSE(book.FindName("p_label"));
  EXPECT_EQ(book.FindName("tolerance")->Sheet().Name(), "key");

  // The chart is kept apart, attached, and read back from its own file unchanged.
  ASSERT_EQ(t.charts.size(), 1u);
  EXPECT_EQ(book.Sheet("plot_plot")->Charts().size(), 1u);
  auto again = ReadCharts(ChartsText(t.charts), "Limn.charts");
  ASSERT_EQ(again.size(), 1u);
  const sheets::Chart& chart = again[0].chart;
  EXPECT_EQ(again[0].sheet, "plot_plot");
  EXPECT_EQ(chart.title, "Predicted and Observed");
  EXPECT_EQ(chart.valueAxis.scaleType, sheets::ScaleType::Logarithmic);
  EXPECT_EQ(chart.valueAxis.minimum, 1.0);
  ASSERT_EQ(chart.series.size(), 1u);
  EXPECT_EQ(chart.series[0].errorPlusRef, "Plot!$D$5:$D$6");
  EXPECT_EQ(ChartsText(again), ChartsText(t.charts));
}

TEST(TemplateSource, RefusesWhatItCannotCarryOutNamingTheLine) {
  struct Case {
    const char* text;
    const char* where;
  };
  for (const Case& c : {
           Case{"cells A1: x\n", "test.txt:1"},  // no sheet yet
           Case{"sheet key\n\ncells A1: \"a \"\"quoted\"\" name\"\n", "test.txt:3"},
           Case{"sheet key\ncells A1: say \"hi\"\n", "test.txt:2"}, Case{"sheet a\nwidth 3 10\n", "test.txt:2"},
           Case{"sheet a\ncells ZZZZ1: x\n", "test.txt:2"}, Case{"sheet a\nframe A1\n", "test.txt:2"},
           Case{"sheet a\nalign A1 middle\n", "test.txt:2"},
           Case{"sheet a\nchart c\n  values A1\n", "test.txt:3"},  // outside a series
           Case{"sheet a\nchart c\n  series s\n", "has no end"},
           Case{"sheet a\nchart c\nseries s\nvalues nowhere\nend\n", "chart c"},  // does not resolve
       }) {
    sheets::Application app;
    try {
      Build(app, c.text);
      ADD_FAILURE() << c.text;
    } catch (const TemplateError& e) {
      EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << c.text << " -> " << e.what();
    }
    // Even a failure late in the text leaves no workbook open in the application.
    EXPECT_EQ(app.WorkbookCount(), 0) << c.text;
  }
}

TEST(TemplateSource, ChartsNeedTheirSheet) {
  sheets::Application app;
  auto book = app.AddWorkbook();
  auto charts = ReadCharts("sheet plot response\nchart response\nend\n", "Limn.charts");
  // The charts text names the sheet "plot response", and no sheet bears that name yet, so
  // attaching throws. After the rename to "Plot Response", which differs only in letter case,
  // attaching succeeds.
  EXPECT_THROW(AttachCharts(*book, charts), TemplateError);
  book->Sheet(1)->SetName("Plot Response");
  AttachCharts(*book, charts);
  AttachCharts(*book, charts);  // again: replaced, not added
  EXPECT_EQ(book->Sheet(1)->Charts().size(), 1u);
}
