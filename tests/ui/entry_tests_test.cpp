#include "ui/entry_tests.h"

#include <cmath>
#include <limits>
#include <vector>

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Pins the locale the boxes read numbers in, and puts the previous one back.
class EntryTests : public ::testing::Test {
 protected:
  void UseLocale(QLocale::Language language, QLocale::Country country) {
    QLocale::setDefault(QLocale(language, country));
  }
  void SetUp() override { UseLocale(QLocale::English, QLocale::UnitedStates); }
  void TearDown() override { QLocale::setDefault(saved_); }

 private:
  QLocale saved_;
};

struct EntryCase {
  const char* text;
  bool numeric;
  bool nonNegative;
};

void ExpectEntries(const std::vector<EntryCase>& cases) {
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(ui::IsNumericEntry(text), c.numeric);
    EXPECT_EQ(ui::IsNonNegativeEntry(text), c.nonNegative);
  }
}

TEST_F(EntryTests, EnglishLocale) {
  ExpectEntries({
      {"", false, false},  // emptying it again changes nothing
      {".", true, true},      {"-", true, true},       {"-5", true, false},
      {"0", true, true},      {"12a", false, false},   {"1e5", true, true},
      {"1e", true, true},  // an exponent still being typed
      {"1e-", true, true},    {"2.5E+", true, true},   {"1E", true, true},
      {"-1e", true, false},   {"-1e-", true, false},   {"1e+-", false, false},
      {"1ee", false, false},  {"1e5x", false, false},  {"e5", false, false},
      {"e", false, false},    {".e", false, false},    {"1e ", false, false},
      {"1e30", true, true},   {"-.", false, false},    {" 5", true, true},
      {"1,5", false, false},                         // a group separator is refused
      {"+3", true, true},     {"1e39", true, true},  // a number, though beyond a 32-bit real
      {" -5", true, false},                          // the blank does not hide the sign
      {"-0", true, true},     {"-0.", true, true},     {"-1e-3", true, false},
      {"2.5E-3", true, true}, {"1,500", false, false}, {"1e400", false, false},
      {"inf", false, false},  {"nan", false, false},
  });
}

TEST_F(EntryTests, GermanLocaleReadsTheComma) {
  UseLocale(QLocale::German, QLocale::Germany);
  ExpectEntries({
      {"1,5", true, true},
      {"-1,5", true, false},
      {"-0,5", true, false},  // the leading number is read with the comma too
      {"1.5", false, false},
      {".", true, true},
      {",", false, false},
      {"1,5e", true, true},
      {"1,5e-3", true, true},
      {"1.000", false, false},  // no group separators
  });
}

// Swedish writes its exponent "×10^" and its minus sign U+2212; the boxes keep "e"/"E"
// and take either minus, so every text the editors show passes.
TEST_F(EntryTests, SwedishLocaleTakesTheSameExponent) {
  UseLocale(QLocale::Swedish, QLocale::Sweden);
  ExpectEntries({
      {"5e-05", true, true},
      {"1,5e+07", true, true},
      {"1,234568e+07", true, true},
      {"2,5E3", true, true},
      {"1e", true, true},
      {"-1e-05", true, false},
      {"\u22121,5", true, false},
      {"1.5", false, false},
      {"1\u00d710^5", false, false},
  });
  EXPECT_EQ(ui::EntryNumber("5e-05"), 5e-05);
  EXPECT_EQ(ui::EntryNumber("1,5e+07"), 1.5e7);
  EXPECT_EQ(ui::EntryNumber(QString::fromUtf8("\u22122,5")), -2.5);
  EXPECT_EQ(ui::EntryNumber("1e"), std::nullopt);
}

TEST_F(EntryTests, EntryNumberFollowsTheLocale) {
  EXPECT_EQ(ui::EntryNumber("2.5"), 2.5);
  EXPECT_EQ(ui::EntryNumber("-1e3"), -1000.0);
  EXPECT_EQ(ui::EntryNumber("."), std::nullopt);
  EXPECT_EQ(ui::EntryNumber("-"), std::nullopt);
  EXPECT_EQ(ui::EntryNumber("1e30"), 1e30);
  EXPECT_EQ(ui::EntryNumber("1e-"), std::nullopt);  // passes the test, but is no number yet
  EXPECT_EQ(ui::EntryNumber("1e-400"), 0.0);
  EXPECT_EQ(ui::EntryNumber("1e400"), std::nullopt);
  UseLocale(QLocale::German, QLocale::Germany);
  EXPECT_EQ(ui::EntryNumber("2,5"), 2.5);
  EXPECT_EQ(ui::EntryNumber("2.5"), std::nullopt);
}

// A number a window writes into a box reads back as itself in the box's own syntax.
TEST_F(EntryTests, ABoxNumberTextIsReadBackAsItsNumber) {
  struct Case {
    const char* plain;
    double value;
    const char* english;
    const char* german;
  };
  const std::vector<Case> cases = {
      {"0.2", 0.2, "0.2", "0,2"},
      {"2.0", 2.0, "2.0", "2,0"},
      {"12", 12, "12", "12"},
      {"-1.5e-07", -1.5e-07, "-1.5e-07", "-1,5e-07"},
      {"3.4028235E+38", 3.4028235e38, "3.4028235E+38", "3,4028235E+38"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plain);
    UseLocale(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(ui::BoxNumberText(c.plain).toStdString(), c.english);
    EXPECT_EQ(ui::EntryNumber(ui::BoxNumberText(c.plain)), c.value);
    UseLocale(QLocale::German, QLocale::Germany);
    EXPECT_EQ(ui::BoxNumberText(c.plain).toStdString(), c.german);
    EXPECT_EQ(ui::EntryNumber(ui::BoxNumberText(c.plain)), c.value);
    UseLocale(QLocale::Swedish, QLocale::Sweden);  // its own minus sign, which the boxes also take
    EXPECT_EQ(ui::EntryNumber(ui::BoxNumberText(c.plain)), c.value);
  }
}

TEST_F(EntryTests, LeadingNumberReadsThePrefix) {
  struct Case {
    const char* text;
    double value;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<Case> cases = {
      {"", 0},        {"abc", 0},  {"-", 0},       {".", 0},           {"-.", 0},     {"12a", 12},  {"-5", -5},
      {"+3", 3},      {".5", 0.5}, {"1.", 1},      {" -2.5e2x", -250}, {"2E3", 2000}, {"1e", 1},    {"1e+", 1},
      {"1.2.3", 1.2}, {"1,5", 1},  {"1e400", inf}, {"-1e400", -inf},   {"1e-400", 0}, {"0012", 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::LeadingNumber(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
  }
  UseLocale(QLocale::German, QLocale::Germany);
  EXPECT_EQ(ui::LeadingNumber("-0,5"), -0.5);
  EXPECT_EQ(ui::LeadingNumber("2.5"), 2.0);
}

// Which texts that pass a box's entry test its field refuses as out of range; texts that
// are no number are left to the entry test and the store.
TEST_F(EntryTests, TextsOutsideTheirFieldsRange) {
  using casemodel::FieldKind;
  struct Case {
    const char* text;
    bool real, nonNegativeReal, integer, nonNegativeInteger;  // fits
  };
  const std::vector<Case> cases = {
      {"1e38", true, true, false, false},
      {"3.4028235E+38", true, true, false, false},
      {"3.4028236e38", false, false, false, false},
      {"1e39", false, false, false, false},
      {"-1e39", false, false, false, false},
      {"1.7e308", false, false, false, false},
      {"  2e200 ", false, false, false, false},
      {"40000", true, true, false, false},
      {"32767", true, true, true, true},
      {"32767.5", true, true, false, false},
      {"-32768", true, false, true, false},
      {"-40000", true, false, false, false},
      {"1e-60", true, true, true, true},
      {"1e400", true, true, true, true},  // no number: the entry test empties it
      {"1e", true, true, true, true},     // unfinished: held by the filter as it is
      {"12a", true, true, true, true},
      {"", true, true, true, true},
      {".", true, true, true, true},
      {"-", true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(ui::EntryFits(text, FieldKind::Real), c.real);
    EXPECT_EQ(ui::EntryFits(text, FieldKind::NonNegativeReal), c.nonNegativeReal);
    EXPECT_EQ(ui::EntryFits(text, FieldKind::Integer), c.integer);
    EXPECT_EQ(ui::EntryFits(text, FieldKind::NonNegativeInteger), c.nonNegativeInteger);
  }
  UseLocale(QLocale::German, QLocale::Germany);
  EXPECT_FALSE(ui::EntryFits("3,5e38", FieldKind::Real));
  EXPECT_TRUE(ui::EntryFits("3,4e38", FieldKind::Real));
  EXPECT_TRUE(ui::EntryFits("3.5e38", FieldKind::Real));  // no number in this locale
}

}  // namespace
