#pragma once
// Program state outside the case and its results: paths, start-up and user modes and
// the worksheet edit.

#include <array>
#include <string>

#include "case/limits.h"

namespace casemodel {

struct RunState {
  std::string rootDirectory;   // program folder, with a trailing "/"; read-only once installed
  std::string tempDirectory;   // this run's own folder for transient files, with a trailing "/"
  std::string stateDirectory;  // this running program's own folder for the edit backup, trailing "/"; "" for none
  std::string caseFile;        // path of the current case file
  std::string caseFolder;      // folder of the case last read or saved, no trailing "/"
  std::string commandLineCase;
  Int helpTopic = 0;
  Int debugMode = 0;
  Int commandLineMode = 0;
  Int batchMode = 0;
  Int standardMode = 0;
  Int editPending = 0;
  Int keepEdits = 0;
  Int firstEdit = 0;
  Int editBackupFailed = 0;  // the last edit backup could not be written; a restore keeps the case
  Int listRow = 0;
  std::array<Int, 101> optionEdits{};

  // The flags as the program tests them; each is written 0 or 1 only.
  bool InDebugMode() const { return debugMode != 0; }
  bool InCommandLineMode() const { return commandLineMode != 0; }
  bool InBatchMode() const { return batchMode != 0; }
  bool InStandardMode() const { return standardMode != 0; }
  bool EditIsPending() const { return editPending != 0; }
  bool KeepsEdits() const { return keepEdits != 0; }
  bool IsFirstEdit() const { return firstEdit != 0; }
  bool EditBackupHasFailed() const { return editBackupFailed != 0; }
};

}  // namespace casemodel
