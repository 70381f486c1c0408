#include "case/edit_backup.h"

#include <cerrno>
#include <csignal>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "case/case_file.h"
#include "case/helpers.h"
#include "case/program.h"

namespace casemodel {

namespace {

namespace fs = std::filesystem;

std::string HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
  std::string host(name);
  for (char& c : host) {
    if (c == '/' || c == '.') c = '_';
  }
  return host;
}

// The process id of a backup folder's name "HOST.PID" when HOST is this host; -1 for
// any other name.
long FolderProcess(const std::string& name, const std::string& host) {
  if (name.size() <= host.size() + 1 || name.compare(0, host.size(), host) != 0 || name[host.size()] != '.') {
    return -1;
  }
  long pid = 0;
  for (std::size_t i = host.size() + 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9' || pid > 100000000) return -1;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid;
}

bool ProcessIsGone(long pid) { return pid <= 0 || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH); }

void ShowBackupError(Program& program) {
  program.host->MessageBox("Error Creating or Restoring Edit Backup File", MessageIcon::None, "");
}

void WriteBackup(Program& program, const std::string& path) {
  // Marked failed until the write has succeeded, so nothing that stops it half-way
  // lets a later restore bring back an older backup.
  program.run.editBackupFailed = 1;
  // Without a folder of its own the backup is not written at all: a bare name would
  // land in the working directory.
  const bool written = !program.run.stateDirectory.empty() && WriteCaseFile(program, path);
  program.run.editBackupFailed = written ? 0 : 1;
  if (!written) ShowBackupError(program);
}

void RestoreBackup(Program& program, const std::string& path) {
  // Whatever happens below, the results no longer belong to the case: a restore that
  // does not happen leaves the edits it was to take back.
  program.resultsValid = 0;
  if (program.run.EditBackupHasFailed() || program.run.stateDirectory.empty()) {
    // After a failed write the file holds the case of an earlier editor opening.
    program.log.errorFlag = 1;
    ShowBackupError(program);
    return;
  }
  const std::string caseFile = program.run.caseFile;
  readlvc(program, path);
  if (program.log.ErrorRaised()) {
    ShowBackupError(program);
    return;
  }
  // The case keeps its own name and folder rather than the backup's.
  program.run.caseFile = caseFile;
  program.run.caseFolder = GetFolder(caseFile);
}

}  // namespace

std::string EditBackupFolder(const std::string& stateFolder, const std::string& runFolder) {
  if (stateFolder.empty()) return runFolder;
  const std::string host = HostName();
  const long own = static_cast<long>(getpid());
  std::error_code ec;
  for (fs::directory_iterator it(stateFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const long pid = FolderProcess(it->path().filename().string(), host);
    if (pid < 0) continue;
    // A folder of this very process id belongs to a process that is gone: this one
    // has only just started.
    if (pid == own || ProcessIsGone(pid)) {
      std::error_code ignored;
      fs::remove_all(it->path(), ignored);
    }
  }
  const fs::path folder = fs::path(stateFolder) / (host + "." + std::to_string(own));
  if (!fs::create_directory(folder, ec) || ec) return runFolder;
  fs::permissions(folder, fs::perms::owner_all, ec);
  return folder.string() + "/";
}

void EditBackup(Program& program, int operation) {
  const std::string path = program.run.stateDirectory + EditBackupFileName;
  try {
    if (operation == WriteEditBackup) WriteBackup(program, path);
    else RestoreBackup(program, path);
  } catch (const std::exception&) {
    if (operation != WriteEditBackup) program.resultsValid = 0;
    ShowBackupError(program);
  }
}

}  // namespace casemodel
