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
  void UseLocale(QLocale::Language language, QLocale::Country country) { QLocale::setDefault(QLocale(language, country)); }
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
      {".", true, true},
      {"-", true, true},
      {"-5", true, false},
      {"0", true, true},
      {"12a", false, false},
      {"1e5", true, true},
      {"1e", false, false},
      {"-.", false, false},
      {" 5", true, true},
      {"1,5", false, false},  // a group separator is refused
      {"+3", true, true},
      {"1e39", true, true},   // a number, though beyond a 32-bit real
      {" -5", true, false},   // the blank does not hide the sign
      {"-0", true, true},
      {"-0.", true, true},
      {"-1e-3", true, false},
      {"2.5E-3", true, true},
      {"1,500", false, false},
      {"1e400", false, false},
      {"inf", false, false},
      {"nan", false, false},
  });
}

TEST_F(EntryTests, GermanLocaleReadsTheCommaButTheLeadingNumberThePoint) {
  UseLocale(QLocale::German, QLocale::Germany);
  ExpectEntries({
      {"1,5", true, true},
      {"-1,5", true, false},
      {"-0,5", true, true},  // the leading number, read with ".", is -0
      {"1.5", false, false},
      {".", true, true},
      {",", false, false},
  });
}

TEST_F(EntryTests, EntryNumberFollowsTheLocale) {
  EXPECT_EQ(ui::EntryNumber("2.5"), 2.5);
  EXPECT_EQ(ui::EntryNumber("-1e3"), -1000.0);
  EXPECT_EQ(ui::EntryNumber("."), std::nullopt);
  EXPECT_EQ(ui::EntryNumber("-"), std::nullopt);
  UseLocale(QLocale::German, QLocale::Germany);
  EXPECT_EQ(ui::EntryNumber("2,5"), 2.5);
  EXPECT_EQ(ui::EntryNumber("2.5"), std::nullopt);
}

TEST(LeadingNumber, ReadsThePrefixWithAPoint) {
  struct Case {
    const char* text;
    double value;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<Case> cases = {
      {"", 0},          {"abc", 0},       {"-", 0},          {".", 0},        {"-.", 0},
      {"12a", 12},      {"-5", -5},       {"+3", 3},         {".5", 0.5},     {"1.", 1},
      {" -2.5e2x", -250}, {"2E3", 2000},  {"1e", 1},         {"1e+", 1},      {"1.2.3", 1.2},
      {"1,5", 1},       {"1e400", inf},   {"-1e400", -inf},  {"1e-400", 0},   {"0012", 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::LeadingNumber(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
  }
}

}  // namespace
