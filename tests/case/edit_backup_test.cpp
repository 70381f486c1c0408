#include "case/edit_backup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "case/case_file.h"
#include "case/program.h"
#include "sample_case.h"
#include "test_program.h"

using namespace casemodel;
using testsupport::BuildSampleCase;
using testsupport::ReadBytes;
using testsupport::TemporaryFolder;
using testsupport::TestProgram;
using testsupport::WriteBytes;

namespace {

const std::string BackupError = "box: Error Creating or Restoring Edit Backup File";

// A program with the sample case open from its own file, its folder as program folder.
struct EditingProgram {
  TemporaryFolder folder;
  TestProgram tp;
  EditingProgram() {
    BuildSampleCase(*tp);
    tp->run.stateDirectory = folder.path() + "/";
    tp->run.caseFile = "/cases/lake.lvc";
    tp->run.caseFolder = "/elsewhere";
    tp->resultsValid = 1;
    tp.host.Clear();
  }
  std::string BackupPath() const { return folder.File("edit_backup.lvx"); }
};

}  // namespace

TEST(EditBackup, UndoReturnsTheCaseAsItWasWhenTheEditorOpened) {
  EditingProgram e;
  const CaseData atOpening = e.tp->caseData;
  EditBackup(*e.tp, WriteEditBackup);
  EXPECT_TRUE(e.tp.host.events.empty());
  EXPECT_EQ(ReadBytes(e.BackupPath()), FormatCaseFile(*e.tp));
  EXPECT_EQ(e.tp->resultsValid, 1);

  e.tp->caseData.segments[2].surfaceArea = 99;
  e.tp->caseData.segments[2].name = "changed";
  e.tp->caseData.Ntrib = 4;
  EditBackup(*e.tp, RestoreEditBackup);

  EXPECT_EQ(e.tp->log.errorFlag, 0);
  EXPECT_TRUE(e.tp->caseData == atOpening);
  EXPECT_EQ(e.tp->run.caseFile, "/cases/lake.lvc");
  EXPECT_EQ(e.tp->run.caseFolder, "/cases");
  EXPECT_EQ(e.tp->resultsValid, 0);
  const std::vector<std::string> events = {"clear output", "check output destination", "status: Ready"};
  EXPECT_EQ(e.tp.host.events, events);
}

TEST(EditBackup, AnyOperationButZeroRestores) {
  EditingProgram e;
  const CaseData atOpening = e.tp->caseData;
  EditBackup(*e.tp, 0);
  e.tp->caseData.title = "changed";
  EditBackup(*e.tp, 7);
  EXPECT_TRUE(e.tp->caseData == atOpening);
}

TEST(EditBackup, AMissingOrDamagedBackupKeepsTheCase) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged" : "missing");
    EditingProgram e;
    if (damaged) {
      EditBackup(*e.tp, WriteEditBackup);
      const std::string bytes = ReadBytes(e.BackupPath());
      WriteBytes(e.BackupPath(), bytes.substr(0, bytes.size() / 2));
    }
    e.tp->caseData.title = "edited";
    const CaseData edited = e.tp->caseData;
    EditBackup(*e.tp, RestoreEditBackup);
    EXPECT_EQ(e.tp->log.errorFlag, 1);
    EXPECT_TRUE(e.tp->caseData == edited);
    EXPECT_EQ(e.tp->run.caseFile, "/cases/lake.lvc");
    EXPECT_EQ(e.tp->run.caseFolder, "/elsewhere");
    EXPECT_EQ(e.tp->resultsValid, 0);  // the edits stay, so the results are stale
    // The reader's box says why, then the backup's own.
    ASSERT_EQ(e.tp.host.events.size(), 2u);
    const std::string& readerBox = e.tp.host.events[0];
    if (damaged) {
      EXPECT_EQ(readerBox.rfind("box: Input File Error\nLine ", 0), 0u) << readerBox;
    } else {
      EXPECT_EQ(readerBox, "box: Input File Error\nNo such file [critical]");
    }
    EXPECT_EQ(e.tp.host.events[1], BackupError);
  }
}

TEST(EditBackup, AFailedWriteIsReportedAndItsRestoreKeepsTheCase) {
  EditingProgram e;
  // An earlier editor opening left a backup of an older case.
  e.tp->caseData.title = "older case";
  EditBackup(*e.tp, WriteEditBackup);
  const std::string older = ReadBytes(e.BackupPath());

  // This opening cannot write its backup: the disk is full.
  e.tp->caseData.title = "case at this opening";
  e.tp.host.Clear();
  {
    testsupport::FileSizeLimit limit(100);
    EditBackup(*e.tp, WriteEditBackup);
  }
  EXPECT_EQ(e.tp.host.events, std::vector<std::string>{BackupError});
  EXPECT_EQ(ReadBytes(e.BackupPath()), older);
  EXPECT_EQ(e.tp->caseData.title, "case at this opening");
  EXPECT_EQ(e.tp->resultsValid, 1);

  // Cancel must not bring back the older case.
  e.tp->caseData.segments[1].meanDepth = 42;
  const CaseData edited = e.tp->caseData;
  e.tp.host.Clear();
  EditBackup(*e.tp, RestoreEditBackup);
  EXPECT_TRUE(e.tp->caseData == edited);
  EXPECT_EQ(e.tp->log.errorFlag, 1);
  EXPECT_EQ(e.tp->resultsValid, 0);
  EXPECT_EQ(e.tp.host.events, std::vector<std::string>{BackupError});

  // The next opening that writes its backup restores normally again.
  EditBackup(*e.tp, WriteEditBackup);
  e.tp->caseData.segments[1].meanDepth = 1;
  EditBackup(*e.tp, RestoreEditBackup);
  EXPECT_EQ(e.tp->log.errorFlag, 0);
  EXPECT_TRUE(e.tp->caseData == edited);
}

TEST(EditBackup, AWriteToAMissingProgramFolderIsReported) {
  EditingProgram e;
  e.tp->run.stateDirectory = e.folder.File("gone") + "/";
  EditBackup(*e.tp, WriteEditBackup);
  EXPECT_EQ(e.tp.host.events, std::vector<std::string>{BackupError});
}

TEST(EditBackup, ASuccessfulWriteShowsNothingWhateverTheErrorFlag) {
  EditingProgram e;
  e.tp->log.errorFlag = 1;
  EditBackup(*e.tp, WriteEditBackup);
  EXPECT_TRUE(e.tp.host.events.empty());
  EXPECT_EQ(e.tp->log.errorFlag, 1);
}

// Without a folder for the backup (no state folder and no run folder) nothing is
// written, least of all a bare "edit_backup.lvx" into the working directory.
TEST(EditBackup, WithoutAFolderFailsAndNeverWritesIntoTheWorkingDirectory) {
  EditingProgram e;
  e.tp->run.stateDirectory.clear();
  const auto working = std::filesystem::current_path();
  std::filesystem::current_path(e.folder.path());
  EditBackup(*e.tp, WriteEditBackup);
  EXPECT_EQ(e.tp->run.editBackupFailed, 1);
  e.tp->caseData.title = "edited";
  EditBackup(*e.tp, RestoreEditBackup);
  std::filesystem::current_path(working);

  EXPECT_FALSE(std::filesystem::exists(e.BackupPath()));
  EXPECT_EQ(e.tp.host.events, (std::vector<std::string>{BackupError, BackupError}));
  EXPECT_EQ(e.tp->caseData.title, "edited");
  EXPECT_EQ(e.tp->log.errorFlag, 1);
  EXPECT_EQ(e.tp->resultsValid, 0);
}

namespace {

namespace fs = std::filesystem;

// A process id that no process can have: above the largest the kernel hands out.
constexpr const char* GonePid = "99999999";

}  // namespace

TEST(EditBackupFolder, IsAFolderOfThisProcessUnderTheStateFolder) {
  TemporaryFolder state;
  const std::string folder = EditBackupFolder(state.path() + "/", "/run/");
  const std::string name = fs::path(folder).parent_path().filename().string();
  EXPECT_EQ(fs::path(folder).parent_path().parent_path(), fs::path(state.path()));
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ((fs::status(folder).permissions() & fs::perms::all), fs::perms::owner_all);
  const std::string pid = std::to_string(getpid());
  ASSERT_GT(name.size(), pid.size());
  EXPECT_EQ(name.substr(name.size() - pid.size() - 1), "." + pid);
}

TEST(EditBackupFolder, StartUpRemovesTheFoldersOfProcessesThatAreGone) {
  TemporaryFolder state;
  const std::string root = state.path() + "/";
  // This process's own name tells the host part.
  const std::string first = EditBackupFolder(root, "");
  const std::string own = fs::path(first).parent_path().filename().string();
  const std::string host = own.substr(0, own.rfind('.'));
  WriteBytes(first + EditBackupFileName, "left by a process of the same id");

  struct Entry {
    std::string name;
    bool kept;
  };
  const std::vector<Entry> entries = {
      {host + "." + GonePid, false},                   // its process is gone
      {host + "." + std::to_string(getppid()), true},  // its process still runs
      {"otherhost." + std::string(GonePid), true},     // another machine's: not ours to judge
      {host + ".12ab", true},                          // not a backup folder
      {"notes", true},
  };
  for (const Entry& entry : entries) {
    fs::create_directory(root + entry.name);
    WriteBytes(root + entry.name + "/" + EditBackupFileName, "x");
  }

  const std::string again = EditBackupFolder(root, "");
  EXPECT_EQ(again, first);
  EXPECT_TRUE(fs::is_empty(again));  // a stale folder of this process id starts afresh
  for (const Entry& entry : entries) {
    EXPECT_EQ(fs::exists(root + entry.name), entry.kept) << entry.name;
  }
}

TEST(EditBackupFolder, FallsBackToTheRunFolderNeverTheWorkingDirectory) {
  TemporaryFolder temp;
  WriteBytes(temp.File("plain file"), "");
  struct Case {
    std::string state;
    std::string run;
    std::string folder;
  };
  const std::vector<Case> cases = {
      {"", "/tmp/limnova-1/", "/tmp/limnova-1/"},                             // no state folder
      {temp.File("plain file") + "/", "/tmp/limnova-2/", "/tmp/limnova-2/"},  // cannot hold a folder
      {"", "", ""},                                                           // nothing at all: the backup fails
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditBackupFolder(c.state, c.run), c.folder) << c.state;
  }
}
