/*
 * Checks conversion between column numbers and letters and the parsing of A1-style ranges, plain
 * and sheet-qualified. A parsed range is a RangeRef of two {row, column} corners, top left first
 * whatever order the text gives, bounded by 16384 columns and 1048576 rows. The Try functions
 * return empty on bad text, while ColumnLetters and ParseRange throw Error.
 */
#include "sheets/address.h"

#include <gtest/gtest.h>

#include "sheets/errors.h"

namespace sheets {
namespace {

TEST(Address, ColumnLettersRoundTripAtTheLimits) {
  // 26 to 27 and 702 to 703 are where the letter count grows; 16384 is the last column.
  for (int column : {1, 26, 27, 52, 702, 703, 16384}) {
    auto range = TryParseRange(ColumnLetters(column) + "1");
    ASSERT_TRUE(range) << column;
    EXPECT_EQ(range->first.column, column);
  }
  EXPECT_EQ(ColumnLetters(16384), "XFD");
  EXPECT_EQ(ColumnLetters(703), "AAA");
  EXPECT_THROW(ColumnLetters(16385), Error);
  EXPECT_THROW(ColumnLetters(0), Error);
}

TEST(Address, ParsesAbsoluteRelativeAndEitherCornerFirst) {
  struct Case {
    const char* text;
    RangeRef expected;
  };
  // Corners are {row, column}: "$B$3" is row 3, column 2.
  const Case cases[] = {
      {"A1", {{1, 1}, {1, 1}}},
      {"$B$3", {{3, 2}, {3, 2}}},
      {"b3:$C$4", {{3, 2}, {4, 3}}},
      {"C4:B3", {{3, 2}, {4, 3}}},
      {"XFD1048576", {{1048576, 16384}, {1048576, 16384}}},
  };
  for (const Case& c : cases) {
    auto range = TryParseRange(c.text);
    ASSERT_TRUE(range) << c.text;
    EXPECT_EQ(*range, c.expected) << c.text;
  }
}

TEST(Address, RefusesAnythingOutsideTheSheet) {
  for (const char* text :
       {"", "A0", "XFE1", "A1048577", "AAAA1", "A99999999", "1A", "A1:", "A1:B", "A1 ", "A-1", "$$A1", "A1:B2:C3"}) {
    EXPECT_FALSE(TryParseRange(text)) << text;
  }
  EXPECT_THROW(ParseRange("XFE1"), Error);
}

TEST(Address, SheetReferencesWithQuotedNames) {
  auto plain = TryParseSheetRange("=Plot!$B$7:$B$13");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->sheet, "Plot");
  EXPECT_EQ(plain->range, (RangeRef{{7, 2}, {13, 2}}));

  // A doubled quote inside a quoted name becomes one quote.
  auto quoted = TryParseSheetRange("'Load Response''s'!A1");
  ASSERT_TRUE(quoted);
  EXPECT_EQ(quoted->sheet, "Load Response's");

  auto bare = TryParseSheetRange("C3");
  ASSERT_TRUE(bare);
  // With no sheet part the sheet name is empty.
  EXPECT_EQ(bare->sheet, "");

  EXPECT_FALSE(TryParseSheetRange("!A1"));
  EXPECT_FALSE(TryParseSheetRange("'open!A1"));
  EXPECT_FALSE(TryParseSheetRange("Sheet1!#REF!"));

  // Names with spaces or quotes, or that read like a cell address, are quoted; quotes inside are
  // doubled.
  EXPECT_EQ(QuoteSheetName("Plot"), "Plot");
  EXPECT_EQ(QuoteSheetName("T tests"), "'T tests'");
  EXPECT_EQ(QuoteSheetName("AB12"), "'AB12'");
  EXPECT_EQ(QuoteSheetName("it's"), "'it''s'");
}

}  // namespace
}  // namespace sheets
