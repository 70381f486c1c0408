// The editors keep the user's data: names as the file will hold them, results left
// invalid when a restore cannot happen, and each running program with a backup of its own.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "case/case_file.h"
#include "case/edit_backup.h"
#include "editor_fixture.h"
#include "editors/channels.h"
#include "editors/globals.h"
#include "editors/land_uses.h"
#include "editors/segments.h"
#include "editors/tributaries.h"

namespace {

using namespace casemodel;
using editors::EditorOutcome;
using editortest::ScriptedEditorPrompts;

// One of the four record editors, opened, with the name of its record 1.
class Opened {
 public:
  virtual ~Opened() = default;
  virtual std::string& Box(int b) = 0;
  virtual void Store() = 0;
  virtual EditorOutcome Command(const std::string& caption) = 0;
  virtual const std::vector<std::string>& Records() = 0;
  virtual void RecordChosen(int entry) = 0;
  virtual int CurrentRecord() const = 0;
};

template <class Editor>
class OpenedEditor final : public Opened {
 public:
  OpenedEditor(Program& program, editors::EditorPrompts& prompts) : editor_(program, prompts) { editor_.Load(); }
  std::string& Box(int b) override { return editor_.screen.boxes[b]; }
  void Store() override { editor_.Store(); }
  EditorOutcome Command(const std::string& caption) override { return editor_.Command(caption); }
  const std::vector<std::string>& Records() override { return editor_.screen.records; }
  void RecordChosen(int entry) override { editor_.RecordChosen(entry); }
  int CurrentRecord() const override { return editor_.CurrentRecord(); }

 private:
  Editor editor_;
};

struct RecordEditor {
  const char* label;
  int nameBox;
  std::vector<std::string> storingCommands;  // besides OK, the commands that store first
  std::function<std::unique_ptr<Opened>(Program&, editors::EditorPrompts&)> open;
  std::function<std::string&(CaseData&)> firstName;
};

template <class Editor>
std::unique_ptr<Opened> Open(Program& program, editors::EditorPrompts& prompts) {
  return std::make_unique<OpenedEditor<Editor>>(program, prompts);
}

const std::vector<RecordEditor>& RecordEditors() {
  static const std::vector<RecordEditor> editors = {
      {"segments",
       editors::SegmentNameBox,
       {"List", "Add", "Insert"},
       Open<editors::SegmentEditor>,
       [](CaseData& d) -> std::string& { return d.segments[1].name; }},
      {"tributaries",
       editors::TributaryNameBox,
       {"List", "Add", "Insert"},
       Open<editors::TributaryEditor>,
       [](CaseData& d) -> std::string& { return d.tributaries[1].name; }},
      {"land uses",
       editors::LandUseNameBox,
       {},
       Open<editors::LandUseEditor>,
       [](CaseData& d) -> std::string& { return d.landUses[1].name; }},
      {"channels",
       editors::ChannelNameBox,
       {"Add"},
       Open<editors::ChannelEditor>,
       [](CaseData& d) -> std::string& { return d.channels[1].name; }},
  };
  return editors;
}

// Omega, a double quote, e acute (in the code page), Delta and a check mark (not).
const std::string Typed = "\xce\xa9mega \"Arm\" \xc3\xa9 \xce\x94 \xe2\x9c\x93";
const std::string AsTheFileHoldsIt = "?mega 'Arm' \xc3\xa9 ? ?";

TEST(EditorData, NamesAreStoredAsTheFileWillHoldThem) {
  for (const RecordEditor& e : RecordEditors()) {
    SCOPED_TRACE(e.label);
    editortest::EditorProgram p;
    editortest::BuildChainCase(*p);
    ScriptedEditorPrompts prompts;
    auto editor = e.open(*p, prompts);
    editor->Box(e.nameBox) = Typed;
    editor->Store();
    EXPECT_EQ(e.firstName(p->caseData), AsTheFileHoldsIt);
    EXPECT_EQ(editor->Box(e.nameBox), AsTheFileHoldsIt);  // what the user sees
    EXPECT_EQ(editor->Records()[0], "01 " + AsTheFileHoldsIt);

    // Saved and read again, nothing changes any more.
    const std::string path = p.folder.File("saved.lvc");
    ASSERT_TRUE(WriteCaseFile(*p, path));
    readlvc(*p, path);
    ASSERT_EQ(p->log.errorFlag, 0);
    EXPECT_EQ(e.firstName(p->caseData), AsTheFileHoldsIt);
  }
}

// When the window refuses a box out of its field's range, OK, a record switch and every
// command that stores first store nothing, ask nothing and leave the boxes as typed.
TEST(EditorData, AStoreTheWindowRefusesLeavesTheCaseAsItWas) {
  for (const RecordEditor& e : RecordEditors()) {
    std::vector<std::string> actions = e.storingCommands;
    actions.insert(actions.begin(), {"OK", "record 2"});
    for (const std::string& action : actions) {
      SCOPED_TRACE(std::string(e.label) + " " + action);
      editortest::EditorProgram p;
      editortest::BuildChainCase(*p);
      p->resultsValid = 1;
      const std::string before = editortest::CaseText(*p);
      ScriptedEditorPrompts prompts;
      auto editor = e.open(*p, prompts);
      editor->Box(e.nameBox) = "Typed Name";
      prompts.boxesFit = false;
      if (action == "record 2") {
        editor->RecordChosen(1);
      } else {
        EXPECT_EQ(editor->Command(action), EditorOutcome::Stay);
      }
      EXPECT_EQ(prompts.Take(), std::vector<std::string>{"boxes refused"});
      EXPECT_EQ(editortest::CaseText(*p), before);
      EXPECT_EQ(editor->CurrentRecord(), 1);
      EXPECT_EQ(editor->Box(e.nameBox), "Typed Name");
      EXPECT_EQ(p->resultsValid, 1);
    }
  }

  editortest::EditorProgram p;
  editortest::BuildChainCase(*p);
  const std::string before = editortest::CaseText(*p);
  ScriptedEditorPrompts prompts;
  editors::BoxTexts boxes = editors::LoadGlobalValues(*p);
  const Real period = p->caseData.globalInputs[AveragingPeriod].mean;
  boxes[0] = "2";
  prompts.boxesFit = false;
  EXPECT_EQ(editors::GlobalsOk(*p, boxes, period, {}, prompts), EditorOutcome::Stay);
  EXPECT_EQ(prompts.Take(), std::vector<std::string>{"boxes refused"});
  EXPECT_EQ(editortest::CaseText(*p), before);
}

TEST(EditorData, TitleAndNotesAreStoredAsTheFileWillHoldThem) {
  editortest::EditorProgram p;
  editortest::BuildChainCase(*p);
  editors::BoxTexts boxes = editors::LoadGlobalValues(*p);
  boxes[editors::GlobalTitleBox] = Typed;
  boxes[editors::GlobalNotesBox] = Typed + "\r\nsecond \xce\xb1\r\n";
  ASSERT_TRUE(editors::StoreGlobalValues(*p, boxes, p->caseData.globalInputs[AveragingPeriod].mean, nullptr));
  // A raw line keeps its double quotes.
  const std::string line = "?mega \"Arm\" \xc3\xa9 ? ?";
  EXPECT_EQ(p->caseData.title, line);
  EXPECT_EQ(p->caseData.notes[1], line);
  EXPECT_EQ(p->caseData.notes[2], "second ?");
  const std::string path = p.folder.File("saved.lvc");
  ASSERT_TRUE(WriteCaseFile(*p, path));
  const CaseData stored = p->caseData;
  readlvc(*p, path);
  EXPECT_EQ(p->caseData.title, stored.title);
  EXPECT_EQ(p->caseData.notes, stored.notes);
}

// A backup that could not be written, or that vanished while the editor was open: Cancel
// and Undo keep the edits and say so, and the results of the case before the edits are
// no longer taken for this case's.
TEST(EditorData, ARestoreThatCannotHappenLeavesTheResultsInvalid) {
  for (const bool written : {false, true}) {
    for (const char* command : {"Cancel", "Undo"}) {
      for (const RecordEditor& e : RecordEditors()) {
        SCOPED_TRACE(std::string(e.label) + ", " + command + (written ? ", backup vanished" : ", backup not written"));
        editortest::EditorProgram p;
        editortest::BuildChainCase(*p);
        if (!written) p->run.stateDirectory = p.folder.File("gone") + "/";
        p->resultsValid = 1;
        ScriptedEditorPrompts prompts;
        auto editor = e.open(*p, prompts);
        if (written) std::filesystem::remove(p->run.stateDirectory + EditBackupFileName);
        editor->Box(e.nameBox) = "Edited";
        editor->Store();
        p.tp.host.Clear();
        editor->Command(command);
        EXPECT_EQ(p->resultsValid, 0);
        EXPECT_EQ(e.firstName(p->caseData), "Edited");
        ASSERT_FALSE(p.tp.host.boxes.empty());
        EXPECT_EQ(p.tp.host.boxes.back(), "Error Creating or Restoring Edit Backup File");
      }
    }
  }
  // The globals editor alike.
  editortest::EditorProgram p;
  editortest::BuildChainCase(*p);
  p->run.stateDirectory.clear();
  p->resultsValid = 1;
  editors::LoadGlobalValues(*p);
  p->caseData.title = "Edited";
  editors::CancelGlobalValues(*p);
  EXPECT_EQ(p->resultsValid, 0);
  EXPECT_EQ(p->caseData.title, "Edited");
}

// Two copies of the program at once, each with its editor open: each one's Cancel brings
// back its own case. The second copy is a real process, so that the folders come from
// two process ids as they do on a desktop.
TEST(EditorData, TwoRunningProgramsEachRestoreTheirOwnCase) {
  testsupport::TemporaryFolder state;
  const std::string stateFolder = state.path() + "/";
  int toParent[2];
  int toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The other copy: takes its folder, reports it, and runs until told to end.
    const std::string folder = EditBackupFolder(stateFolder, "");
    const ssize_t sent = write(toParent[1], folder.data(), folder.size());
    close(toParent[1]);
    char done = 0;
    const ssize_t got = read(toChild[0], &done, 1);
    _exit(sent == static_cast<ssize_t>(folder.size()) && got >= 0 ? 0 : 1);
  }
  close(toParent[1]);
  close(toChild[0]);
  std::string otherFolder;
  char buffer[512];
  for (ssize_t n; (n = read(toParent[0], buffer, sizeof buffer)) > 0;) otherFolder.append(buffer, n);
  close(toParent[0]);

  // This copy starts while the other runs: its start-up leaves the other's folder alone.
  const std::string ownFolder = EditBackupFolder(stateFolder, "");
  ASSERT_FALSE(otherFolder.empty());
  EXPECT_NE(ownFolder, otherFolder);
  EXPECT_TRUE(std::filesystem::is_directory(otherFolder));

  editortest::EditorProgram a;
  editortest::EditorProgram b;
  for (editortest::EditorProgram* p : {&a, &b}) editortest::BuildChainCase(**p);
  a->run.stateDirectory = ownFolder;
  b->run.stateDirectory = otherFolder;
  a->caseData.segments[1].name = "Case A";
  b->caseData.segments[1].name = "Case B";
  const std::string caseA = editortest::CaseText(*a);
  const std::string caseB = editortest::CaseText(*b);
  ScriptedEditorPrompts prompts;
  editors::SegmentEditor editorA(*a, prompts);
  editorA.Load();
  editors::SegmentEditor editorB(*b, prompts);
  editorB.Load();
  editorA.screen.boxes[4] = "111";
  editorA.Store();
  editorB.screen.boxes[4] = "222";
  editorB.Store();
  ASSERT_EQ(a->caseData.segments[1].surfaceArea, 111);
  EXPECT_EQ(editorA.Command("Cancel"), EditorOutcome::Cancelled);
  EXPECT_EQ(editorB.Command("Cancel"), EditorOutcome::Cancelled);
  EXPECT_EQ(editortest::CaseText(*a), caseA);
  EXPECT_EQ(editortest::CaseText(*b), caseB);
  EXPECT_TRUE(a.tp.host.boxes.empty());
  EXPECT_TRUE(b.tp.host.boxes.empty());

  // Once the other copy has ended, the next start-up removes its folder.
  const char done = 1;
  EXPECT_EQ(write(toChild[1], &done, 1), 1);
  close(toChild[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EditBackupFolder(stateFolder, "");
  EXPECT_FALSE(std::filesystem::exists(otherFolder));
}

}  // namespace
