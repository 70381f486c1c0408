#pragma once
// The cases the editor tests open, and a stand-in for the window's message boxes.

#include <deque>
#include <string>
#include <vector>

#include "case/program.h"
#include "editors/editor_kit.h"
#include "temporary_folder.h"
#include "test_program.h"

namespace editortest {

// A program whose edit backup goes to a folder of its own.
struct EditorProgram {
  testsupport::TemporaryFolder folder;
  testsupport::TestProgram tp;
  EditorProgram();
  casemodel::Program& operator*() { return *tp; }
  casemodel::Program* operator->() { return tp.operator->(); }
};

// Three segments in a chain, 1 "Upper Arm" -> 2 "Mid Basin" -> 3 "Dam Basin" -> out,
// each with its own morphometry and observations; tributary 1 "Mill Creek" on segment
// 2, tributary 2 "Dam Spring" on segment 3, channel 1 "Side Cut" from 2 to 3; named
// land uses with values.
void BuildChainCase(casemodel::Program& program);

// count segments (the chain's three, then copies of valid segments), each draining
// into the next and the last out.
void SetSegmentCount(casemodel::Program& program, int count);
void SetTributaryCount(casemodel::Program& program, int count);
void SetChannelCount(casemodel::Program& program, int count);

// Every field the case file holds, as the case file holds it.
std::string CaseText(const casemodel::Program& program);

// Answers questions from a queue and writes every message to a transcript:
//   "ask: Add New Segment ? -> yes", "refuse: Too many segments", "tell: ...".
// A question with no answer queued is answered No and fails the test.
class ScriptedEditorPrompts final : public editors::EditorPrompts {
 public:
  std::deque<bool> answers;
  std::vector<std::string> transcript;
  // What BoxesFit answers; a refusal is written "boxes refused".
  bool boxesFit = true;

  ScriptedEditorPrompts& Answer(bool yes) {
    answers.push_back(yes);
    return *this;
  }
  bool Ask(const std::string& question) override;
  void Refuse(const std::string& text) override { transcript.push_back("refuse: " + text); }
  void Tell(const std::string& text) override { transcript.push_back("tell: " + text); }
  bool BoxesFit() override {
    if (!boxesFit) transcript.push_back("boxes refused");
    return boxesFit;
  }
  // The transcript so far, emptied.
  std::vector<std::string> Take();
};

}  // namespace editortest
