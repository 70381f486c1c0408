/*
 * Runs shell commands through popen, keeping their standard output, and runs a tool on a new named
 * pipe in a temporary folder, with its standard error sent to a file there.
 */
#include "run_command.h"

#include <sys/wait.h>

#include <cstdio>

#include "child_process.h"
#include "temporary_folder.h"

namespace testsupport {

CommandOutput RunCommand(const std::string& command) {
  CommandOutput out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.text.append(buffer, n);
  const int raw = pclose(pipe);
  // Any end other than a normal exit becomes -1.
  out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

PipeRun RunToolOnPipe(const std::string& tool, const std::string& pipeName, const std::string& arguments) {
  PipeRun run;
  TemporaryFolder folder;
  run.pipe = folder.File(pipeName);
  if (!MakeFifo(run.pipe)) return run;
  const std::string errors = folder.File("errors.txt");
  // The folder is removed, pipe and all, when this function returns, so run.pipe then names a path
  // that no longer exists.
  run.status = RunCommand("timeout 20 '" + tool + "' '" + run.pipe + "' " + arguments + " 2>'" + errors + "'").status;
  run.errors = ReadBytes(errors);
  return run;
}

}  // namespace testsupport
