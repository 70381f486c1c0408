#pragma once
// Runs a shell command line, as the tests start the command-line tools, and keeps what
// it printed on standard output.

#include <string>

namespace testsupport {

struct CommandOutput {
  int status = -1;  // the exit status; -1 when the command could not run or was killed
  std::string text;
};

CommandOutput RunCommand(const std::string& command);

// A command-line tool given a named pipe that nobody writes to in place of its case file,
// under a time limit: its status (124 when it waited on the pipe), what it printed on
// standard error, and the pipe's path.
struct PipeRun {
  int status = -1;
  std::string errors;
  std::string pipe;
};
PipeRun RunToolOnPipe(const std::string& tool, const std::string& pipeName, const std::string& arguments = "");

}  // namespace testsupport
