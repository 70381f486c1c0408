#include "case/edit_backup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    tp->run.resultsValid = 1;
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
  EXPECT_EQ(e.tp->run.resultsValid, 1);

  e.tp->caseData.segments[2].surfaceArea = 99;
  e.tp->caseData.segments[2].name = "changed";
  e.tp->caseData.Ntrib = 4;
  EditBackup(*e.tp, RestoreEditBackup);

  EXPECT_EQ(e.tp->log.errorFlag, 0);
  EXPECT_TRUE(e.tp->caseData == atOpening);
  EXPECT_EQ(e.tp->run.caseFile, "/cases/lake.lvc");
  EXPECT_EQ(e.tp->run.caseFolder, "/cases");
  EXPECT_EQ(e.tp->run.resultsValid, 0);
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
    const std::vector<std::string> events = {"box: Input File Error [critical]", BackupError};
    EXPECT_EQ(e.tp.host.events, events);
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
  EXPECT_EQ(e.tp->run.resultsValid, 1);

  // Cancel must not bring back the older case.
  e.tp->caseData.segments[1].meanDepth = 42;
  const CaseData edited = e.tp->caseData;
  e.tp.host.Clear();
  EditBackup(*e.tp, RestoreEditBackup);
  EXPECT_TRUE(e.tp->caseData == edited);
  EXPECT_EQ(e.tp->log.errorFlag, 1);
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
