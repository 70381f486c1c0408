/*
 * Tests ReadKeySheet, which fills tp->dictionary from the sheet named key or throws KeySheetError.
 * Each test builds a KeyProgram, lays a KeyContent out on its key sheet with WriteKeySheet, then
 * reads the sheet and checks the dictionary or the exception. The layout must match what the
 * reader expects: each table sits below one of the cells named tolerance, nDiagnostics, Noptions
 * and ncoef. ReadFails wraps the write and read for the limit cases. The last test reads the
 * installed template instead and compares it with the test dictionary.
 */
#include "workbook/key_sheet.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "test_dictionary.h"
#include "test_program.h"
#include "workbook/link.h"

using namespace workbook;
using testsupport::TestProgram;

namespace {

// What a key sheet holds, laid out by KeySheet below as the reader expects it.
struct KeyContent {
  // One row of the variable table. code is the index under which the reader files the row's name
  // and statistics, as the first test shows by writing code 2 twice.
  struct Variable {
    int code;
    std::string name;
    double geometricMean = 0, logSd = 0, modelErrorCv = 0;
  };
  // One option block: its choices are listed in order below the name, and marked picks which of
  // them get a 1 in the column beside.
  struct Option {
    std::string name;
    std::vector<std::string> choices;
    std::vector<int> marked;  // choices (from 0) marked as default
  };
  std::vector<Variable> variables;
  std::vector<Option> options;
  std::vector<std::string> coefficients;
  std::optional<int> variableCount, optionCount, coefficientCount;  // none: the list's size
};

// Two variables with codes 2 and 4, so codes need not run 1, 2, and so on. Two options with 3 and
// 2 choices, the first marked at choice 1. Two coefficients. Tests copy this content and alter it.
KeyContent Ordinary() {
  KeyContent c;
  c.variables = {{2, "TOTAL P", 40, 1.5, 0.4}, {4, "CHL-A", 9, 1.3, 0.3}};
  c.options = {{"CONSERVATIVE", {"OFF", "ON", "ALSO"}, {1}}, {"PHOSPHORUS", {"A", "B"}, {}}};
  c.coefficients = {"Dispersion", "Total P"};
  return c;
}

// Writes the content in columns B.. so that column offsets count from B.
void WriteKeySheet(sheets::Worksheet& key, const KeyContent& c) {
  // A count that is set wins over the list's size, so a test can write a count such as -2 that
  // matches no rows.
  auto count = [](std::optional<int> given, size_t size) { return given.value_or(static_cast<int>(size)); };
  // Each count or value cell is also given a workbook name, and the read fails when one of these
  // names is missing, as MissingSheetOrNameFails shows for ncoef.
  key.Range("B2").SetValue(0.00001);
  key.Parent()->AddName("tolerance", key.Range("B2"));

  key.Range("B4").SetValue(count(c.variableCount, c.variables.size()));
  key.Parent()->AddName("nDiagnostics", key.Range("B4"));
  for (size_t i = 0; i < c.variables.size(); ++i) {
    // Variable i sits i + 2 rows below the count, so rows run B6, B7 and on. Columns counted from
    // B: code at 0, name at 3 (E), geometric mean F, log SD G, model error CV H.
    auto row = key.Range("B4").Offset(static_cast<int>(i) + 2, 0);
    const auto& v = c.variables[i];
    row.SetValue(v.code);
    row.Offset(0, 3).SetValue(v.name);
    row.Offset(0, 4).SetValue(v.geometricMean);
    row.Offset(0, 5).SetValue(v.logSd);
    row.Offset(0, 6).SetValue(v.modelErrorCv);
  }

  // Option blocks start two rows below Noptions, at B42. Each block has its choice count in B and
  // its name in C on its first row, its choices in C on the rows below, and a 1 in D beside each
  // marked choice.
  auto options = key.Range("B40");
  options.SetValue(count(c.optionCount, c.options.size()));
  key.Parent()->AddName("Noptions", options);
  int r = 2;
  for (const auto& o : c.options) {
    options.Offset(r, 0).SetValue(static_cast<int>(o.choices.size()));
    options.Offset(r, 1).SetValue(o.name);
    for (size_t j = 0; j < o.choices.size(); ++j) {
      options.Offset(r + 1 + static_cast<int>(j), 1).SetValue(o.choices[j]);
      // A mark outside 0..choices-1 matches no j and is dropped; with {0, 1} both choice rows get
      // a 1.
      for (int m : o.marked) {
        if (m == static_cast<int>(j)) options.Offset(r + 1 + m, 2).SetValue(1);
      }
    }
    // The next block starts after the choices plus two rows. With 3 choices, r goes from 2 to 7,
    // which is why PHOSPHORUS lands at Noptions offset 7. An option with no choices still takes
    // two rows.
    r += static_cast<int>(o.choices.size()) + 2;
  }

  // Coefficient i sits i + 2 rows below H4, with its name in I, mean 1 + i in J (so coefficient 2
  // has mean 2) and CV 0.25 in K.
  auto coefficients = key.Range("H4");
  coefficients.SetValue(count(c.coefficientCount, c.coefficients.size()));
  key.Parent()->AddName("ncoef", coefficients);
  for (size_t i = 0; i < c.coefficients.size(); ++i) {
    auto row = coefficients.Offset(static_cast<int>(i) + 2, 0);
    row.Offset(0, 1).SetValue(c.coefficients[i]);
    row.Offset(0, 2).SetValue(1.0 + static_cast<double>(i));
    row.Offset(0, 3).SetValue(0.25);
  }
}

// A program with an Excel link and a fresh workbook passed to UseTemplate. Its sheet 1 is named
// key, the name ReadKeySheet looks for: renamed to keys, the read fails.
struct KeyProgram {
  TestProgram tp;
  std::shared_ptr<sheets::Worksheet> key;
  KeyProgram() {
    CreateExcel(*tp);
    auto book = Link(*tp).EXCEL()->AddWorkbook();
    UseTemplate(*tp, book);
    key = book->Sheet(1);
    key->SetName("key");
  }
};

// True only when the read throws KeySheetError and the tolerance, set to 7 just before, is still
// 7. A read that succeeds gives false, and any other exception passes through.
bool ReadFails(const KeyContent& content) {
  KeyProgram p;
  WriteKeySheet(*p.key, content);
  p.tp->dictionary.tolerance = 7;
  try {
    ReadKeySheet(*p.tp);
  } catch (const KeySheetError&) {
    // A failed read leaves the dictionary as it was.
    return p.tp->dictionary.tolerance == 7;
  }
  return false;
}

}  // namespace

// A second row with code 2 overwrites that code's name and statistics, yet Nvars and nDiagnostics
// count all 3 rows and variableOrder keeps each row's code. An option with no choices reads as
// count 0, and the option after it is still found. The error flag, set to 1 beforehand, is cleared
// by the successful read.
TEST(ReadKeySheet, ReadsTheTablesBelowTheirNamedCells) {
  KeyProgram p;
  KeyContent c = Ordinary();
  c.variables.push_back({2, "TOTAL P AGAIN", 41, 1.6, 0.5});  // a later row wins
  c.options[1].marked = {0, 1};                               // the last marked wins
  c.options.push_back({"EMPTY", {}, {}});
  c.options.push_back({"AFTER EMPTY", {"X"}, {}});
  WriteKeySheet(*p.key, c);
  p.tp->log.errorFlag = 1;
  ReadKeySheet(*p.tp);
  const auto& d = p.tp->dictionary;
  EXPECT_EQ(p.tp->log.errorFlag, 0);
  EXPECT_FLOAT_EQ(d.tolerance, 0.00001f);
  EXPECT_EQ(d.Nvars, 3);
  EXPECT_EQ(d.nDiagnostics, 3);
  EXPECT_EQ(d.variableOrder[1], 2);
  EXPECT_EQ(d.variableOrder[2], 4);
  EXPECT_EQ(d.variableOrder[3], 2);
  EXPECT_EQ(d.variableNames[2], "TOTAL P AGAIN");
  EXPECT_FLOAT_EQ(d.variableStats[2].geometricMean, 41);
  EXPECT_FLOAT_EQ(d.variableStats[4].modelErrorCv, 0.3f);
  ASSERT_EQ(d.Noptions, 4);
  EXPECT_EQ(d.choiceCount[1], 3);
  // optionTexts[i][0] holds the option's name and [j] its j-th choice counted from 1, so [1][3] is
  // ALSO.
  EXPECT_EQ(d.optionTexts[1][0], "CONSERVATIVE");
  EXPECT_EQ(d.optionTexts[1][3], "ALSO");
  // Marking choice 1 (counted from 0) gives default 1. For option 2, with choices 0 and 1 both
  // marked, the result is also 1.
  EXPECT_EQ(d.optionDefaults[1], 1);
  EXPECT_EQ(d.optionDefaults[2], 1);
  EXPECT_EQ(d.choiceCount[3], 0);
  EXPECT_EQ(d.optionTexts[4][0], "AFTER EMPTY");
  EXPECT_EQ(d.optionDefaults[4], 0);  // none marked
  EXPECT_EQ(d.ncoef, 2);
  EXPECT_EQ(d.coefficientNames[2], "Total P");
  EXPECT_FLOAT_EQ(d.coefficientDefaults[2].mean, 2);
  EXPECT_FLOAT_EQ(d.coefficientDefaults[2].cv, 0.25f);
}

TEST(ReadKeySheet, OptionTwoFollowsSevenRowsBelowWhenOptionOneHasThreeChoices) {
  KeyProgram p;
  WriteKeySheet(*p.key, Ordinary());
  EXPECT_EQ(p.key->Range("Noptions").Offset(7, 1).AsText(), "PHOSPHORUS");
  ReadKeySheet(*p.tp);
  EXPECT_EQ(p.tp->dictionary.optionTexts[2][0], "PHOSPHORUS");
  EXPECT_EQ(p.tp->dictionary.optionTexts[2][2], "B");
}

TEST(ReadKeySheet, LimitsOfTheDictionaryTables) {
  // Codes run 1..28 and repeat 1 after that, so 29 rows fail on their number alone. A nonzero code
  // adds one more row carrying that code.
  auto variables = [](int count, int code) {
    KeyContent c = Ordinary();
    c.variables.clear();
    for (int i = 1; i <= count; ++i) c.variables.push_back({i <= 28 ? i : 1, "V"});
    if (code != 0) c.variables.push_back({code, "CODE"});
    return c;
  };
  // count options of two choices each, the first one widened to the given number of choices.
  auto options = [](int count, int choices) {
    KeyContent c = Ordinary();
    c.options.assign(count, {"O", std::vector<std::string>(2, "C"), {}});
    c.options[0].choices.assign(choices, "C");
    return c;
  };
  auto coefficients = [](int count) {
    KeyContent c = Ordinary();
    c.coefficients.assign(count, "K");
    return c;
  };
  auto counted = [](KeyContent c, std::optional<int> optionCount, std::optional<int> coefficientCount) {
    c.optionCount = optionCount;
    c.coefficientCount = coefficientCount;
    return c;
  };
  struct Case {
    const char* what;
    KeyContent content;
    bool fails;
  };
  // The cases fix the limits: at most 28 variable rows with codes 1..28, 12 options, 12 choices
  // per option, 20 coefficients, and no negative count.
  const std::vector<Case> cases = {
      {"28 variable rows", variables(28, 0), false},
      {"29 variable rows", variables(29, 0), true},
      {"code 28", variables(1, 28), false},
      {"code 29", variables(1, 29), true},
      {"code -1", variables(1, -1), true},
      {"12 options, 12 choices", options(12, 12), false},
      {"13 options", options(13, 2), true},
      {"13 choices", options(1, 13), true},
      {"20 coefficients", coefficients(20), false},
      {"21 coefficients", coefficients(21), true},
      {"negative option count", counted(Ordinary(), -2, std::nullopt), true},
      {"negative coefficient count", counted(Ordinary(), std::nullopt, -3), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadFails(c.content), c.fails) << c.what;
  }
  // Counts written directly into their cells, beyond what the lists hold.
  struct Cell {
    const char* what;
    const char* name;
    int rowOffset;
    sheets::CellValue value;
  };
  // rowOffset 2 from Noptions is the first option's choice count; from nDiagnostics it is the
  // first variable's code.
  const std::vector<Cell> cells = {
      {"negative variable count", "nDiagnostics", 0, -1.0},
      {"negative choice count", "Noptions", 2, -1.0},
      {"count as text", "ncoef", 0, std::string("two")},
      {"code as text", "nDiagnostics", 2, std::string("x")},
  };
  for (const Cell& c : cells) {
    KeyProgram p;
    WriteKeySheet(*p.key, Ordinary());
    // Overwrites one cell that WriteKeySheet already filled, so only that one value is wrong.
    p.key->Range(c.name).Offset(c.rowOffset, 0).SetValue(c.value);
    EXPECT_THROW(ReadKeySheet(*p.tp), KeySheetError) << c.what;
  }
}

TEST(ReadKeySheet, MissingSheetOrNameFails) {
  {
    KeyProgram p;
    p.key->SetName("keys");
    EXPECT_THROW(ReadKeySheet(*p.tp), KeySheetError);
  }
  {
    KeyProgram p;
    WriteKeySheet(*p.key, Ordinary());
    p.key->Parent()->DeleteName("ncoef");
    EXPECT_THROW(ReadKeySheet(*p.tp), KeySheetError);
  }
  {
    // Without CreateExcel there is no link or template, and the read must still end in
    // KeySheetError.
    TestProgram tp;  // no template at all
    EXPECT_THROW(ReadKeySheet(*tp), KeySheetError);
  }
}

TEST(ReadKeySheet, TheInstalledTemplateHoldsTheDictionaryTheTestsUse) {
  TestProgram tp;
  // Points the program at the installed files so that LoadExcel opens the real template.
  tp->run.rootDirectory = std::string(LIMNOVA_PROGRAM_DIR) + "/";
  CreateExcel(*tp);
  LoadExcel(*tp);
  ASSERT_EQ(tp->log.errorFlag, 0);
  ReadKeySheet(*tp);
  casemodel::ModelDictionary expected;
  testsupport::LoadTestDictionary(expected);
  const auto& d = tp->dictionary;
  EXPECT_EQ(d.tolerance, expected.tolerance);
  EXPECT_EQ(d.Nvars, 28);
  EXPECT_EQ(d.variableOrder, expected.variableOrder);
  EXPECT_EQ(d.variableNames, expected.variableNames);
  // Statistics are compared from index 0 through MaxVariables, so unused entries must match too;
  // coefficients are compared from 1.
  for (int v = 0; v <= casemodel::MaxVariables; ++v) {
    EXPECT_EQ(d.variableStats[v].geometricMean, expected.variableStats[v].geometricMean) << v;
    EXPECT_EQ(d.variableStats[v].logSd, expected.variableStats[v].logSd) << v;
    EXPECT_EQ(d.variableStats[v].modelErrorCv, expected.variableStats[v].modelErrorCv) << v;
  }
  EXPECT_EQ(d.Noptions, 12);
  EXPECT_EQ(d.choiceCount, expected.choiceCount);
  EXPECT_EQ(d.optionTexts, expected.optionTexts);
  EXPECT_EQ(d.optionDefaults, expected.optionDefaults);
  EXPECT_EQ(d.ncoef, 17);
  EXPECT_EQ(d.coefficientNames, expected.coefficientNames);
  for (int c = 1; c <= casemodel::MaxCoefficients; ++c) {
    EXPECT_EQ(d.coefficientDefaults[c].mean, expected.coefficientDefaults[c].mean) << c;
    EXPECT_EQ(d.coefficientDefaults[c].cv, expected.coefficientDefaults[c].cv) << c;
  }
  // Codes 1..28 once each.
  std::vector<int> seen(29, 0);
  // seen is indexed by code; at() throws on a code outside 0..28 instead of writing past the end.
  for (int i = 1; i <= 28; ++i) ++seen.at(d.variableOrder[i]);
  for (int v = 1; v <= 28; ++v) EXPECT_EQ(seen[v], 1) << v;
}
