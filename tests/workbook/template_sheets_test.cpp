// The installed template's key, Inputs, Plot and chart sheets: the sheets and names the
// program reaches for, the Inputs block that a case write clears, and the two charts.

#include <gtest/gtest.h>

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sheets/model.h"
#include "test_program.h"
#include "workbook/link.h"

namespace {

const std::string ProgramFolder = std::string(LIMNOVA_PROGRAM_DIR) + "/";

// The template as the file holds it, opened once for the read-only checks.
class TemplateSheets : public testing::Test {
 protected:
  // Opens the template file once for all tests of the suite. A failed open leaves book_ empty, and
  // SetUp then fails each test with a message instead of letting it use a null book.
  static void SetUpTestSuite() {
    app_ = std::make_unique<sheets::Application>();
    try {
      book_ = app_->Open(ProgramFolder + workbook::TemplateFileName);
    } catch (const std::exception&) {
      book_.reset();
    }
  }
  void SetUp() override { ASSERT_TRUE(book_) << "cannot open the template"; }
  // Drops the workbook before the application that opened it.
  static void TearDownTestSuite() {
    book_.reset();
    app_.reset();
  }

  static std::unique_ptr<sheets::Application> app_;
  static std::shared_ptr<sheets::Workbook> book_;
};

// Static members need these definitions at namespace scope.
std::unique_ptr<sheets::Application> TemplateSheets::app_;
std::shared_ptr<sheets::Workbook> TemplateSheets::book_;

// Writing a case clears C3:HA1000 and nothing else.
constexpr int FirstValueRow = 3, LastValueRow = 1000;
// Column 209 is HA (8 × 26 + 1).
constexpr int FirstValueColumn = 3, LastValueColumn = 209;

// Bounds are inclusive on all four sides, so C3 and HA1000 both lie inside.
bool InClearedBlock(int row, int column) {
  return row >= FirstValueRow && row <= LastValueRow && column >= FirstValueColumn && column <= LastValueColumn;
}

struct Offset {
  int row;
  int column;
};

// Every cell the worksheet writer fills for the largest case, as offsets from its anchor.
std::map<std::string, std::vector<Offset>> LargestCaseCells() {
  std::map<std::string, std::vector<Offset>> cells;
  for (const char* single : {"title", "Nseg", "Ntrib", "Npipe"}) cells[single] = {{0, 0}};
  struct Down {
    const char* name;
    int items;
    bool withCv;
  };
  for (const Down& d : {Down{"global_factors", 4, true}, Down{"model_options", 12, false},
                        Down{"calibration_factors", 20, true}, Down{"atmos_loads", 5, true}}) {
    for (int i = 1; i <= d.items; ++i) {
      cells[d.name].push_back({i, 2});
      if (d.withCv) cells[d.name].push_back({i, 3});
    }
  }
  auto across = [&](const char* name, int items, std::vector<int> rows) {
    for (int i = 1; i <= items; ++i) {
      for (int f : rows) cells[name].push_back({f, i + 1});
    }
  };
  // Segment rows 1..60 skip 5, 13, 34, 53 and 54, which leaves 55 rows for each of the 50 segments
  // at column offsets 2..51.
  std::vector<int> segmentRows;
  for (int f = 1; f <= 60; ++f) {
    if (f != 5 && f != 13 && f != 34 && f != 53 && f != 54) segmentRows.push_back(f);
  }
  across("segment_data", 50, segmentRows);
  // Tributaries use rows 1..26 except 18, and item 100 lands 101 columns right of Tributary_data.
  std::vector<int> tributaryRows;
  for (int f = 1; f <= 26; ++f) {
    if (f != 18) tributaryRows.push_back(f);
  }
  across("Tributary_data", 100, tributaryRows);
  across("transport_channels", 10, {1, 2, 3, 4, 5, 6, 7, 8});
  across("categories", 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  // Notes run down the anchor's own column, one line per row.
  for (int line = 0; line < 10; ++line) cells["notes"].push_back({line, 0});
  return cells;
}

}  // namespace

TEST_F(TemplateSheets, HoldsEverySheetTheProgramUses) {
  for (const char* name : {"key",
                           "headers",
                           "Inputs",
                           "Case Data",
                           "Segment Network",
                           "Hydraulics",
                           "Overall Balances",
                           "Summary Balances",
                           "Segment Balances",
                           "Diagnostics",
                           "Profiles",
                           "T tests",
                           "verify",
                           "calibrations",
                           "Sensitivity",
                           "Load Response",
                           "Plot",
                           "plot_plot",
                           "plot response",
                           "MetaModels"}) {
    EXPECT_TRUE(book_->FindSheet(name)) << name;
  }
}

// The key sheet's tables hang from these cells; a name over a block would read its
// top left cell and go unnoticed.
TEST_F(TemplateSheets, NamedCellsAreSingleCellsOnTheirSheet) {
  struct Named {
    const char* sheet;
    std::vector<const char*> names;
  };
  for (const Named& n :
       {Named{"key", {"tolerance", "nDiagnostics", "Noptions", "ncoef"}},
        Named{"Inputs",
              {"title", "Nseg", "Ntrib", "Npipe", "global_factors", "model_options", "calibration_factors",
               "atmos_loads", "notes", "segment_data", "Tributary_data", "transport_channels", "categories"}},
        Named{"Plot", {"p_label"}}}) {
    auto sheet = book_->Sheet(n.sheet);
    for (const char* name : n.names) {
      auto range = book_->FindName(name);
      ASSERT_TRUE(range) << name;
      EXPECT_EQ(&range->Sheet(), sheet.get()) << name;
      // A product of 1 rejects any multi-cell block, whatever its shape.
      EXPECT_EQ(range->RowCount() * range->ColumnCount(), 1) << name;
    }
  }
  // Looking up ndiagnostics in lower case must reach the same cell as nDiagnostics.
  EXPECT_EQ(book_->Sheet("key")->Range("ndiagnostics").Address(), book_->FindName("nDiagnostics")->Address());
}

TEST_F(TemplateSheets, LargestCaseFillsOnlyTheClearedBlockAndNoCellTwice) {
  auto inputs = book_->Sheet("Inputs");
  std::map<std::pair<int, int>, std::string> owner;
  // owner keeps the first table that claims each cell, so a clash reports both names.
  for (const auto& [name, offsets] : LargestCaseCells()) {
    sheets::Range anchor = inputs->Range(name);
    for (const Offset& o : offsets) {
      const int row = anchor.Row() + o.row;
      const int column = anchor.Column() + o.column;
      EXPECT_TRUE(InClearedBlock(row, column)) << name << " (" << o.row << ", " << o.column << ")";
      auto [at, fresh] = owner.emplace(std::make_pair(row, column), name);
      EXPECT_TRUE(fresh) << name << " (" << o.row << ", " << o.column << ") is also a cell of " << at->second;
    }
  }
}

// A label inside the cleared block would vanish with the first case written.
TEST_F(TemplateSheets, InputsLabelsLieOutsideTheClearedBlockFromA1) {
  auto inputs = book_->Sheet("Inputs");
  // Only cells the sheet actually stores are visited, and any of them inside the block must be
  // empty.
  for (const auto& [cell, contents] : inputs->CellMap()) {
    if (!InClearedBlock(cell.row, cell.column)) continue;
    sheets::Range inside = inputs->Cells(cell.row, cell.column);
    EXPECT_TRUE(inside.IsEmpty()) << inside.Address() << " holds " << inside.Text();
  }
  // A used range that starts anywhere but A1 fails here.
  sheets::Range used = inputs->UsedRange();
  EXPECT_EQ(used.Row(), 1);
  EXPECT_EQ(used.Column(), 1);
}

// The plot window fixes its rows on p_label at B3; before the first plot the series
// names hold one segment and the whole water body.
TEST_F(TemplateSheets, PlotNamesHoldTheOneSegmentShape) {
  auto plot = book_->Sheet("Plot");
  EXPECT_EQ(plot->Range("p_label").Address(), "$B$3");
  for (auto [name, address] :
       {std::pair{"p_segs", "$A$7:$A$8"}, std::pair{"p_pred", "$B$7:$B$8"}, std::pair{"p_obs", "$D$7:$D$8"}}) {
    // Looked up among the Plot sheet's own names, as the failure message states.
    auto local = plot->FindName(name);
    ASSERT_TRUE(local) << name << " is not a name of the sheet Plot";
    EXPECT_EQ(local->Address(), address) << name;
  }
}

// Opened as the program opens it, each chart reads the cells its window or study writes.
TEST(TemplateCharts, ReadTheCellsThePlotWindowAndTheStudyWrite) {
  // Unlike the suite above, this test goes through CreateExcel and LoadExcel, so the charts are
  // checked on the workbook the link holds.
  testsupport::TestProgram tp;
  tp->run.rootDirectory = ProgramFolder;
  workbook::CreateExcel(*tp);
  workbook::LoadExcel(*tp);
  ASSERT_EQ(tp->log.errorFlag, 0) << testing::PrintToString(tp.host.boxes);
  auto book = workbook::TemplateWorkbook(*tp);
  ASSERT_TRUE(book);

  auto plot = book->Sheet("Plot");
  plot->Range("A7").SetValue("Upper Basin");
  plot->Range("B7").SetValue(42.5);
  plot->Range("D7").SetValue(40.0);
  // H7 and I7 are the predicted series' minus and plus error bars, and J7 and K7 are the observed
  // series' bars, as the checks below expect.
  plot->Range("H7").SetValue(5.0);
  plot->Range("I7").SetValue(6.0);
  plot->Range("J7").SetValue(7.0);
  plot->Range("K7").SetValue(8.0);
  auto plotPlot = book->Sheet("plot_plot");
  ASSERT_FALSE(plotPlot->Charts().empty());
  sheets::Chart& segments = plotPlot->Charts().front();
  ASSERT_NO_THROW(segments.Calculate(*plotPlot));
  // Two series over rows 7..8: predicted from column B and observed from D, with column A as
  // categories.
  ASSERT_EQ(segments.series.size(), 2u);
  const sheets::Series& predicted = segments.series[0];
  const sheets::Series& observed = segments.series[1];
  ASSERT_EQ(predicted.values.size(), 2u);
  EXPECT_EQ(predicted.categories[0], "Upper Basin");
  EXPECT_EQ(predicted.values[0], 42.5);
  EXPECT_EQ(predicted.errorMinus[0], 5.0);
  EXPECT_EQ(predicted.errorPlus[0], 6.0);
  ASSERT_EQ(observed.values.size(), 2u);
  EXPECT_EQ(observed.values[0], 40.0);
  EXPECT_EQ(observed.errorMinus[0], 7.0);
  EXPECT_EQ(observed.errorPlus[0], 8.0);

  // Run rows 1..10 of the study lie on sheet rows 11..20: scale, ..., P, CV, P/(1+CV), P(1+CV).
  auto response = book->Sheet("Load Response");
  // Only row 11 and A20 are filled. The first values and the first and last category show that
  // each series spans rows 11..20.
  response->Range("A11").SetValue(0.2);
  response->Range("E11").SetValue(30.0);
  response->Range("G11").SetValue(20.0);
  response->Range("H11").SetValue(45.0);
  response->Range("A20").SetValue(2.0);
  auto plotResponse = book->Sheet("plot response");
  ASSERT_FALSE(plotResponse->Charts().empty());
  sheets::Chart& study = plotResponse->Charts().front();
  ASSERT_NO_THROW(study.Calculate(*plotResponse));
  ASSERT_EQ(study.series.size(), 3u);
  for (const sheets::Series& s : study.series) {
    ASSERT_EQ(s.values.size(), 10u);
    // Categories are the scale column's text, so 0.2 and 2.0 read as 0.2 and 2.
    EXPECT_EQ(s.categories.front(), "0.2");
    EXPECT_EQ(s.categories.back(), "2");
  }
  // The series follow columns E, G and H: P and its P/(1+CV) and P(1+CV) bounds.
  EXPECT_EQ(study.series[0].values[0], 30.0);
  EXPECT_EQ(study.series[1].values[0], 20.0);
  EXPECT_EQ(study.series[2].values[0], 45.0);
}
