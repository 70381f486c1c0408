#include "case/edit_backup.h"

#include <exception>
#include <string>

#include "case/case_file.h"
#include "case/helpers.h"
#include "case/program.h"

namespace casemodel {

namespace {

void ShowBackupError(Program& program) {
  program.host->MessageBox("Error Creating or Restoring Edit Backup File", MessageIcon::None, "");
}

void WriteBackup(Program& program, const std::string& path) {
  // Marked failed until the write has succeeded, so nothing that stops it half-way
  // lets a later restore bring back an older backup.
  program.run.editBackupFailed = 1;
  const bool written = WriteCaseFile(program, path);
  program.run.editBackupFailed = written ? 0 : 1;
  if (!written) ShowBackupError(program);
}

void RestoreBackup(Program& program, const std::string& path) {
  if (program.run.editBackupFailed) {
    // The file holds the case of an earlier editor opening, not this one.
    program.log.errorFlag = 1;
    ShowBackupError(program);
    return;
  }
  const std::string caseFile = program.run.caseFile;
  readlvc(program, path);
  if (program.log.errorFlag > 0) {
    ShowBackupError(program);
    return;
  }
  // The case keeps its own name and folder rather than the backup's.
  program.run.caseFile = caseFile;
  program.run.caseFolder = GetFolder(caseFile);
}

}  // namespace

void EditBackup(Program& program, int operation) {
  const std::string path = program.run.stateDirectory + EditBackupFileName;
  try {
    if (operation == WriteEditBackup) WriteBackup(program, path);
    else RestoreBackup(program, path);
  } catch (const std::exception&) {
    ShowBackupError(program);
  }
}

}  // namespace casemodel
