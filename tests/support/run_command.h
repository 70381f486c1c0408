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

}  // namespace testsupport
