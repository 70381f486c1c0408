#pragma once
// The edit backup: the whole case saved as "edit_backup.lvx" when an editor opens, read
// back by its Undo and Cancel. Each running program keeps it in a folder of its own
// (RunState::stateDirectory, set once at start-up by EditBackupFolder), so that two
// copies of the program never read each other's backup; never in the read-only
// program folder, never in the working directory.

#include <string>

namespace casemodel {

struct Program;

enum EditBackupOperation : int { WriteEditBackup = 0, RestoreEditBackup = 1 };

constexpr const char* EditBackupFileName = "edit_backup.lvx";

// Where this running program keeps its edit backup, with a trailing "/"; made here.
// Under stateFolder (the user's state folder, "" when there is none) a folder of this
// process, named by host and process id; the folders there of processes of this host
// that are gone are removed first, and so is a stale one of this process id. When
// there is no state folder or no such folder can be made, runFolder (the run's own
// temporary folder); "" when that is "" too, and every backup then fails with its
// message.
std::string EditBackupFolder(const std::string& stateFolder, const std::string& runFolder);

// Operation 0 writes the backup; any other value restores it. A restore replaces the
// case with every effect of a read but keeps caseFile and caseFolder. A write that
// failed, a restore that failed, or a restore after a failed write (which would bring
// back an older case) shows "Error Creating or Restoring Edit Backup File"; the case
// is then left as it was, and a restore that did not happen leaves the results
// invalid all the same, since the case is no longer the one they were computed for.
void EditBackup(Program& program, int operation);

}  // namespace casemodel
