// The heading blocks of the generated template against what the listings do with them:
// a listing pastes a block, writes values into some of its cells and starts its lines a
// fixed number of rows below the block's top. A block taller than that leaves heading
// text between the lines; a heading in a cell the listing writes is overwritten or,
// worse, shows where the listing leaves a cell empty on purpose.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sheets/errors.h"
#include "sheets/model.h"

namespace {

// Cells the listing writes, counted from the block's top left cell (0, 0).
struct Area {
  int row, column;
  int rows = 1, columns = 1;
};

struct BlockContract {
  const char* name;
  int maxRows;  // rows from the block's top to the listing's first line
  std::vector<Area> written;
};

constexpr int kNoLimit = INT_MAX;  // nothing follows the block
constexpr int kCoefficients = 17;
constexpr int kOptions = 12;
constexpr int kMaxSegments = 50;

const std::vector<BlockContract>& Contracts() {
  static const std::vector<BlockContract> contracts = {
      {"Header_gwbal", 5, {{2, 7}}},                   // averaging period
      {"Header_Gross", 4, {{0, 4}, {1, 4}}},           // observed/predicted, substance
      {"Header_Wbal", 3, {{0, 5}}},                    // averaging period
      {"Header_Mbal", 3, {{0, 3}, {0, 8}}},            // observed/predicted, substance
      {"Header_segbal", 3, {{0, 2}, {0, 5}, {0, 6}}},  // substance, segment number, name
      {"Header_Hydrau", 4, {}},
      {"Header_Morpho", 3, {}},
      // Notes, global inputs, atmospheric loads, option codes and texts; segment lines
      // start five rows below the last option.
      {"header_in_top", 12 + kOptions + 5, {{1, 1, 10, 1}, {13, 2, 4, 2}, {19, 2, 5, 2}, {13, 9, kOptions, 2}}},
      {"header_in_obswq", 3, {}},
      {"header_in_calibfactors", 3, {}},
      {"header_in_tribs", 3, {}},
      {"header_in_areas", 3, {}},
      {"header_in_transport", 3, {}},
      {"header_in_export", 3, {}},
      {"header_in_last", kNoLimit, {{1, 3, kCoefficients, 2}}},  // mean and CV per row
      {"Header_diag", 3, {{0, 1}, {0, 2}}},                      // segment number, name
      {"header_diag_0", 3, {{0, 1}, {0, 2}}},
      {"Header_ttest1", 5, {}},
      {"Header_ttest2", 3, {{0, 1}, {0, 2}}},
      {"header_verify", 3, {{0, 4}}},  // substance
      {"header_plot", 4, {{0, 1}}},    // variable name
      // Variable name, R-squared, coefficient mean and CV.
      {"header_calib", 4, {{0, 2}, {0, 4}, {1, 3}, {1, 5}}},
      // Substance, segment heading, segment numbers and "Mean" for the largest case.
      {"header_sensit", 3, {{0, 4}, {1, 2}, {2, 2, 1, kMaxSegments + 1}}},
      // Tributary, segment and variable choices, and the variable name of the chart.
      {"Header_response", 7, {{1, 1}, {2, 1}, {3, 1}, {5, 4}}},
  };
  return contracts;
}

class TemplateHeaders : public ::testing::Test {
 protected:
  void SetUp() override {
    try {
      book_ = app_.Open(std::string(LIMNOVA_PROGRAM_DIR) + "/Limn.xlsx");
    } catch (const sheets::Error& e) {
      FAIL() << e.what();
    }
  }

  sheets::Application app_;
  std::shared_ptr<sheets::Workbook> book_;
};

TEST_F(TemplateHeaders, EveryBlockFitsAboveItsLinesAndLeavesWrittenCellsEmpty) {
  for (const BlockContract& contract : Contracts()) {
    SCOPED_TRACE(contract.name);
    std::optional<sheets::Range> block = book_->FindName(contract.name);
    ASSERT_TRUE(block.has_value());
    EXPECT_TRUE(sheets::SameName(block->Sheet().Name(), "headers")) << block->Sheet().Name();
    EXPECT_LE(block->RowCount(), contract.maxRows) << block->Address();
    // Only the block's own cells travel with the paste; written cells beyond it are the
    // listing's business.
    for (const Area& area : contract.written) {
      for (int r = area.row; r < area.row + area.rows && r < block->RowCount(); ++r) {
        for (int c = area.column; c < area.column + area.columns && c < block->ColumnCount(); ++c) {
          EXPECT_TRUE(block->Cells(r + 1, c + 1).IsEmpty())
              << "offset (" << r << ", " << c << ") " << block->Cells(r + 1, c + 1).Address() << " holds "
              << block->Cells(r + 1, c + 1).AsText();
        }
      }
    }
  }
}

TEST_F(TemplateHeaders, BlocksDoNotOverlap) {
  // An overlap would paste part of one block's headings above another listing.
  std::vector<std::pair<const char*, sheets::Range>> blocks;
  for (const BlockContract& contract : Contracts()) {
    if (auto block = book_->FindName(contract.name)) blocks.emplace_back(contract.name, *block);
  }
  for (size_t i = 0; i < blocks.size(); ++i) {
    for (size_t j = i + 1; j < blocks.size(); ++j) {
      const sheets::Range& a = blocks[i].second;
      const sheets::Range& b = blocks[j].second;
      bool rowsMeet = a.Row() < b.Row() + b.RowCount() && b.Row() < a.Row() + a.RowCount();
      bool columnsMeet = a.Column() < b.Column() + b.ColumnCount() && b.Column() < a.Column() + a.ColumnCount();
      EXPECT_FALSE(&a.Sheet() == &b.Sheet() && rowsMeet && columnsMeet)
          << blocks[i].first << " " << a.Address() << " and " << blocks[j].first << " " << b.Address();
    }
  }
}

TEST_F(TemplateHeaders, CoefficientBlockNamesTheKeySheetsCoefficients) {
  // The case data listing writes the coefficients' values beside these names, in the
  // key sheet's order, so the two lists must agree row for row.
  std::optional<sheets::Range> block = book_->FindName("header_in_last");
  std::optional<sheets::Range> ncoef = book_->FindName("ncoef");
  ASSERT_TRUE(block.has_value());
  ASSERT_TRUE(ncoef.has_value());
  long count = ncoef->AsInteger();
  ASSERT_EQ(count, kCoefficients);
  ASSERT_GE(block->RowCount(), count + 1);
  for (int i = 1; i <= count; ++i) {
    EXPECT_EQ(block->Cells(i + 1, 2).AsText(), ncoef->Offset(i + 1, 1).AsText()) << "coefficient " << i;
  }
}

TEST_F(TemplateHeaders, EveryListingHasItsSheet) {
  for (const char* name : {"headers", "Case Data", "Segment Network", "Hydraulics", "Overall Balances",
                           "Summary Balances", "Segment Balances", "Diagnostics", "Profiles", "T tests", "verify",
                           "calibrations", "Sensitivity", "Load Response", "Plot"}) {
    EXPECT_NE(book_->FindSheet(name), nullptr) << name;
  }
}

}  // namespace
