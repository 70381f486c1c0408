/*
 * Tests the shared editor helpers. It covers how reals become box text and back, and how any box
 * text becomes a finite real or a 16-bit integer without throwing. It also covers how records and
 * segment choices are labelled, how a list position outside its entries falls back, and that the
 * network listing reaches the text window. Most tests run a table of cases, with the case text as
 * the failure message.
 */
#include "editors/editor_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "listing_fixture.h"

namespace {

using editors::Int;
using editors::Real;

// This is the float maximum, expected when typed text overflows a 32-bit real.
constexpr Real Largest = std::numeric_limits<Real>::max();

TEST(EditorKit, ShowsRealsWithAtMostSevenDigits) {
  struct Case {
    Real value;
    const char* text;
  };
  // A value that needs more than seven significant digits switches to the shortest form at seven
  // digits. So 12345678 becomes 1.234568e+07, and 0.123456789 rounds to 0.1234568.
  const std::vector<Case> cases = {
      {0, "0"},
      {0.1f, "0.1"},
      {-2.5f, "-2.5"},
      {1234567, "1234567"},
      {12345678, "1.234568e+07"},
      {0.123456789f, "0.1234568"},
      {1e-5f, "1e-05"},
      {Largest, "3.402823e+38"},
  };
  for (const Case& c : cases) EXPECT_EQ(editors::ShowReal(c.value), c.text) << c.text;
  // The comma locale reads text the plain way but shows a comma as the decimal mark. For example,
  // 6.7604 at one decimal becomes "6,8".
  const editors::BoxLocale comma{editors::PlainBoxLocale().read, ","};
  EXPECT_EQ(editors::ShowReal(2.5f, comma), "2,5");
  EXPECT_EQ(editors::ShowFixed(6.7604, 1, comma), "6,8");
  EXPECT_EQ(editors::ShowFixed(0.08, 2), "0.08");
  // A value that rounds to zero loses its sign, giving "0.00" and not "-0.00".
  EXPECT_EQ(editors::ShowFixed(-0.001, 2), "0.00");
}

TEST(EditorKit, StoresEveryBoxTextWithoutThrowing) {
  struct Case {
    const char* text;
    Real real;
    Int integer;
  };
  // Text that is not a number stores 0. Integers round halves away from zero and clamp to
  // -32768..32767, so "1e5" gives 32767 and "-40000" gives -32768. Overflowing reals clamp to
  // ±Largest, and underflow stores 0.
  const std::vector<Case> cases = {
      {"", 0, 0},
      {".", 0, 0},
      {"-", 0, 0},
      {"-.", 0, 0},
      {"12a", 0, 0},
      {"1e", 0, 0},
      {"2.5", 2.5f, 3},  // halves round away from 0
      {"-2.5", -2.5f, -3},
      {"2.4", 2.4f, 2},
      {" 5", 5, 5},
      {"+3", 3, 3},
      {"1e5", 1e5f, 32767},  // beyond 16 bits: clamped
      {"-40000", -40000, -32768},
      {"1e39", Largest, 32767},  // passes the entry test, but beyond a 32-bit real
      {"-1e39", -Largest, -32768},
      {"1e-50", 0, 0},
      {"-0", 0, 0},
      {"inf", 0, 0},
      {"nan", 0, 0},
      {"1,5", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    const Real real = editors::StoreReal(c.text);
    EXPECT_TRUE(std::isfinite(real));
    EXPECT_EQ(real, c.real);
    EXPECT_EQ(editors::StoreInteger(c.text), c.integer);
  }
  // The signbit check matters because EXPECT_EQ treats -0 and 0 as equal.
  EXPECT_FALSE(std::signbit(editors::StoreReal("-0")));  // shown again as "0", not "-0"
}

TEST(EditorKit, AShownValueStoresBackUnchanged) {
  // For each of these values, seven shown digits are enough to read back the exact same float.
  for (Real value : {0.0f, 0.1f, 0.12f, 2.5f, 1500.0f, 1e-5f, 3.25e9f, 123456.7f}) {
    EXPECT_EQ(editors::StoreReal(editors::ShowReal(value)), value) << value;
  }
}

TEST(EditorKit, LeadingNumberAndBoxNumber) {
  struct Case {
    const char* text;
    double leading;
    double box;
  };
  // Reading takes the longest numeric prefix and stops at the first character it can't use. So "
  // -2.5e2x" gives -250, "1e" stops before the e and gives 1, and the plain locale stops "1,5" at
  // the comma.
  const std::vector<Case> cases = {
      {"", 0, 0},   {".", 0, 0},   {"-", 0, 0},       {"12a", 12, 12}, {" -2.5e2x", -250, -250},
      {"1e", 1, 1}, {"1,5", 1, 1}, {"3.5", 3.5, 3.5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(editors::LeadingNumber(c.text), c.leading) << c.text;
    EXPECT_EQ(editors::BoxNumber(c.text), c.box) << c.text;
  }
  // A locale that reads the comma takes the whole number of the box.
  const editors::BoxLocale comma{[](const std::string& text) -> std::optional<double> {
                                   if (text == "1,5") return 1.5;
                                   return std::nullopt;
                                 },
                                 ","};
  EXPECT_EQ(editors::BoxNumber("1,5", comma), 1.5);
}

TEST(EditorKit, RecordEntriesAndSegmentChoices) {
  // Numbers below 10 are padded to two digits, and 100 keeps all three. SegmentChoices puts the
  // given label first, then each segment in number order.
  EXPECT_EQ(editors::RecordEntry(7, "Upper Pool"), "07 Upper Pool");
  EXPECT_EQ(editors::RecordEntry(100, "Mill Creek"), "100 Mill Creek");
  EXPECT_EQ(editors::RecordEntry(1, ""), "01 ");
  editortest::EditorProgram p;
  editortest::BuildChainCase(*p);
  const std::vector<std::string> choices = {"Out of Reservoir", "01 Upper Arm", "02 Mid Basin", "03 Dam Basin"};
  EXPECT_EQ(editors::SegmentChoices(p->caseData, "Out of Reservoir"), choices);
}

TEST(EditorKit, AListOutsideItsEntriesKeepsTheStoredValue) {
  // With four entries, positions 0 and 2 stay as they are. Positions -1 and 4 fall outside 0..3,
  // so they give the third argument, 1.
  EXPECT_EQ(editors::ChosenPosition(2, 4, 1), 2);
  EXPECT_EQ(editors::ChosenPosition(0, 4, 1), 0);
  EXPECT_EQ(editors::ChosenPosition(-1, 4, 1), 1);
  EXPECT_EQ(editors::ChosenPosition(4, 4, 1), 1);
}

TEST(EditorKit, NetworkListingMakesItsTopicCurrentAndDelivers) {
  editortest::EditorProgram p;
  listingtest::LinkInstalledTemplate(*p);
  editortest::BuildChainCase(*p);
  p->caseData.modelOptions[casemodel::OutputDestinationOption] = casemodel::TextWindow;
  // The host is cleared first so that exactly one text is expected from the delivery. The help
  // topic becomes 315.
  p.tp.host.Clear();
  editors::DeliverNetworkListing(*p);
  EXPECT_EQ(p->run.helpTopic, 315);
  ASSERT_EQ(p.tp.host.texts.size(), 1u);
  EXPECT_NE(p.tp.host.texts[0].find("Mid Basin"), std::string::npos);
  EXPECT_NE(p.tp.host.texts[0].find("Side Cut"), std::string::npos);
}

}  // namespace
