/*
 * Tests the model-option functions, which share the case's modelOptions and the working copy
 * run.optionEdits. BuildOptionChoices numbers each code of one option, marks the dictionary
 * default with " *" and appends any code the list lacks. LoadOptionEdits copies the case codes
 * into the working copy, and ChooseOption and DefaultOptionEdits change only that copy.
 * StoreOptionEdits writes the copy back, clears resultsValid and sends one "form update" event.
 * Each test starts from chain.lvc with results marked valid and no host events.
 */
#include "editors/models.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing_fixture.h"
#include "test_program.h"

namespace {

using casemodel::Int;
using editors::OptionChoices;

class ModelsTest : public ::testing::Test {
 protected:
  ModelsTest() {
    listingtest::ReadFixtureCase(*program, "chain.lvc");
    program->resultsValid = 1;
    // Cleared after reading, so each event list holds only what the test itself caused.
    program.host.Clear();
  }

  // Indexed by option number; the tests use options 1 to 12.
  std::array<Int, casemodel::MaxOptions + 1>& options() { return program->caseData.modelOptions; }
  std::array<Int, 101>& edits() { return program->run.optionEdits; }

  testsupport::TestProgram program;
};

TEST_F(ModelsTest, EntriesNumberEveryCodeAndMarkTheDefault) {
  const OptionChoices choices = editors::BuildOptionChoices(*program, casemodel::OutputDestinationOption);
  // The default code carries " *", and codes runs parallel to entries, so position 2 gives code 2.
  EXPECT_EQ(choices.entries, (std::vector<std::string>{"00 TEXT WINDOW", "01 NOTEPAD", "02 WORKBOOK *"}));
  EXPECT_EQ(choices.codes, (std::vector<int>{0, 1, 2}));

  const OptionChoices phosphorus = editors::BuildOptionChoices(*program, casemodel::PhosphorusOption);
  ASSERT_EQ(phosphorus.entries.size(), 10u);
  EXPECT_EQ(phosphorus.entries[1], "01 2ND ORDER, AVAIL P *");
  // Codes here start at 0, so the entry index equals the code.
  EXPECT_EQ(phosphorus.entries[9], "09 1ST ORDER, LOAD EXP .549");
}

TEST_F(ModelsTest, ChoicesWaitInTheWorkingCopyUntilOk) {
  editors::LoadOptionEdits(*program);
  // After loading, each of the 12 working codes equals the case's code.
  for (int o = 1; o <= 12; ++o) EXPECT_EQ(edits()[o], options()[o]) << o;

  const auto before = options();
  const OptionChoices choices = editors::BuildOptionChoices(*program, casemodel::OutputDestinationOption);
  editors::ChooseOption(*program, casemodel::OutputDestinationOption, choices, 0);
  editors::ChooseOption(*program, casemodel::DispersionOption,
                        editors::BuildOptionChoices(*program, casemodel::DispersionOption), 3);
  // Choosing changes only the working copy: the case and the host events stay untouched until
  // Store.
  EXPECT_EQ(options(), before);
  EXPECT_TRUE(program.host.events.empty());

  editors::StoreOptionEdits(*program);
  EXPECT_EQ(options()[casemodel::OutputDestinationOption], 0);
  EXPECT_EQ(options()[casemodel::DispersionOption], 3);
  EXPECT_EQ(program->resultsValid, 0);
  EXPECT_EQ(program.host.events, std::vector<std::string>{"form update"});
}

TEST_F(ModelsTest, UndoBringsBackTheCaseCodesOfEveryList) {
  editors::LoadOptionEdits(*program);
  for (int o = 1; o <= 12; ++o) edits()[o] = 0;
  // Reloading works as an undo: the zeros written into the working copy are replaced by the case
  // codes.
  editors::LoadOptionEdits(*program);
  for (int o = 1; o <= 12; ++o) EXPECT_EQ(edits()[o], options()[o]) << o;
}

TEST_F(ModelsTest, DefaultsAreTheStartUpCaseChoices) {
  // Start-up makes the options of its case the defaults.
  for (int o = 1; o <= 12; ++o) program->dictionary.optionDefaults[o] = options()[o];
  options()[casemodel::PhosphorusOption] = 5;
  options()[casemodel::ErrorAnalysisOption] = 0;

  const OptionChoices choices = editors::BuildOptionChoices(*program, casemodel::ErrorAnalysisOption);
  // The default is marked no matter what the case holds: ErrorAnalysis is 0 in the case, but entry
  // 1 carries the star.
  EXPECT_EQ(choices.entries[0], "00 NOT COMPUTED");
  EXPECT_EQ(choices.entries[1], "01 MODEL & DATA *");

  editors::LoadOptionEdits(*program);
  editors::DefaultOptionEdits(*program);
  for (int o = 1; o <= 12; ++o) EXPECT_EQ(edits()[o], program->dictionary.optionDefaults[o]) << o;
  EXPECT_EQ(options()[casemodel::PhosphorusOption], 5) << "Defaults reach the case only with OK";
  editors::StoreOptionEdits(*program);
  // Storing after DefaultOptionEdits puts the start-up codes back: Phosphorus goes from 5 to 1.
  EXPECT_EQ(options()[casemodel::PhosphorusOption], 1);
  EXPECT_EQ(options()[casemodel::ErrorAnalysisOption], 1);
}

TEST_F(ModelsTest, ACodeTheListLacksIsShownAndKept) {
  // Describes how one code that is missing from the 0..2 list is handled. Example: "both unknown"
  // appends 05 and then the starred 09, so the case code 5 sits at position 3 and the last code is
  // 9.
  struct Case {
    const char* name;
    int caseCode;
    int defaultCode;
    std::vector<std::string> extraEntries;
    int casePosition;
    int lastCode;  // the code of the list's last entry
  };
  const std::vector<Case> cases = {
      {"case code past the choices", 7, 1, {"07 (not a choice of this option)"}, 3, 7},
      {"negative case code", -1, 1, {"-1 (not a choice of this option)"}, 3, -1},
      {"unknown default", 1, 9, {"09 (not a choice of this option) *"}, 1, 9},
      {"both unknown", 5, 9, {"05 (not a choice of this option)", "09 (not a choice of this option) *"}, 3, 9},
      {"the same unknown code", 9, 9, {"09 (not a choice of this option) *"}, 3, 9},
  };
  const int option = casemodel::NitrogenCalibrationOption;  // codes 0..2
  for (const Case& c : cases) {
    options()[option] = static_cast<Int>(c.caseCode);
    program->dictionary.optionDefaults[option] = static_cast<Int>(c.defaultCode);
    const OptionChoices choices = editors::BuildOptionChoices(*program, option);
    // Three listed codes plus one entry per distinct unknown code; the same code 9 used for both
    // case and default appears only once.
    ASSERT_EQ(choices.entries.size(), 3 + c.extraEntries.size()) << c.name;
    EXPECT_EQ(std::vector<std::string>(choices.entries.begin() + 3, choices.entries.end()), c.extraEntries) << c.name;

    editors::LoadOptionEdits(*program);
    // PositionOf maps a code to its entry index, so the case code must be found among the entries.
    EXPECT_EQ(choices.PositionOf(edits()[option]), c.casePosition) << c.name << ": the case's code is shown";
    editors::StoreOptionEdits(*program);
    EXPECT_EQ(options()[option], c.caseCode) << c.name << ": OK keeps it";

    editors::DefaultOptionEdits(*program);
    // The default code, even an unknown one, must have an entry of its own.
    EXPECT_GE(choices.PositionOf(edits()[option]), 0) << c.name << ": the default is shown";
    editors::StoreOptionEdits(*program);
    EXPECT_EQ(options()[option], c.defaultCode) << c.name;

    options()[option] = static_cast<Int>(c.caseCode);
    editors::LoadOptionEdits(*program);
    // Choosing entry 0 first moves the working code away, so the last choice really has to set it
    // back.
    editors::ChooseOption(*program, option, choices, 0);
    const int last = static_cast<int>(choices.entries.size()) - 1;
    editors::ChooseOption(*program, option, choices, last);
    EXPECT_EQ(edits()[option], c.lastCode) << c.name << ": choosing the entry gives its code back";
    // Position -1, as from a list with nothing selected, leaves the working code as it was.
    editors::ChooseOption(*program, option, choices, -1);
    EXPECT_EQ(edits()[option], c.lastCode) << c.name << ": no entry changes nothing";
  }
}

TEST_F(ModelsTest, TheListsFollowTheSmallerOfTheDictionaryAndTheLists) {
  program->dictionary.Noptions = 10;
  // OptionCount gives the smaller of Noptions and 12: 10 here, and 12 when Noptions is 30 at the
  // end of the test.
  EXPECT_EQ(editors::OptionCount(program->dictionary), 10);
  EXPECT_TRUE(editors::BuildOptionChoices(*program, 11).entries.empty());
  EXPECT_TRUE(editors::BuildOptionChoices(*program, 12).entries.empty());

  const auto before = options();
  editors::LoadOptionEdits(*program);
  edits()[11] = 1;
  edits()[12] = 0;
  // Options past OptionCount have empty lists, and Store leaves their case codes unchanged.
  editors::StoreOptionEdits(*program);
  EXPECT_EQ(options()[11], before[11]);
  EXPECT_EQ(options()[12], before[12]);

  // A choice count beyond the texts the dictionary holds offers only those.
  program->dictionary.choiceCount[1] = 40;
  // 40 choices are asked for, but only the 12 texts held for option 1 become entries.
  EXPECT_EQ(editors::BuildOptionChoices(*program, 1).entries.size(), 12u);
  program->dictionary.Noptions = 30;
  EXPECT_EQ(editors::OptionCount(program->dictionary), 12);
}

}  // namespace
