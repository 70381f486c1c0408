#pragma once
// The edit backup: the whole case saved as "edit_backup.lvx" in the user's state folder
// (RunState::stateDirectory, never the read-only program folder) when
// an editor opens, read back by its Undo and Cancel.

namespace casemodel {

struct Program;

enum EditBackupOperation : int { WriteEditBackup = 0, RestoreEditBackup = 1 };

constexpr const char* EditBackupFileName = "edit_backup.lvx";

// Operation 0 writes the backup; any other value restores it. A restore replaces the
// case with every effect of a read but keeps caseFile and caseFolder. A write that
// failed, a restore that failed, or a restore after a failed write (which would bring
// back an older case) shows "Error Creating or Restoring Edit Backup File"; the case
// is then left as it was.
void EditBackup(Program& program, int operation);

}  // namespace casemodel
