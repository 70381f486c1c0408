/*
 * Checks FormatNumber and FormatNumberToWidth against tables of a value, a format text and the
 * exact string expected. The same table runs a second time under a comma-decimal locale, together
 * with the model's AsText of plain numbers, so that no output depends on the process locale.
 * Values stored through StoredFromFloat must format from the float's shortest decimal and not from
 * its binary value.
 */
#include "sheets/number_format.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "comma_locale.h"
#include "sheets/model.h"

namespace sheets {
namespace {

// One expectation: a value formatted under the format text must give exactly the shown string.
struct FormatCase {
  double value;
  const char* format;
  const char* shown;
};

// Both ShowsWhatASpreadsheetShows and TextsDoNotDependOnTheProcessLocale run this one table, so
// the two tests check identical texts with and without the comma locale.
const FormatCase kShownCases[] = {
    // Halves round away from zero, on the value's 15 significant digits.
    {2.675, "0.00", "2.68"},
    {1.005, "0.00", "1.01"},
    {0.05, "0.0", "0.1"},
    {-0.05, "0.0", "-0.1"},
    {0.5, "0", "1"},
    {2.5, "0", "3"},
    {-2.5, "0", "-3"},
    {0.0005, "0.000", "0.001"},
    {99.995, "0.00", "100.00"},
    {1234567.89, "0", "1234568"},
    // Zero and negatives that round to zero keep their sign, as shown in a grid.
    {0, "0.0000", "0.0000"},
    {0, "0", "0"},
    {-0.04, "0.0", "-0.0"},
    {3.14159, "0.0000", "3.1416"},
    // Shares under "0.0%".
    {0.1234, "0.0%", "12.3%"},
    {0.12355, "0.0%", "12.4%"},
    {1, "0.0%", "100.0%"},
    {0.00045, "0.0%", "0.0%"},
    {-0.0005, "0.0%", "-0.1%"},
    // Exponent form: a carry moves the exponent.
    {12345, "0.00E+00", "1.23E+04"},
    {0.000123456, "0.00E+00", "1.23E-04"},
    {9.995, "0.00E+00", "1.00E+01"},
    {-0.5, "0.00E+00", "-5.00E-01"},
    {0, "0.00E+00", "0.00E+00"},
    {1e100, "0.00E+00", "1.00E+100"},
    // General: up to 10 significant digits in 11 characters, exponent form at the ends.
    {0, "General", "0"},
    {0.1, "General", "0.1"},
    {100, "General", "100"},
    {-2.5, "General", "-2.5"},
    {123.456, "General", "123.456"},
    {1.0 / 3, "General", "0.333333333"},
    {1234567890.5, "General", "1234567891"},
    {12345678901.0, "General", "1.23457E+10"},
    {1e15, "General", "1E+15"},
    {0.0001, "General", "0.0001"},
    {0.00012345678, "General", "0.000123457"},
    {0.00001, "General", "1E-05"},
    {-1.5e-20, "General", "-1.5E-20"},
    // A format text this layer does not know shows as General.
    {1.5, "#,##0.00", "1.5"},
};

TEST(NumberFormat, ShowsWhatASpreadsheetShows) {
  for (const FormatCase& c : kShownCases) {
    // Streaming the value and format into the message names the failing row, because the loop
    // itself gives no index.
    EXPECT_EQ(FormatNumber(c.value, c.format), c.shown) << c.value << " under " << c.format;
  }
}

TEST(NumberFormat, TextsDoNotDependOnTheProcessLocale) {
  CommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "de_DE.UTF-8 is not available";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  // If this probe fails, the loop below would pass without proving anything about the locale, so
  // the test stops here.
  ASSERT_STREQ(probe, "0,5");  // the locale really writes a comma
  for (const FormatCase& c : kShownCases) {
    EXPECT_EQ(FormatNumber(c.value, c.format), c.shown) << c.value << " under " << c.format;
  }
  Application app;
  auto sheet = app.AddWorkbook()->Sheet(1);
  // AsText of an unformatted number keeps up to 15 significant digits and writes a lowercase
  // exponent, so 1/3 gives 15 threes where General would give 9.
  const std::pair<double, const char*> texts[] = {
      {0.125, "0.125"},
      {-1234.5, "-1234.5"},
      {1.0 / 3, "0.333333333333333"},
      {2.5e-20, "2.5e-20"},
  };
  for (const auto& [value, text] : texts) {
    sheet->Range("A1").SetValue(value);
    EXPECT_EQ(sheet->Range("A1").AsText(), text);
  }
}

TEST(NumberFormat, ThirtyTwoBitValuesShowTheirShortestDecimal) {
  // StoredFromFloat gives the double nearest the float's shortest decimal text, so each result
  // compares equal to the plain decimal literal.
  EXPECT_EQ(StoredFromFloat(0.1f), 0.1);
  EXPECT_EQ(StoredFromFloat(1.15f), 1.15);
  EXPECT_EQ(StoredFromFloat(-3.0e-7f), -3.0e-7);
  // 16777216 is 2^24, the largest value up to which a float holds every integer, and it must pass
  // through unchanged.
  EXPECT_EQ(StoredFromFloat(16777216.0f), 16777216.0);
  // Through the float's own binary value these would show one digit lower.
  const FormatCase cases[] = {
      {StoredFromFloat(1.15f), "0.0", "1.2"},
      {StoredFromFloat(2.675f), "0.00", "2.68"},
      {StoredFromFloat(0.1f), "General", "0.1"},
      {StoredFromFloat(0.0625f), "0.0%", "6.3%"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.format), c.shown) << c.value << " under " << c.format;
  }
  EXPECT_EQ(FormatNumber(static_cast<double>(1.15f), "0.0"), "1.1");
}

// General drops significant digits until the text fits. For example, 1/3 in 8 characters becomes
// "0.333333", and 0.9999996 rounds to 1.000000 and then loses its trailing zeros. A fixed format
// that does not fit fills the width with '#', and width 0 gives an empty string.
TEST(NumberFormat, FitsAColumnWidth) {
  struct WidthCase {
    double value;
    const char* format;
    int width;
    const char* shown;
  };
  const WidthCase cases[] = {
      {1.0 / 3, "General", 8, "0.333333"},
      {0.9999996, "General", 8, "1"},
      {123456789, "General", 6, "1E+08"},
      {123456789, "General", 9, "123456789"},
      {123456789.4, "General", 9, "123456789"},
      {-123456789, "General", 6, "-1E+08"},
      {12.5, "General", 8, "12.5"},
      {12345.678, "0.00", 6, "######"},
      {12345.678, "0.00", 8, "12345.68"},
      {-0.5, "General", 2, "##"},
      {5, "0", 0, ""},
  };
  for (const WidthCase& c : cases) {
    EXPECT_EQ(FormatNumberToWidth(c.value, c.format, c.width), c.shown)
        << c.value << " under " << c.format << " in " << c.width;
  }
}

}  // namespace
}  // namespace sheets
