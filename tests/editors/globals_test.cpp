/*
 * Tests the global values editor. ShowGlobalValues turns the case's global inputs, atmospheric
 * loads, title and notes into 19 box texts, and StoreGlobalValues writes them back. GlobalsOk
 * first checks the notes, then stores, refuses a period at or below zero, asks the period question
 * when the period changed, and finally clears resultsValid. GlobalsTest reads a chain case, marks
 * its results valid and counts each period question. Other tests cover how note text splits into
 * ten lines, how a title loses its breaks, and how Undo and Cancel bring back the case captured by
 * LoadGlobalValues.
 */
#include "editors/globals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing_fixture.h"
#include "temporary_folder.h"
#include "test_program.h"

namespace {

using casemodel::CaseData;
using editors::BoxTexts;
using editors::EditorOutcome;

// Answers nothing and records what the editor said.
class RecordingPrompts final : public editors::EditorPrompts {
 public:
  std::vector<std::string> said;
  // Answering no means an unexpected question can't quietly accept; tests that expect silence
  // check that said is empty.
  bool Ask(const std::string& question) override {
    said.push_back("ask: " + question);
    return false;
  }
  void Refuse(const std::string& text) override { said.push_back("refuse: " + text); }
  void Tell(const std::string& text) override { said.push_back("tell: " + text); }
};

class GlobalsTest : public ::testing::Test {
 protected:
  // Results start valid so that each test can see whether OK clears them.
  GlobalsTest() {
    program->run.stateDirectory = folder.path() + "/";
    listingtest::ReadFixtureCase(*program, "chain.lvc");
    program->resultsValid = 1;
  }

  // A period question that counts its askings and answers with answer.
  std::function<bool()> Question(bool answer) {
    // The lambda captures this, so it must not outlive the test object.
    return [this, answer] {
      ++questions;
      return answer;
    };
  }

  CaseData& data() { return program->caseData; }

  testsupport::TemporaryFolder folder;
  testsupport::TestProgram program;
  RecordingPrompts prompts;
  int questions = 0;
};

TEST_F(GlobalsTest, EveryBoxShowsItsFieldAndStoresBackIntoIt) {
  // Distinct values tell a box that shows or stores the wrong field.
  struct Case {
    int box;
    casemodel::Real* field;
  };
  // Box 0 is the period mean, and boxes 1-6 are the means and CVs of global inputs 2-4. Boxes 7-16
  // are the atmospheric loads in the order 2, 4, 3, 5, 1. Box 17 is the title and box 18 the
  // notes; the period's CV has no box.
  const std::vector<Case> cases = {
      {0, &data().globalInputs[1].mean}, {1, &data().globalInputs[2].mean}, {2, &data().globalInputs[2].cv},
      {3, &data().globalInputs[3].mean}, {4, &data().globalInputs[3].cv},   {5, &data().globalInputs[4].mean},
      {6, &data().globalInputs[4].cv},   {7, &data().atmosLoads[2].mean},   {8, &data().atmosLoads[2].cv},
      {9, &data().atmosLoads[4].mean},   {10, &data().atmosLoads[4].cv},    {11, &data().atmosLoads[3].mean},
      {12, &data().atmosLoads[3].cv},    {13, &data().atmosLoads[5].mean},  {14, &data().atmosLoads[5].cv},
      {15, &data().atmosLoads[1].mean},  {16, &data().atmosLoads[1].cv},
  };
  // Each field gets 1.5 plus its box number, so box 7 holds 8.5.
  for (const Case& c : cases) *c.field = 1.5f + c.box;
  data().globalInputs[1].cv = 0.25f;
  data().title = "Lake title";

  const BoxTexts shown = editors::ShowGlobalValues(*program);
  ASSERT_EQ(shown.size(), 19u);
  for (const Case& c : cases) EXPECT_EQ(shown[c.box], editors::ShowReal(1.5f + c.box)) << "box " << c.box;
  EXPECT_EQ(shown[17], "Lake title");

  BoxTexts typed = shown;
  for (const Case& c : cases) typed[c.box] = std::to_string(100 + c.box);
  // Box 0 is typed as "100", which equals the period passed in, so the store asks no question.
  ASSERT_TRUE(editors::StoreGlobalValues(*program, typed, 100, Question(true)));
  for (const Case& c : cases) EXPECT_EQ(*c.field, 100.0f + c.box) << "box " << c.box;
  EXPECT_EQ(data().globalInputs[1].cv, 0.25f) << "the period's CV is not edited here";
  EXPECT_EQ(questions, 0);
}

TEST_F(GlobalsTest, ShowThenStoreWithoutChangeLeavesTheCaseAsItWas) {
  data().title = "Chain";
  data().notes = {};
  data().notes[1] = "first";
  data().notes[4] = "  fourth, after two empty lines  ";
  data().notes[10] = "tenth";
  const CaseData before = data();

  const BoxTexts shown = editors::ShowGlobalValues(*program);
  // The shown notes end every one of the ten lines with CR LF, empty lines included, and they keep
  // leading and trailing blanks.
  EXPECT_EQ(shown[18], "first\r\n\r\n\r\n  fourth, after two empty lines  \r\n\r\n\r\n\r\n\r\n\r\ntenth\r\n");
  // Passing the current period means a question would be a change; Question(false) would then fail
  // the store.
  ASSERT_TRUE(editors::StoreGlobalValues(*program, shown, data().globalInputs[1].mean, Question(false)));
  EXPECT_EQ(data(), before);
  EXPECT_EQ(questions, 0);
}

TEST(NoteLines, EveryLineEndIsABreakAndNoLineHoldsOne) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;  // lines 1.. that the text reaches; the rest are empty
  };
  // CR LF counts as one break, and a lone CR or LF each count as one. So "\n\r" is two breaks with
  // an empty line between them. Only the first ten lines are kept.
  const std::vector<Case> cases = {
      {"three lines CR LF", "one\r\ntwo\r\nthree", {"one", "two", "three"}},
      {"three lines LF", "one\ntwo\nthree\n", {"one", "two", "three"}},
      {"three lines lone CR", "one\rtwo\rthree\r", {"one", "two", "three"}},
      {"mixed ends, LF CR is two breaks", "a\r\nb\nc\rd\n\re", {"a", "b", "c", "d", "", "e"}},
      {"twelve lines keep the first ten",
       "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {"ten lines each ended, as the box gives them back",
       "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {"a break after line ten drops the rest",
       "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\r\nrest\r\nmore",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {"empty text", "", {}},
      {"only breaks", "\r\n\n\r", {}},
  };
  for (const Case& c : cases) {
    const auto lines = editors::SplitNoteLines(c.text);
    // Only the returned lines are checked, and any line beyond the expected ones must be empty.
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const std::string expected = n < c.lines.size() ? c.lines[n] : "";
      EXPECT_EQ(lines[n], expected) << c.name << ", line " << n + 1;
      EXPECT_EQ(lines[n].find_first_of("\r\n"), std::string::npos) << c.name << ", line " << n + 1;
    }
  }
}

// What OK does with the notes box's text: the ten lines the box shows each end with a
// break, so empty lines past the tenth are no text; any other character there is.
TEST_F(GlobalsTest, OkRefusesNotesThatRunPastTheTenthLineAndStoresNothing) {
  // This text has no break after line ten.
  const std::string tenLines = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10";
  struct Case {
    const char* name;
    std::string notes;
    bool kept;
  };
  // The notes are kept when only line breaks follow line ten. Any other character after line ten,
  // even a blank, refuses them.
  const std::vector<Case> cases = {
      {"ten lines", tenLines, true},
      {"ten lines each ended, as shown", tenLines + "\r\n", true},
      {"empty lines past the tenth", tenLines + "\r\n\n\r\n\r", true},
      {"three lines", "one\ntwo\nthree", true},
      {"twelve lines", tenLines + "\n11\n12", false},
      {"text typed on line 11 of the shown text", tenLines + "\r\ntyped", false},
      {"after empty lines past the tenth", tenLines + "\r\n\r\n\r\nlate", false},
      {"a blank on line 11", tenLines + "\n ", false},
  };
  const CaseData before = data();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(editors::NotesFitNoteLines(c.notes), c.kept);
    // Each case starts from the same case data with the results valid.
    data() = before;
    program->resultsValid = 1;
    BoxTexts boxes = editors::ShowGlobalValues(*program);
    boxes[0] = "2";  // a changed period: a refusal comes before its question
    boxes[1] = "7";
    boxes[18] = c.notes;
    prompts.said.clear();
    questions = 0;
    // The opening period is 1 and box 0 says 2, so the period changed. A refused case must still
    // refuse before any question and store nothing.
    const EditorOutcome outcome = editors::GlobalsOk(*program, boxes, 1.0f, Question(true), prompts);
    if (c.kept) {
      EXPECT_EQ(outcome, EditorOutcome::Accepted);
      EXPECT_TRUE(prompts.said.empty());
      EXPECT_EQ(data().notes[1], editors::SplitNoteLines(c.notes)[0]);
      EXPECT_EQ(data().globalInputs[2].mean, 7.0f);
      continue;
    }
    EXPECT_EQ(outcome, EditorOutcome::Stay);
    EXPECT_EQ(prompts.said, std::vector<std::string>{"refuse: Notes Hold 10 Lines: Shorten the Text to 10 Lines"});
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(data(), before) << "nothing stored, not even the period";
    EXPECT_EQ(program->resultsValid, 1);
  }
}

// Lines past the end of the stored text are emptied, not left as they were.
TEST_F(GlobalsTest, AStoredNotesTextReplacesEveryNoteLine) {
  for (int n = 1; n <= 10; ++n) data().notes[n] = "old " + std::to_string(n);
  BoxTexts boxes = editors::ShowGlobalValues(*program);
  boxes[18] = "alpha\nbeta\ngamma";
  ASSERT_TRUE(editors::StoreGlobalValues(*program, boxes, data().globalInputs[1].mean, Question(false)));
  EXPECT_EQ(data().notes[1], "alpha");
  EXPECT_EQ(data().notes[3], "gamma");
  for (int n = 4; n <= 10; ++n) EXPECT_EQ(data().notes[n], "") << "line " << n;
}

TEST_F(GlobalsTest, ATitleNeverKeepsALineBreak) {
  BoxTexts boxes = editors::ShowGlobalValues(*program);
  // Each break becomes one space, whether it is CR LF, LF or a lone CR.
  boxes[17] = "Upper\r\nMiddle\nLower\rEnd";
  ASSERT_TRUE(editors::StoreGlobalValues(*program, boxes, data().globalInputs[1].mean, Question(false)));
  EXPECT_EQ(data().title, "Upper Middle Lower End");
}

TEST_F(GlobalsTest, ANegativeStorageIncreaseIsStored) {
  BoxTexts boxes = editors::ShowGlobalValues(*program);
  // The storage box takes a negative value, and it is a number box, not a text box.
  boxes[editors::GlobalStorageBox] = "-0.75";
  ASSERT_TRUE(editors::StoreGlobalValues(*program, boxes, data().globalInputs[1].mean, Question(false)));
  EXPECT_EQ(data().globalInputs[casemodel::StorageGain].mean, -0.75f);
  EXPECT_FALSE(editors::IsGlobalTextBox(editors::GlobalStorageBox));
}

TEST_F(GlobalsTest, CancelAtThePeriodQuestionStoresThePeriodAndNothingElse) {
  const CaseData before = data();
  BoxTexts boxes = editors::ShowGlobalValues(*program);
  boxes[0] = "2";
  boxes[1] = "7";
  boxes[17] = "new title";
  boxes[18] = "new note";

  // Declining the question leaves only the period stored, keeps the results valid and stays in the
  // editor.
  EXPECT_EQ(editors::GlobalsOk(*program, boxes, 1.0f, Question(false), prompts), EditorOutcome::Stay);
  EXPECT_EQ(questions, 1);
  CaseData expected = before;
  expected.globalInputs[1].mean = 2;
  EXPECT_EQ(data(), expected);
  EXPECT_EQ(program->resultsValid, 1);

  // The question follows the period at opening, so it comes again; OK stores the rest.
  EXPECT_EQ(editors::GlobalsOk(*program, boxes, 1.0f, Question(true), prompts), EditorOutcome::Accepted);
  EXPECT_EQ(questions, 2);
  EXPECT_EQ(data().globalInputs[2].mean, 7.0f);
  EXPECT_EQ(data().title, "new title");
  EXPECT_EQ(data().notes[1], "new note");
  EXPECT_EQ(program->resultsValid, 0);
  EXPECT_TRUE(prompts.said.empty());
}

TEST_F(GlobalsTest, ClearThenOkAsksOnlyWhenThePeriodWasNotOne) {
  // A cleared form has period "1", every number box "0", and an empty title and notes.
  const BoxTexts cleared = editors::ClearedGlobalValues();
  ASSERT_EQ(cleared.size(), 19u);
  EXPECT_EQ(cleared[0], "1");
  for (int box = 1; box <= 16; ++box) EXPECT_EQ(cleared[box], "0") << "box " << box;
  EXPECT_EQ(cleared[17], "");
  EXPECT_EQ(cleared[18], "");

  // With an opening period of 1, the cleared period is unchanged, so nothing is asked. With an
  // opening period of 2, the second OK asks once.
  EXPECT_EQ(editors::GlobalsOk(*program, cleared, 1.0f, Question(false), prompts), EditorOutcome::Accepted);
  EXPECT_EQ(questions, 0);
  EXPECT_EQ(data().atmosLoads[2], (casemodel::MeanCv{0, 0}));
  EXPECT_EQ(data().title, "");
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(data().notes[n], "");

  EXPECT_EQ(editors::GlobalsOk(*program, cleared, 2.0f, Question(true), prompts), EditorOutcome::Accepted);
  EXPECT_EQ(questions, 1);
}

TEST_F(GlobalsTest, APeriodOfZeroOrLessIsRefusedAfterItIsStored) {
  // Each of "0", "" and "." reads as 0. The boxes are stored before the refusal, and the results
  // stay valid.
  for (const char* period : {"0", "", "."}) {
    BoxTexts boxes = editors::ShowGlobalValues(*program);
    boxes[0] = period;
    boxes[1] = "3";
    prompts.said.clear();
    EXPECT_EQ(editors::GlobalsOk(*program, boxes, 0.0f, Question(true), prompts), EditorOutcome::Stay) << period;
    EXPECT_EQ(prompts.said, std::vector<std::string>{"refuse: Averaging period must be > 0"}) << period;
    EXPECT_EQ(data().globalInputs[1].mean, 0.0f);
    EXPECT_EQ(data().globalInputs[2].mean, 3.0f) << "every field stays stored as shown";
    EXPECT_EQ(program->resultsValid, 1);
  }
}

// OK clears the results even when no field changed.
TEST_F(GlobalsTest, OkWithoutAChangeStillInvalidatesTheResults) {
  const CaseData before = data();
  const BoxTexts boxes = editors::ShowGlobalValues(*program);
  EXPECT_EQ(editors::GlobalsOk(*program, boxes, data().globalInputs[1].mean, Question(false), prompts),
            EditorOutcome::Accepted);
  EXPECT_EQ(program->resultsValid, 0);
  EXPECT_EQ(data(), before);
}

TEST_F(GlobalsTest, UndoAndCancelBringBackTheCaseAtOpening) {
  data().notes[2] = "kept note";
  program->run.caseFile = "/cases/chain.lvc";
  const CaseData atOpening = data();
  const std::string caseFile = program->run.caseFile;
  // LoadGlobalValues captures the case at opening, which Undo and Cancel return to.
  const BoxTexts shown = editors::LoadGlobalValues(*program);

  BoxTexts boxes = shown;
  boxes[0] = "3";
  boxes[7] = "40";
  boxes[18] = "changed";
  // The period changes from 1 to 3 and the question is declined, so only the period is stored
  // here. The next store writes the rest.
  EXPECT_EQ(editors::GlobalsOk(*program, boxes, 1.0f, Question(false), prompts), EditorOutcome::Stay);
  ASSERT_TRUE(editors::StoreGlobalValues(*program, boxes, 1.0f, Question(true)));
  ASSERT_NE(data(), atOpening);

  // Undo returns the texts shown at opening and restores the data, while the case file path stays
  // as it was.
  EXPECT_EQ(editors::UndoGlobalValues(*program), shown);
  EXPECT_EQ(data(), atOpening);
  EXPECT_EQ(program->run.caseFile, caseFile);

  ASSERT_TRUE(editors::StoreGlobalValues(*program, boxes, 1.0f, Question(true)));
  program->resultsValid = 1;
  // Cancel restores the case, clears the results and leaves no boxes on the host.
  editors::CancelGlobalValues(*program);
  EXPECT_EQ(data(), atOpening);
  EXPECT_EQ(program->resultsValid, 0);
  EXPECT_TRUE(program.host.boxes.empty());
}

}  // namespace
